#include "engine/wubi/character_lookup.h"

namespace orvane {

void CharacterLookup::textChanged(const QString &text)
{
    if (text.isEmpty())
        return;
    const QString q = text.right(1);
    const LookupResult r = wubi_.lookUp(q);
    if (!r.ok || r.outcome == LookupOutcome::Absent)
        return;
    if (r.outcome == LookupOutcome::NearOnly) {
        wubi_.messages().show(QStringLiteral("数据库中没有 “") + q + QStringLiteral("” 字"), MsgIcon::Exclamation,
                              MsgButtons::Ok);
        return;
    }
    model_.codeLetters = codeLetters(r.code);
    model_.pictureVisible = true;
    model_.notFoundVisible = false;
    const QString path = wubi_.loadablePicture(q);
    if (path.isEmpty()) {
        model_.pictureVisible = false;
        model_.notFoundVisible = true;
        return;
    }
    model_.picture = path;
}

} // namespace orvane
