/*
 * Handles each edit of the lookup box by looking up only its last character and recording the
 * outcome in the model that Findit renders. A found character fills the four code letters and,
 * when its picture loads, the picture path; otherwise the picture is hidden and the notice shown.
 */
#include "wubi/findit_core.h"

#include "shell/main_window.h"

namespace orvane {

void FinditCore::txtfinditChange(const QString &text)
{
    if (text.isEmpty())
        return;
    // Only the last character is looked up: typing 拆国 looks up 国. A failed or absent lookup leaves
    // the model exactly as it was.
    const QString q = text.right(1);
    const LookupResult r = main_.lookUp(q);
    if (!r.ok || r.outcome == LookupOutcome::Absent)
        return;
    if (r.outcome == LookupOutcome::NearOnly) {
        main_.platform().messages.show(QStringLiteral("数据库中没有 “") + q + QStringLiteral("” 字"),
                                       MsgIcon::Exclamation, MsgButtons::Ok);
        return;
    }
    const QString code = r.email.toUpper();
    for (int k = 0; k < 4; ++k)
        model_.lbbm[k] = k < code.size() ? QString(code.at(k)) : QString();
    const QString path = main_.picturePath(q);
    model_.imgfindVisible = true;
    model_.lbnotfindVisible = false;
    if (path.isEmpty() || !main_.platform().pictures.load(path)) {
        model_.imgfindVisible = false;
        model_.lbnotfindVisible = true;
        return;
    }
    model_.imgfind = path;
}

} // namespace orvane
