#pragma once
// A plain model of the main window's controls, in what they mean (the comment gives each widget's
// objectName): captions, what is shown or hidden, what a cell says of the character typed on it, which
// decomposition picture to show. The tutor writes it; the window maps it onto its widgets, with the
// colours, fonts and pictures of its own, after every event.
#include <QString>
#include <array>
#include <cstdint>

#include "engine/text/practice_format.h"
#include "engine/wubi/hints.h"
#include "engine/wubi/region_charts.h"

namespace orvane {

struct LabelModel {
    QString caption;
    bool visible = true;
    bool enabled = true;
};

// A picture control. `picture` is a decomposition picture's file for the hint pictures (empty: the
// blank panel); the other controls always show their own art.
struct PictureModel {
    QString picture;
    bool visible = true;
};

struct InputBoxModel {
    QString text;
    bool visible = true;
    bool enabled = false;
    int maxLength = kLineLength;
    int focusRequests = 0;   // counts requests for the focus, so the window can follow them
};

// What a character cell under the practice line says of the character typed above it.
enum class CellState : std::uint8_t { Untyped, Right, Wrong };

constexpr int kCells = kLineLength;   // character cells under the practice line
constexpr int kKeyMarkers = 25;       // the letter keys a to y

// A row of four code letters.
using CodeRow = std::array<LabelModel, 4>;

struct MainWindowModel {
    MainWindowModel();

    LabelModel practiceLine;                  // lblianxi
    std::array<CellState, kCells> cells{};    // lb1 .. lb24
    LabelModel elapsedTime;                   // lbtime
    LabelModel speed;                         // lbshudu: characters per minute
    LabelModel accuracy;                      // lbZql
    LabelModel textName;                      // lbfilename
    LabelModel largeCharacter;                // lbshowno: the next character, in brush type, where no picture shows
    CodeRow wordCode;                         // lbbmci1..4: the word's code, left
    CodeRow characterCode;                    // lbbmcizi1..4: the character's code, left
    CodeRow firstCharacterCode;               // lbbmzi1..4: the word's first character's code, right
    InputBoxModel inputBox;                   // txtInput

    std::array<PictureModel, kRegionCount> charts;   // imgg, imgh, imgt, imgy, imgn
    std::array<PictureModel, kKeyMarkers> keyMarkers;   // a .. y
    PictureModel hintCover;                   // imghelphide: covers the hint area while hints are off
    PictureModel characterPicture;            // img_ci1: the next character's decomposition
    PictureModel wordPanel;                   // img_ci: white panel between a word's pictures
    PictureModel secondCharacterPicture;      // img_ci2
    PictureModel firstCharacterPicture;       // img_zi: the word's first character, beside its code
    PictureModel whitePatch;                  // imgbai
    PictureModel localTextButton, sharedTextButton;           // Image1, Image2
    PictureModel localTextButtonLit, sharedTextButtonLit;     // Image3, Image4: under the pointer
    PictureModel settingsButton, lookupButton, aboutButton;   // imgcmd1, imgcmd2, imgcmd3
    PictureModel settingsButtonLit, lookupButtonLit, aboutButtonLit;   // imgcmd11, imgcmd22, imgcmd33
    PictureModel mistakeBookButton, mistakeBookButtonLit;     // imgcmd4, imgcmd44: the 错字本

    bool clockRunning = false;                // the one-second tick of the figures

    CellState &cell(int k) { return cells[k - 1]; }   // 1-based, as the cells are numbered
    CellState cell(int k) const { return cells[k - 1]; }
    PictureModel &chart(Region r) { return charts[static_cast<int>(r)]; }
    const PictureModel &chart(Region r) const { return charts[static_cast<int>(r)]; }
    PictureModel &keyMarker(char letter) { return keyMarkers[letter - 'a']; }   // 'a' .. 'y'
    const PictureModel &keyMarker(char letter) const { return keyMarkers[letter - 'a']; }

    void setCodeLabelsVisible(bool visible);   // the twelve code labels
    void setMarkersVisible(bool visible);      // the 25 key markers, a to y
    void markKeys(const QString &code);        // only the keys of the code's letters
    void setChartsVisible(bool visible);
    void showOnlyChart(Region r);
    void clearCells();
    void showHints(const HintView &view);
};

} // namespace orvane
