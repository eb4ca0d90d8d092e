/*
 * Holds the main window's logic without widgets. It writes Form1Model and reaches the outside only
 * through the Platform services for messages, sounds, dialogs and the clock. Key presses enter
 * through keyPress, where sharedKey takes Esc, F5 to F11 and the arrows before txtInputKeyDown
 * sees the rest. Mouse spots toggle hover pictures, and clicks open files or return a
 * SecondaryWindow for the shell to show. Changes to the input box, from code or from the learner,
 * both end in txtInputChange.
 */
#include "shell/main_window.h"

namespace orvane {

MainWindow::MainWindow(const QString &programFolder, Platform platform)
    : folder_(programFolder), platform_(platform)
{
    // Start-up: the hint switches and the typing position start cleared; nothing else happens
    // until the learner opens a text.
    openDictionary();
    UseHelp = 0;
    BmHelp = 0;
    BmHelpAll = 0;
    Jishu = 0;
}

bool MainWindow::openDictionary()
{
    // Resetting this lets a reopened dictionary report its next failure once.
    dictionaryReported_ = false;
    return dictionary_.open(dataPath(QStringLiteral("CiKu.db")));
}

LookupResult MainWindow::lookUp(const QString &query)
{
    LookupResult result = dictionary_.lookup(query);
    // Only the first failed lookup shows a message, and the result is returned either way.
    if (!result.ok && !dictionaryReported_) {
        dictionaryReported_ = true;
        message(QStringLiteral("\r编码字典 ") + dataPath(QStringLiteral("CiKu.db"))
                    + QStringLiteral(" 无法使用。　　　\r\r拆字示范只显示汉字本身，编码提示和编码查询暂时不能用。"),
                MsgIcon::Exclamation);
    }
    return result;
}

void MainWindow::playSound(const QString &name)
{
    platform_.sounds.play(dataPath(QStringLiteral("声音/") + name));
}

void MainWindow::message(const QString &text, MsgIcon icon)
{
    platform_.messages.show(text, icon, MsgButtons::Ok);
}

void MainWindow::setInputText(const QString &text)
{
    // txtInputChange runs only on a real change from code, while txtInputChanged, which comes from
    // the box, always runs it.
    if (model_.txtInput.text == text)
        return;
    model_.txtInput.text = text;
    txtInputChange();
}

void MainWindow::txtInputChanged(const QString &text)
{
    model_.txtInput.text = text;
    txtInputChange();
}

// Stops the exercise clock and resets the counters and the three figures.
void MainWindow::resetFigures()
{
    model_.timer1Enabled = false;
    // With Times at 0, the next counted keystroke starts the clock again.
    Times = 0;
    RightTypes = 0;
    Types = 0;
    model_.lbtime.caption = QStringLiteral("0:00:00");
    model_.lbshudu.caption = QStringLiteral("0");
    model_.lbZql.caption = QStringLiteral("100%");
}

bool MainWindow::keyPress(int keyCode, bool inputBoxHasFocus)
{
    int code = keyCode;
    // Returns true when the key was consumed, because code was set to 0. For example, F10 opens a
    // file and returns true, while an ordinary letter returns false and the box handles it. The
    // box's handlers run only while it has the focus and is enabled.
    if (!sharedKey(code) && inputBoxHasFocus && model_.txtInput.enabled)
        txtInputKeyDown(code);
    return code == 0;
}

// Esc, F5 to F11 and the arrow keys act the same whether or not the input box has the focus,
// and once per press: they are consumed here.
bool MainWindow::sharedKey(int &keyCode)
{
    // Pressing the same stroke twice clears it, and a different stroke replaces it.
    auto toggle = [this](const QString &stroke) {
        BigHelp = (BigHelp == stroke) ? QString() : stroke;
        Bigshow();
    };
    switch (keyCode) {
    // Esc hides all five charts, and each of F5 to F9 shows exactly one.
    case key::Esc: model_.setChartsVisible(false); break;
    case key::F7: model_.showOnlyChart(Chart::Pie); break;
    case key::F8: model_.showOnlyChart(Chart::Dian); break;
    case key::F5: model_.showOnlyChart(Chart::Heng); break;
    case key::F6: model_.showOnlyChart(Chart::Shu); break;
    case key::F9: model_.showOnlyChart(Chart::Zhe); break;
    case key::F10: keyCode = 0; OpenLocalPracticeFile(); return true;
    case key::F11: keyCode = 0; OpenRemotePracticeFile(); return true;
    case key::Up:
        // Up cycles from none to 撇, then 点, then none, and from any other stroke it goes to 撇.
        if (BigHelp.isEmpty())
            BigHelp = QStringLiteral("撇");
        else if (BigHelp == QStringLiteral("撇"))
            BigHelp = QStringLiteral("点");
        else if (BigHelp == QStringLiteral("点"))
            BigHelp.clear();
        else
            BigHelp = QStringLiteral("撇");
        Bigshow();
        break;
    case key::Left: toggle(QStringLiteral("横")); break;
    case key::Right: toggle(QStringLiteral("竖")); break;
    case key::Down: toggle(QStringLiteral("折")); break;
    default: return false;
    }
    keyCode = 0;
    return true;
}

void MainWindow::mouseMove(Spot spot)
{
    Form1Model &m = model_;
    switch (spot) {
    case Spot::Background:
        // Moving over the background hides every hover picture.
        for (PictureModel *p : {&m.Image3, &m.Image4, &m.imgcmd11, &m.imgcmd22, &m.imgcmd33})
            p->visible = false;
        break;
    case Spot::Image1: m.Image3.visible = true; break;
    case Spot::Image2: m.Image4.visible = true; break;
    // Only one of the three command hover pictures is visible at a time.
    case Spot::imgcmd1: m.imgcmd11.visible = true; m.imgcmd22.visible = false; m.imgcmd33.visible = false; break;
    case Spot::imgcmd2: m.imgcmd11.visible = false; m.imgcmd22.visible = true; m.imgcmd33.visible = false; break;
    case Spot::imgcmd3: m.imgcmd11.visible = false; m.imgcmd22.visible = false; m.imgcmd33.visible = true; break;
    default: break;
    }
}

SecondaryWindow MainWindow::click(Spot spot)
{
    switch (spot) {
    case Spot::Image3: OpenLocalPracticeFile(); break;
    case Spot::Image4: OpenRemotePracticeFile(); break;
    // These spots ask the shell to open a secondary window, and every other spot returns None.
    case Spot::imgcmd11: return SecondaryWindow::Readandset;
    case Spot::imgcmd22: return SecondaryWindow::Findit;
    case Spot::imgcmd33: return SecondaryWindow::FrmAbout;
    case Spot::imgg: model_.chart(Chart::Heng).visible = false; break;
    case Spot::imghelphide:
        // Clicking the hidden-help picture acts like F1, but only once a practice file has been
        // opened.
        if (!Fname.isEmpty()) {
            // A local copy is passed because txtInputKeyDown may set its argument to 0.
            int code = key::F1;
            txtInputKeyDown(code);
        }
        break;
    default: break;
    }
    return SecondaryWindow::None;
}

} // namespace orvane
