#pragma once
// The Wubi data of the program folder as the hints and the lookup window use them: the code
// dictionary CiKu.db, opened read only at start-up, and the decomposition pictures in 拆字图.
// A failed look-up is remembered so that its users can say so once per run; they take their fallback.
#include <QString>

#include "engine/base/platform.h"
#include "engine/wubi/code_dictionary.h"

namespace orvane {

class WubiData {
public:
    WubiData(const QString &programFolder, PictureLoader &pictures);

    // (Re)opens the dictionary; the next failure is to be told again.
    bool openDictionary();
    const CodeDictionary &dictionary() const { return dictionary_; }
    QString dictionaryPath() const;

    // An exact look-up; a failure (not ok) is kept until takeUntoldFailure().
    LookupResult lookUp(const QString &query);
    // True once after a look-up failed, until the dictionary is opened again: the learner is told once.
    bool takeUntoldFailure();
    // What the learner is told of a dictionary that cannot be used.
    QString failureMessage() const;
    // Whether a character has a Wubi code worth practising: the dictionary has it; with no usable
    // dictionary, any Chinese character. Says nothing of a failure.
    bool hasCode(QChar character) const;

    // The decomposition picture of one character; empty for anything that is not one plain character.
    QString picturePath(const QString &character) const;
    // The same, but only when the picture loads; empty otherwise.
    QString loadablePicture(const QString &character);

private:
    QString folder_;
    PictureLoader &pictures_;
    CodeDictionary dictionary_;
    bool failed_ = false;
    bool failureTold_ = false;
};

} // namespace orvane
