#pragma once
// The lookup window's behaviour without its widgets: the code letters, the decomposition picture
// and the not-found notice of the last character typed into it.
#include <QString>
#include <array>
#include <optional>

#include "engine/wubi/wubi_data.h"

namespace orvane {

struct CharacterLookupModel {
    // The code letters; at first those of the example 拆.
    std::array<QString, 4> codeLetters = {QStringLiteral("R"), QStringLiteral("R"), QStringLiteral("Y"), QStringLiteral("Y")};
    QString picture;   // a picture file; empty = the built-in example of 拆
    bool pictureVisible = true;
    bool notFoundVisible = false;
};

class CharacterLookup {
public:
    explicit CharacterLookup(WubiData &wubi) : wubi_(wubi) {}

    // Every change of the text box looks up its last character; what the learner is to be told, if anything.
    std::optional<Notice> textChanged(const QString &text);
    const CharacterLookupModel &model() const { return model_; }

private:
    WubiData &wubi_;
    CharacterLookupModel model_;
};

} // namespace orvane
