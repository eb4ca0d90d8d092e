#pragma once
// What the hint area shows for the next character to type: the decomposition picture of the
// character, or the pictures of the two-character word it starts when the dictionary knows that
// word, and, with codes shown, the code letters and the keys to press. Where no picture can be
// shown, the character itself in large type stands in.
#include <QString>
#include <optional>

#include "engine/wubi/wubi_data.h"

namespace orvane {

// A change of the hint area; what a member leaves empty (nullopt) stays as it is.
struct HintView {
    // The word layout (the word's second picture and its first character's own picture) shown or hidden.
    std::optional<bool> wordLayout;
    QString firstPicture;    // the next character's picture
    QString secondPicture;   // the word's second character's picture; empty when no word is shown
    bool showsLargeCharacter = false;
    QString largeCharacter;
    // Code rows: a code as the dictionary stores it, or empty to clear the row.
    std::optional<QString> wordCode;             // the word's code, at the left
    std::optional<QString> characterCode;        // the character's code, at the left
    std::optional<QString> firstCharacterCode;   // the word's first character's code, at the right
    std::optional<QString> markedKeys;           // the keys of this code are marked, the others not
    // The character the dictionary holds only near matches of (the learner is told); empty otherwise.
    QString notInDictionary;
    bool dictionaryFailed = false;               // the dictionary could not be used: the hints took their fallback
};

class Hints {
public:
    explicit Hints(WubiData &wubi) : wubi_(wubi) {}

    // The hints for the character after `position` in `line`; with `codesShown`, its code as well.
    HintView next(const QString &line, int position, bool codesShown);

private:
    // false when the dictionary failed
    bool lookUpCharacter(const QString &character, HintView &view);
    bool lookUpWord(const QString &word, bool codesShown, HintView &view, QString &found);

    WubiData &wubi_;
    QString characterCode_;   // the last character's code found; kept when a look-up finds only near matches
};

} // namespace orvane
