/*
 * Checks each character as it is typed. txtInputChange first resets the hint state; when the text
 * grew past oldInput, it counts a keystroke, starts the clock on the first one, colours the cell
 * of the new last character and plays a sound on a miss. finishLine saves progress and shows the
 * next line through Lianxi.
 */
#include <limits>

#include "shell/main_window.h"

namespace orvane {
namespace {

void countUp(std::int16_t &counter)
{
    // The counters stop at the int16 maximum instead of wrapping to negative.
    if (counter < std::numeric_limits<std::int16_t>::max())
        ++counter;
}

} // namespace

// Runs on every change of the input box, typed or set from code.
void MainWindow::txtInputChange()
{
    if (!BigHelp.isEmpty()) {
        BigHelp.clear();
        Bigshow();
    }
    // A temporary F1 hint ends on any change unless the F2 hints are on.
    if (TmpHelp == 1 && UseHelp == 0) {
        TmpHelp = 0;
        Showhelp = QStringLiteral("F");
        model_.imghelphide.visible = true;
        BmHelp = 0;
        BmHelpAll = 0;
        model_.setCodeLabelsVisible(false);
    }
    if (BmHelpAll == 0) {
        BmHelp = 0;
        model_.setCodeLabelsVisible(false);
        model_.setMarkersVisible(false);
    }
    if (BmHelpAll == 1 && BmHelp == 0) {
        BmHelp = 1;
        model_.setCodeLabelsVisible(true);
    }

    const QString text = model_.txtInput.text;
    if (text.size() <= oldInput.size())
        return;   // deleted or replaced: nothing is counted

    oldInput = text;
    countUp(Types);
    // Times is 0 until the first counted keystroke, and resetFigures sets it back to 0.
    if (Times == 0) {
        model_.timer1Enabled = true;
        Times = platform_.clock.secondsSinceMidnight();
    }
    Jishu = static_cast<std::int16_t>(text.size());
    // Only the newest last character is judged. Jishu is at least 1 here because the text grew.
    const QChar typed = text.at(Jishu - 1);
    // A character typed past the end of the line always counts as wrong.
    const bool right = Jishu <= Temp.size() && Temp.at(Jishu - 1) == typed;
    if (right) {
        countUp(RightTypes);
        if (Jishu >= 1 && Jishu <= kCells)
            model_.lb(Jishu).foreColor = colour::ActiveBorder;
    } else {
        if (Jishu >= 1 && Jishu <= kCells)
            model_.lb(Jishu).foreColor = colour::Red;
        playSound(QStringLiteral("打错字.wav"));
    }
    if (Showhelp == QStringLiteral("T"))
        Helpme();
    // The line finishes by itself when all 24 cells are filled and the last two characters match
    // the line's. Otherwise Enter finishes it.
    if (Jishu == kCells && text.right(2) == Temp.right(2))
        finishLine();
}

void MainWindow::finishLine()
{
    // Progress advances and is saved only in practice mode, when isLianxi is "T".
    if (isLianxi == QStringLiteral("T")) {
        ++JinduNow;
        writeProgress(JinduNow);
    }
    Lianxi();
}

} // namespace orvane
