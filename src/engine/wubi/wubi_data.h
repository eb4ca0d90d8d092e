#pragma once
// The Wubi data of the program folder as the hints and the lookup window use them: the code
// dictionary CiKu.db, opened read only at start-up, and the decomposition pictures in 拆字图.
// A dictionary that cannot be used is reported once per run; its users then take their fallback.
#include <QString>

#include "engine/base/platform.h"
#include "engine/wubi/code_dictionary.h"

namespace orvane {

class WubiData {
public:
    WubiData(const QString &programFolder, MessageBoxes &messages, PictureLoader &pictures);

    // (Re)opens the dictionary; the next failure is reported again.
    bool openDictionary();
    const CodeDictionary &dictionary() const { return dictionary_; }
    QString dictionaryPath() const;

    // An exact look-up that says once per run when the dictionary cannot be used.
    LookupResult lookUp(const QString &query);
    // Whether a character has a Wubi code worth practising: the dictionary has it; with no usable
    // dictionary, any Chinese character. Says nothing of a failure.
    bool hasCode(QChar character) const;

    // The decomposition picture of one character; empty for anything that is not one plain character.
    QString picturePath(const QString &character) const;
    // The same, but only when the picture loads; empty otherwise.
    QString loadablePicture(const QString &character);

    MessageBoxes &messages() { return messages_; }

private:
    QString folder_;
    MessageBoxes &messages_;
    PictureLoader &pictures_;
    CodeDictionary dictionary_;
    bool failureReported_ = false;
};

} // namespace orvane
