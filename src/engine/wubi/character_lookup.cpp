/*
 * Looks up the last character typed into the lookup box and fills the model with its code letters
 * and picture; only a dictionary failure not yet told, or a character with near matches only,
 * yields a notice.
 */
#include "engine/wubi/character_lookup.h"

namespace orvane {

std::optional<Notice> CharacterLookup::textChanged(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    // Only the last character counts: typing 你好 looks up 好.
    const QString q = text.right(1);
    const LookupResult r = wubi_.lookUp(q);
    if (!r.ok) {
        if (wubi_.takeUntoldFailure())
            return Notice{wubi_.failureMessage()};
        return std::nullopt;
    }
    if (r.outcome == LookupOutcome::Absent)
        return std::nullopt;
    if (r.outcome == LookupOutcome::NearOnly)
        return Notice{QStringLiteral("数据库中没有 “") + q + QStringLiteral("” 字")};
    model_.codeLetters = codeLetters(r.code);
    model_.pictureVisible = true;
    model_.notFoundVisible = false;
    const QString path = wubi_.loadablePicture(q);
    // The code letters stay set; only the picture gives way to the not-found label.
    if (path.isEmpty()) {
        model_.pictureVisible = false;
        model_.notFoundVisible = true;
        return std::nullopt;
    }
    model_.picture = path;
    return std::nullopt;
}

} // namespace orvane
