/*
 * Gives every modelled control its starting caption, colour, font, picture and visibility. It also
 * provides group switches that the core uses to show or hide the code labels, key markers and
 * charts, and to reset the cell colours. Every assigned picture points at a built-in resource
 * under ":/art/".
 */
#include "shell/form_model.h"

namespace orvane {

Form1Model::Form1Model()
{
    caption = QStringLiteral("Orvane　Ver1.5　　五笔字型打字练习 · Orvane 开发组制作");
    lblianxi.fontName = QStringLiteral("宋体");
    // Each of the 24 cells starts as a white block character.
    for (auto &cell : cells) {
        cell.caption = QStringLiteral("█");
        cell.foreColor = colour::White;
        cell.fontName = QStringLiteral("宋体");
    }
    for (LabelModel *l : {&lbtime, &lbshudu, &lbZql}) {
        l->fontName = QStringLiteral("宋体");
        l->foreColor = colour::WindowText;
    }
    lbtime.caption = QStringLiteral("0:00:00");
    lbshudu.caption = QStringLiteral("0");
    lbZql.caption = QStringLiteral("100%");
    lbfilename.caption = QStringLiteral("练习文件类型: *.txt");
    lbfilename.fontName = QStringLiteral("宋体");
    lbshowno.visible = false;
    lbshowno.fontName = QStringLiteral("宋体");
    lbshowno.foreColor = colour::WindowText;
    // The twelve code labels start hidden, in red, with "G" as their caption.
    for (auto *row : {&lbbmci, &lbbmcizi, &lbbmzi})
        for (auto &l : *row) {
            l.caption = QStringLiteral("G");
            l.visible = false;
            l.foreColor = colour::Red;
            l.fontName = QStringLiteral("Arial Black");
        }
    const char *chartNames[kChartCount] = {"imgg", "imgh", "imgt", "imgy", "imgn"};
    for (int i = 0; i < kChartCount; ++i) {
        // The order of the names follows the Chart enum, so charts[0] is imgg for Heng and
        // charts[4] is imgn for Zhe.
        charts[i].picture = QStringLiteral(":/art/%1.jpg").arg(QLatin1String(chartNames[i]));
        charts[i].visible = false;
    }
    for (int i = 0; i < 25; ++i) {
        // Index i takes letter 'a' + i, so markers[0] is marker_a.gif and markers[24] is
        // marker_y.gif.
        markers[i].picture = QStringLiteral(":/art/marker_%1.gif").arg(QChar(u'a' + i));
        markers[i].visible = false;
    }
    // img_zi, img_ci1 and img_ci2 get no picture here, so their path stays empty and nothing is
    // shown.
    const std::pair<PictureModel *, const char *> builtIn[] = {
        {&imghelphide, "imghelphide.bmp"}, {&imgbai, "imgbai.jpg"}, {&img_ci, "img_ci.jpg"},
        {&Image1, "Image1.bmp"}, {&Image2, "Image2.bmp"}, {&Image3, "Image3.bmp"}, {&Image4, "Image4.bmp"},
        {&imgcmd1, "imgcmd1.bmp"}, {&imgcmd2, "imgcmd2.bmp"}, {&imgcmd3, "imgcmd3.bmp"},
        {&imgcmd11, "imgcmd11.bmp"}, {&imgcmd22, "imgcmd22.bmp"}, {&imgcmd33, "imgcmd33.bmp"}};
    for (const auto &[picture, file] : builtIn)
        picture->picture = QStringLiteral(":/art/") + QLatin1String(file);
    // These hover pictures start hidden, and mouseMove shows them when the pointer is over their
    // spots.
    for (PictureModel *p : {&Image3, &Image4, &imgcmd11, &imgcmd22, &imgcmd33})
        p->visible = false;
}

void Form1Model::setCodeLabelsVisible(bool visible)
{
    for (auto *row : {&lbbmci, &lbbmcizi, &lbbmzi})
        for (auto &l : *row)
            l.visible = visible;
}

void Form1Model::setMarkersVisible(bool visible)
{
    for (auto &m : markers)
        m.visible = visible;
}

void Form1Model::setChartsVisible(bool visible)
{
    for (auto &c : charts)
        c.visible = visible;
}

// Exactly one chart stays visible, chosen by the enum value: Chart::Pie is index 2, imgt.
void Form1Model::showOnlyChart(Chart c)
{
    for (int i = 0; i < kChartCount; ++i)
        charts[i].visible = (i == static_cast<int>(c));
}

// lianxiStep calls this before it shows each line, so no colour from the previous line remains.
void Form1Model::whitenCells()
{
    for (auto &cell : cells)
        cell.foreColor = colour::White;
}

} // namespace orvane
