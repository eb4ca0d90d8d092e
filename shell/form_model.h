#pragma once
// A plain model of the main window's controls, by their own names. The core writes it; the shell
// renders it onto the widgets after every event.
#include <QString>
#include <array>
#include <cstdint>

#include "shell/platform.h"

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
    int maxLength = 24;
    int focusRequests = 0;   // counts SetFocus calls, so the shell can follow them
};

// The five region charts, in the order Bigshow walks them.
enum class Chart { Heng, Shu, Pie, Dian, Zhe };
constexpr int kChartCount = 5;
constexpr int kCells = 24;   // character cells under the practice line

struct Form1Model {
    Form1Model();

    QString caption;

    LabelModel lblianxi;
    std::array<LabelModel, kCells> cells;   // lb1 .. lb24
    LabelModel lbtime, lbshudu, lbZql, lbfilename, lbshowno;
    std::array<LabelModel, 4> lbbmci, lbbmcizi, lbbmzi;   // index 0 = ...1
    InputBoxModel txtInput;

    std::array<PictureModel, kChartCount> charts;   // imgg, imgh, imgt, imgy, imgn
    std::array<PictureModel, 25> markers;            // a .. y
    PictureModel imghelphide, img_zi, img_ci, img_ci1, img_ci2, imgbai;
    PictureModel Image1, Image2, Image3, Image4;
    PictureModel imgcmd1, imgcmd2, imgcmd3, imgcmd11, imgcmd22, imgcmd33;

    bool timer1Enabled = false;
    FileDialogSettings CD1;

    LabelModel &lb(int k) { return cells[k - 1]; }                 // 1-based, as the cells are named
    const LabelModel &lb(int k) const { return cells[k - 1]; }
    PictureModel &chart(Chart c) { return charts[static_cast<int>(c)]; }
    const PictureModel &chart(Chart c) const { return charts[static_cast<int>(c)]; }
    PictureModel &marker(char letter) { return markers[letter - 'a']; }   // 'a' .. 'y'
    const PictureModel &marker(char letter) const { return markers[letter - 'a']; }

    void setCodeLabelsVisible(bool visible);   // the twelve code labels, in their fixed order
    void setMarkersVisible(bool visible);      // the 25 key markers, a to y
    void setChartsVisible(bool visible);
    void showOnlyChart(Chart c);
    void whitenCells();
};

} // namespace orvane
