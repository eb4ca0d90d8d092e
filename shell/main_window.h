#pragma once
// The main window's state and operations, without widgets: every field of an exercise, the three
// file channels, the model of the controls, and the window operations the event handlers call.
// The Qt window (Form1) forwards its events here and renders `model()` afterwards.
#include <QString>
#include <cstdint>

#include "practice/field_reader.h"
#include "practice/line_writer.h"
#include "shell/form_model.h"
#include "shell/platform.h"
#include "sources/progress_file.h"
#include "wubi/code_dictionary.h"

namespace orvane {

// Key codes as the key handlers see them (the virtual-key numbers of the keyboard).
namespace key {
constexpr int Backspace = 8, Enter = 13, Esc = 27, PageDown = 34;
constexpr int Left = 37, Up = 38, Right = 39, Down = 40;
constexpr int F1 = 112, F2 = 113, F3 = 114, F4 = 115, F5 = 116, F6 = 117, F7 = 118, F8 = 119, F9 = 120,
              F10 = 121, F11 = 122, F12 = 123;
}

// The controls the pointer can be over or click, for the picture buttons and the hint banner.
enum class Spot { Background, Image1, Image2, Image3, Image4, imgcmd1, imgcmd2, imgcmd3,
                  imgcmd11, imgcmd22, imgcmd33, imgg, imghelphide, Other };

// Which secondary window a click asks the shell to show.
enum class SecondaryWindow { None, Readandset, Findit, FrmAbout };

class MainWindow {
public:
    MainWindow(const QString &programFolder, Platform platform);

    // --- exercise state, by the names the program uses everywhere ---
    QString Fname;
    std::int16_t Jishu = 0;
    QString Temp;
    QString Showhelp;
    QString NameQuery;
    QString Finded;
    QString Piczi;
    float Times = 0;   // day-clock reading of the first counted keystroke; 0 = not started
    std::int16_t Types = 0;
    std::int16_t RightTypes = 0;
    std::int16_t UseHelp = 0;
    QString oldInput;
    QString BianmaCi;
    QString BianmaZi;
    std::int16_t BmHelp = 0;
    std::int16_t BmHelpAll = 0;
    int TmpHelp = 0;
    QString BigHelp;
    std::int32_t Jindu = 0;
    std::int32_t JinduNow = 0;
    QString isLianxi;

    // --- window operations ---
    void Lianxi();
    void newmakefile();
    void Helpme();
    // Look-ups for the hints; false when the dictionary failed (the hint then takes its fallback).
    bool FindZi();
    bool FindCi();
    void Bigshow();
    void OpenLocalPracticeFile();
    void OpenRemotePracticeFile();

    // --- events from the shell ---
    // The input box's text changed (typed, committed by the input method, or deleted).
    void txtInputChanged(const QString &text);
    // One key press, from the input box or the window. Returns true when the key is consumed
    // (the input box must not handle it any further).
    bool keyPress(int keyCode, bool inputBoxHasFocus);
    void timer1Tick();
    void mouseMove(Spot spot);
    SecondaryWindow click(Spot spot);

    Form1Model &model() { return model_; }
    const Form1Model &model() const { return model_; }
    const QString &programFolder() const { return folder_; }
    Platform &platform() { return platform_; }

    // The code dictionary, opened read only at start-up and shared with the lookup window.
    bool openDictionary();
    const CodeDictionary &dictionary() const { return dictionary_; }
    // A look-up that says once per run when the dictionary cannot be used.
    LookupResult lookUp(const QString &query);
    // The decomposition picture of one character; empty for anything that is not one plain character.
    QString picturePath(const QString &character) const;
    QString dataPath(const QString &relative) const { return folder_ + QLatin1Char('/') + relative; }

    // Channels, visible to tests.
    FieldReader &channel1() { return ch1_; }
    LineWriter &channel2() { return ch2_; }
    ProgressFile &channel3() { return ch3_; }

private:
    // Sets the input box's text from code; the change handler runs at once, as for the learner.
    void setInputText(const QString &text);
    void txtInputChange();
    bool sharedKey(int &keyCode);         // keys that act alike at window level and in the box
    void txtInputKeyDown(int &keyCode);   // the input box's own keys
    void finishLine();
    void writeProgress(std::int32_t line);
    void resetFigures();
    void playSound(const QString &name);
    void message(const QString &text, MsgIcon icon);
    void convertLongText();   // the learner agreed to convert the text in channel 1
    bool lianxiStep();        // Lianxi's body; false when channel 1 failed
    void channel1Failed();    // a practice text that cannot be opened or read
    void closePractice();     // no text open: line hidden, input box disabled, hints off
    QString progressPath() const;
    bool showPicture(PictureModel &picture, const QString &character);
    void fillRow(std::array<LabelModel, 4> &row, const QString &code);
    void markKeys(const QString &code);
    void clearRows();

    QString folder_;
    Platform platform_;
    Form1Model model_;
    FieldReader ch1_;
    LineWriter ch2_;
    ProgressFile ch3_;
    CodeDictionary dictionary_;
    bool dictionaryReported_ = false;
    bool sharedText_ = false;              // the open text came from the shared-text configuration
    bool progressWriteReported_ = false;   // one message per opened text, not one per line
};

} // namespace orvane
