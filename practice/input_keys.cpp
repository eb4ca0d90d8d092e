/*
 * Handles the keys the input box sees. F12 restarts the text at its first line, F1 to F4 switch
 * the hint pictures and code labels, PageDown skips a line, Enter finishes a line typed to its
 * end, and Backspace moves the typing position back. Keys that sharedKey handles stop before this
 * switch. The handlers communicate through the flags UseHelp, TmpHelp, Showhelp, BmHelp and
 * BmHelpAll, which txtInputChange also reads and resets.
 */
#include "shell/main_window.h"

namespace orvane {

// The input box's own key handling. Setting keyCode to 0 keeps the box from handling the key.
void MainWindow::txtInputKeyDown(int &keyCode)
{
    const bool hintsOn = Showhelp == QStringLiteral("T");
    // Clears both code-label flags and hides the labels, and hides the key markers only when
    // asked.
    auto codesOff = [this](bool markersToo) {
        BmHelp = 0;
        BmHelpAll = 0;
        model_.setCodeLabelsVisible(false);
        if (markersToo)
            model_.setMarkersVisible(false);
    };
    // Turns the hints off, shows the imghelphide picture and hides the code labels while keeping
    // the markers.
    auto picturesOff = [&]() {
        Showhelp = QStringLiteral("F");
        model_.imghelphide.visible = true;
        codesOff(false);
    };
    // sharedKey sets keyCode to 0 when it handles a key, so the box gets nothing more.
    if (sharedKey(keyCode))
        return;

    switch (keyCode) {
    case key::F12:
        ch1_.close();
        Jindu = 1;
        JinduNow = 1;
        if (isLianxi == QStringLiteral("T"))
            writeProgress(Jindu);
        // If the text cannot be reopened, channel1Failed runs and no new line is shown.
        if (!ch1_.open(Fname)) {
            channel1Failed();
            break;
        }
        Lianxi();
        break;
    case key::F4:
        // F3 and F4 do nothing while the hints are off, as Showhelp was read before the switch.
        if (!hintsOn)
            break;
        model_.setChartsVisible(false);
        // F4 toggles all codes: a second press hides the labels and the markers together.
        if (BmHelpAll == 1) {
            codesOff(true);
        } else {
            BmHelpAll = 1;
            BmHelp = 1;
            Helpme();
            model_.setCodeLabelsVisible(true);
        }
        break;
    case key::F3:
        if (!hintsOn)
            break;
        model_.setChartsVisible(false);
        // F3 cycles through its states: from all codes to none with the markers kept, from one
        // code to none with the markers hidden, and from none to one code.
        if (BmHelpAll != 0) {
            codesOff(false);
        } else if (BmHelp != 0) {
            codesOff(true);
        } else {
            BmHelp = 1;
            model_.setCodeLabelsVisible(true);
            Helpme();
        }
        break;
    case key::F1:
        // When the F2 hints are on, F1 turns everything off. Otherwise it toggles a temporary
        // hint, which txtInputChange also ends at the next change of the box.
        if (UseHelp != 0) {
            UseHelp = 0;
            TmpHelp = 0;
            picturesOff();
        } else if (TmpHelp == 0) {
            TmpHelp = 1;
            Showhelp = QStringLiteral("T");
            Helpme();
            model_.imghelphide.visible = false;
        } else {
            TmpHelp = 0;
            picturesOff();
        }
        break;
    case key::F2:
        if (UseHelp == 0) {
            UseHelp = 1;
            model_.imghelphide.visible = false;
            Showhelp = QStringLiteral("T");
            // The hint is drawn only while the typing position lies within the line's cells.
            if (Jishu < 25)
                Helpme();
        } else {
            UseHelp = 0;
            picturesOff();
        }
        break;
    case key::PageDown:
        Lianxi();   // the line is skipped; the progress stays where it was
        break;
    case key::Enter:
        // Enter finishes the line only when at least the whole line has been typed, and keyCode 0
        // keeps the box from handling the key.
        if (Jishu >= Temp.size()) {
            keyCode = 0;
            finishLine();
        }
        break;
    case key::Backspace: {
        // Runs before the box deletes the character, as the deletion of the last one. The box
        // deletes a character beyond the BMP whole: both halves of its surrogate pair.
        const QString &text = model_.txtInput.text;
        const qsizetype size = text.size();
        // For example, "ab" followed by one character beyond the BMP has size 4 and last 2. Cell 4
        // turns white and Jishu becomes 2.
        const int last = size >= 2 && text.at(size - 1).isLowSurrogate() && text.at(size - 2).isHighSurrogate() ? 2 : 1;
        Jishu = static_cast<std::int16_t>(size);
        // Setting oldInput to the shortened text keeps the coming deletion from being counted, and
        // retyped characters count again.
        if (Jishu > 0)
            oldInput = text.left(size - last);
        // Positions past 24 have no cell to whiten.
        if (Jishu >= 1 && Jishu <= kCells)
            model_.lb(Jishu).foreColor = colour::White;
        Jishu -= last;
        if (Showhelp == QStringLiteral("T") && Jishu >= 0)
            Helpme();
        break;
    }
    default:
        break;
    }
}

} // namespace orvane
