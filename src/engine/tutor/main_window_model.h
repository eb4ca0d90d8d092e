#pragma once
// A plain model of the main window's controls, named for what they show (the comment gives each
// widget's objectName). The tutor writes it; the window renders it onto its widgets after every event.
#include <QString>
#include <array>
#include <cstdint>

#include "engine/base/platform.h"
#include "engine/text/practice_format.h"
#include "engine/wubi/hints.h"
#include "engine/wubi/region_charts.h"

namespace orvane {

// Colours as the program stores them: blue * 65536 + green * 256 + red; the top bit set names a
// system colour by its index.
namespace colour {
constexpr std::uint32_t White = 0xFFFFFF;
constexpr std::uint32_t Black = 0x000000;
constexpr std::uint32_t Red = 0x0000FF;
constexpr std::uint32_t ActiveBorder = 0x8000000A;   // system colour 10: active window border
constexpr std::uint32_t WindowText = 0x80000012;     // system colour 18: button/window text
}

struct LabelModel {
    QString caption;
    bool visible = true;
    bool enabled = true;
    std::uint32_t foreColor = colour::Black;
    QString fontName;
};

struct PictureModel {
    QString picture;   // a file path or a built-in picture (":/..."); empty = none
    bool visible = true;
};

struct InputBoxModel {
    QString text;
    bool visible = true;
    bool enabled = false;
    int maxLength = kLineLength;
    int focusRequests = 0;   // counts requests for the focus, so the window can follow them
};

constexpr int kCells = kLineLength;   // character cells under the practice line

// A row of four code letters.
using CodeRow = std::array<LabelModel, 4>;

struct MainWindowModel {
    MainWindowModel();

    QString title;

    LabelModel practiceLine;                  // lblianxi
    std::array<LabelModel, kCells> cells;     // lb1 .. lb24: white, right (grey) or wrong (red)
    LabelModel elapsedTime;                   // lbtime
    LabelModel speed;                         // lbshudu: characters per minute
    LabelModel accuracy;                      // lbZql
    LabelModel textName;                      // lbfilename
    LabelModel largeCharacter;                // lbshowno: the next character where no picture shows
    CodeRow wordCode;                         // lbbmci1..4: the word's code, left
    CodeRow characterCode;                    // lbbmcizi1..4: the character's code, left
    CodeRow firstCharacterCode;               // lbbmzi1..4: the word's first character's code, right
    InputBoxModel inputBox;                   // txtInput

    std::array<PictureModel, kRegionCount> charts;   // imgg, imgh, imgt, imgy, imgn
    std::array<PictureModel, 25> keyMarkers;         // a .. y
    PictureModel hintCover;                   // imghelphide: covers the hint area while hints are off
    PictureModel characterPicture;            // img_ci1: the next character's decomposition
    PictureModel wordPanel;                   // img_ci: white panel between a word's pictures; also the blank stand-in
    PictureModel secondCharacterPicture;      // img_ci2
    PictureModel firstCharacterPicture;       // img_zi: the word's first character, beside its code
    PictureModel whitePatch;                  // imgbai
    PictureModel localTextButton, sharedTextButton;           // Image1, Image2
    PictureModel localTextButtonLit, sharedTextButtonLit;     // Image3, Image4: under the pointer
    PictureModel settingsButton, lookupButton, aboutButton;   // imgcmd1, imgcmd2, imgcmd3
    PictureModel settingsButtonLit, lookupButtonLit, aboutButtonLit;   // imgcmd11, imgcmd22, imgcmd33
    PictureModel mistakeBookButton, mistakeBookButtonLit;     // imgcmd4, imgcmd44: the 错字本

    bool clockRunning = false;                // the one-second tick of the figures (Timer1)
    FileDialogSettings fileDialog;            // CD1

    LabelModel &cell(int k) { return cells[k - 1]; }   // 1-based, as the cells are numbered
    const LabelModel &cell(int k) const { return cells[k - 1]; }
    PictureModel &chart(Region r) { return charts[static_cast<int>(r)]; }
    const PictureModel &chart(Region r) const { return charts[static_cast<int>(r)]; }
    PictureModel &keyMarker(char letter) { return keyMarkers[letter - 'a']; }   // 'a' .. 'y'
    const PictureModel &keyMarker(char letter) const { return keyMarkers[letter - 'a']; }

    void setCodeLabelsVisible(bool visible);   // the twelve code labels
    void setMarkersVisible(bool visible);      // the 25 key markers, a to y
    void markKeys(const QString &code);        // only the keys of the code's letters
    void setChartsVisible(bool visible);
    void showOnlyChart(Region r);
    void whitenCells();
    void showHints(const HintView &view);
};

} // namespace orvane
