/*
 * Builds the main window's list of controls from the model. Each entry pairs a control name and a
 * place in twips with a pointer to the part of the model it shows, plus its art, font, colour and
 * alignment. Small helpers fill the common fields for pictures, hint pictures and labels.
 * mainWindowControls pushes the entries in stacking order, so a later entry lies above an earlier
 * one. The entries keep pointers to the models they are given, so those models must outlive the
 * list.
 */
#include "ui/main_window_controls.h"

namespace orvane {
namespace {

const QString kPrint = QStringLiteral("宋体");
const QString kBrush = QStringLiteral("楷体_GB2312");
const QString kCodeFace = QStringLiteral("Arial Black");

ControlPlace picture(const QString &name, QRect twips, const PictureModel &model, const QString &art,
                     Spot spot = Spot::Other, const QString &toolTip = {})
{
    // An empty art name stays empty instead of becoming the bare resource prefix, so the picture
    // has no built-in source. Any other name is looked up under the :/art/ resources; for example,
    // "imgbai.jpg" becomes ":/art/imgbai.jpg".
    return ControlPlace{.kind = ControlPlace::Kind::Picture, .name = name, .twips = twips, .picture = &model,
                        .art = art.isEmpty() ? QString() : QStringLiteral(":/art/") + art, .spot = spot,
                        .toolTip = toolTip};
}

ControlPlace hintPicture(const QString &name, QRect twips, const PictureModel &model)
{
    // Every hint picture starts from the blank word panel as its art, which shows while the model
    // names no decomposition file. It is also stretched to its control's size.
    ControlPlace c = picture(name, twips, model, QStringLiteral("img_ci.jpg"));
    c.hintPicture = true;
    c.stretch = true;
    return c;
}

ControlPlace label(const QString &name, QRect twips, const LabelModel &model, const QString &font, double points,
                   Qt::Alignment alignment, QColor colour = Qt::black)
{
    // Labels get no art, spot or tool tip. The caller always gives the font, size and alignment,
    // and the colour falls back to black.
    return ControlPlace{.kind = ControlPlace::Kind::Label, .name = name, .twips = twips, .label = &model,
                        .font = font, .points = points, .colour = colour, .alignment = alignment};
}

} // namespace

// Untyped breaks out of the switch to share the white fallback, so any value outside the three
// listed states is also drawn white.
QColor cellColour(CellState state)
{
    switch (state) {
    case CellState::Right: return QColor(180, 180, 180);
    case CellState::Wrong: return QColor(255, 0, 0);
    case CellState::Untyped: break;
    }
    return QColor(255, 255, 255);
}

std::vector<ControlPlace> mainWindowControls(const MainWindowModel &m)
{
    std::vector<ControlPlace> all;

    // Each marker is a 435-twip square at its letter's key position, and each of the three rows
    // has one shared top.
    struct MarkerPlace { char letter; int left; int top; };
    static const MarkerPlace markers[] = {
        {'q', 1240, 5400}, {'w', 2280, 5400}, {'e', 3310, 5400}, {'r', 4350, 5400}, {'t', 5400, 5400},
        {'y', 6440, 5400}, {'u', 7470, 5400}, {'i', 8500, 5400}, {'o', 9540, 5400}, {'p', 10560, 5400},
        {'a', 1560, 6460}, {'s', 2600, 6460}, {'d', 3600, 6460}, {'f', 4630, 6460}, {'g', 5680, 6460},
        {'h', 6720, 6460}, {'j', 7760, 6460}, {'k', 8800, 6460}, {'l', 9850, 6460},
        {'x', 3080, 7500}, {'c', 4130, 7500}, {'v', 5160, 7500}, {'b', 6200, 7500}, {'n', 7230, 7500},
        {'m', 8300, 7500}};
    // A marker's control name is its letter, and its art is named after that letter; for example,
    // 'q' gives the name "q" and the art "marker_q.gif".
    for (const MarkerPlace &mk : markers)
        all.push_back(picture(QString(QLatin1Char(mk.letter)), QRect(mk.left, mk.top, 435, 435), m.keyMarker(mk.letter),
                              QStringLiteral("marker_%1.gif").arg(QLatin1Char(mk.letter))));

    // The charts all share one rectangle, so they overlap exactly and the model decides which one
    // shows. Only index 0 gets a spot (FirstChart); the others get Spot::Other.
    const char *chartNames[kRegionCount] = {"imgg", "imgh", "imgt", "imgy", "imgn"};
    for (int i = 0; i < kRegionCount; ++i)
        all.push_back(picture(QLatin1String(chartNames[i]), QRect(-30, 4500, 12000, 4395), m.charts[size_t(i)],
                              QLatin1String(chartNames[i]) + QStringLiteral(".jpg"), i == 0 ? Spot::FirstChart : Spot::Other));

    // Hint area, bottom to top.
    all.push_back(hintPicture(QStringLiteral("img_ci1"), QRect(1440, 960, 3285, 810), m.characterPicture));
    // The word panel is pushed between the two character pictures, so it lies above the first and
    // below the second where they overlap.
    all.push_back(picture(QStringLiteral("img_ci"), QRect(3090, 960, 3255, 780), m.wordPanel, QStringLiteral("img_ci.jpg")));
    all.push_back(hintPicture(QStringLiteral("img_ci2"), QRect(3480, 960, 3285, 810), m.secondCharacterPicture));
    // The white patch is stretched to its control rather than drawn at its own size.
    ControlPlace patch = picture(QStringLiteral("imgbai"), QRect(5160, 960, 2595, 840), m.whitePatch, QStringLiteral("imgbai.jpg"));
    patch.stretch = true;
    all.push_back(patch);
    // The large character is set in the brush face at 42 points and centred in its box.
    all.push_back(label(QStringLiteral("lbshowno"), QRect(1560, 960, 855, 840), m.largeCharacter, kBrush, 42, Qt::AlignCenter));
    // There are three rows of four code boxes, each with its own lefts. For example, i = 2 gives
    // lbbmci3 at 3760, lbbmcizi3 at 3400 and lbbmzi3 at 8920. Only lbbmzi4 sits at top 1635; the
    // others sit at 1640.
    const int ciLeft[4] = {1720, 2560, 3760, 4600};
    const int ciziLeft[4] = {1720, 2560, 3400, 4240};
    const int ziLeft[4] = {7240, 8080, 8920, 9840};
    for (int i = 0; i < 4; ++i) {
        const ControlPlace rows[3] = {
            label(QStringLiteral("lbbmci%1").arg(i + 1), QRect(ciLeft[i], 1640, 495, 615), m.wordCode[size_t(i)], kCodeFace,
                  15.75, Qt::AlignCenter, Qt::red),
            label(QStringLiteral("lbbmcizi%1").arg(i + 1), QRect(ciziLeft[i], 1640, 495, 615), m.characterCode[size_t(i)],
                  kCodeFace, 15.75, Qt::AlignCenter, Qt::red),
            label(QStringLiteral("lbbmzi%1").arg(i + 1), QRect(ziLeft[i], i == 3 ? 1635 : 1640, 495, 615),
                  m.firstCharacterCode[size_t(i)], kCodeFace, 15.75, Qt::AlignCenter, Qt::red)};
        // Each row is taken by value, so framed can be set on the copy without changing the const
        // array.
        for (ControlPlace row : rows) {
            row.framed = true;
            all.push_back(row);
        }
    }
    all.push_back(hintPicture(QStringLiteral("img_zi"), QRect(6960, 960, 3285, 810), m.firstCharacterPicture));
    // The cover spans the whole hint area and is pushed after every hint control, so it lies above
    // all of them.
    all.push_back(picture(QStringLiteral("imghelphide"), QRect(840, 960, 10050, 825), m.hintCover,
                          QStringLiteral("imghelphide.bmp"), Spot::HintCover));

    // Practice line above its cells.
    for (int k = 1; k <= kCells; ++k)
        all.push_back(ControlPlace{.kind = ControlPlace::Kind::Cell, .name = QStringLiteral("lb%1").arg(k),
                                   .twips = QRect(k == 24 ? 10360 : 1065 + (k - 1) * 405, 2370, 435, 435), .cell = k,
                                   .font = kPrint, .points = 21.75});
    // The practice line is pushed after the cells, so it lies above them. The cells step 405 twips
    // from 1065 (cell 23 at 9975), but cell 24 is pinned at 10360 instead of the 10380 the step
    // would give.
    all.push_back(label(QStringLiteral("lblianxi"), QRect(1080, 2380, 12855, 495), m.practiceLine, kPrint, 20.25,
                        Qt::AlignLeft | Qt::AlignTop));

    // Picture buttons: the highlighted twin lies above its normal picture, and both say what the button
    // does (the pointer may rest on the normal picture before it lights).
    const QString lookup = QStringLiteral("拆字方法、编码查询"), settings = QStringLiteral("功能键与设置"),
                  about = QStringLiteral("关于"), book = QStringLiteral("错字本（Insert）");
    // All four normal buttons are pushed before any lit twin, so each lit picture lies above its
    // normal one. The twins' rectangles are slightly larger and offset up and left.
    all.push_back(picture(QStringLiteral("imgcmd2"), QRect(9360, 3960, 420, 480), m.lookupButton, QStringLiteral("imgcmd2.bmp"), Spot::LookupButton, lookup));
    all.push_back(picture(QStringLiteral("imgcmd1"), QRect(8520, 3945, 405, 435), m.settingsButton, QStringLiteral("imgcmd1.bmp"), Spot::SettingsButton, settings));
    all.push_back(picture(QStringLiteral("imgcmd3"), QRect(10200, 3960, 435, 435), m.aboutButton, QStringLiteral("imgcmd3.bmp"), Spot::AboutButton, about));
    all.push_back(picture(QStringLiteral("imgcmd4"), QRect(11040, 3960, 435, 435), m.mistakeBookButton, QStringLiteral("imgcmd4.bmp"), Spot::MistakeBookButton, book));
    all.push_back(picture(QStringLiteral("imgcmd33"), QRect(10155, 3915, 540, 540), m.aboutButtonLit, QStringLiteral("imgcmd33.bmp"), Spot::AboutButtonLit, about));
    all.push_back(picture(QStringLiteral("imgcmd11"), QRect(8475, 3900, 540, 570), m.settingsButtonLit, QStringLiteral("imgcmd11.bmp"), Spot::SettingsButtonLit, settings));
    all.push_back(picture(QStringLiteral("imgcmd22"), QRect(9315, 3915, 540, 600), m.lookupButtonLit, QStringLiteral("imgcmd22.bmp"), Spot::LookupButtonLit, lookup));
    all.push_back(picture(QStringLiteral("imgcmd44"), QRect(10995, 3915, 540, 540), m.mistakeBookButtonLit, QStringLiteral("imgcmd44.bmp"), Spot::MistakeBookButtonLit, book));
    // Image4 and Image3 share the exact places of Image2 and Image1 and come later, so the lit
    // text buttons cover the normal ones.
    all.push_back(picture(QStringLiteral("Image2"), QRect(9840, 270, 1290, 345), m.sharedTextButton, QStringLiteral("Image2.bmp"), Spot::SharedTextButton));
    all.push_back(picture(QStringLiteral("Image1"), QRect(8280, 270, 1290, 345), m.localTextButton, QStringLiteral("Image1.bmp"), Spot::LocalTextButton));
    all.push_back(picture(QStringLiteral("Image4"), QRect(9840, 270, 1290, 345), m.sharedTextButtonLit, QStringLiteral("Image4.bmp"), Spot::SharedTextButtonLit));
    all.push_back(picture(QStringLiteral("Image3"), QRect(8280, 270, 1290, 345), m.localTextButtonLit, QStringLiteral("Image3.bmp"), Spot::LocalTextButtonLit));

    // The figures are right-aligned and vertically centred, so numbers of different widths line up
    // at their right edge.
    const Qt::Alignment figure = Qt::AlignRight | Qt::AlignVCenter;
    all.push_back(label(QStringLiteral("lbZql"), QRect(6720, 4080, 975, 255), m.accuracy, kPrint, 10.5, figure));
    all.push_back(label(QStringLiteral("lbshudu"), QRect(4035, 4080, 855, 255), m.speed, kPrint, 10.5, figure));
    all.push_back(label(QStringLiteral("lbtime"), QRect(2145, 4080, 735, 210), m.elapsedTime, kPrint, 10.5, figure));
    // The text name uses a smaller 9-point print face, aligned left.
    all.push_back(label(QStringLiteral("lbfilename"), QRect(840, 360, 6735, 200), m.textName, kPrint, 9,
                        Qt::AlignLeft | Qt::AlignVCenter));
    return all;
}

} // namespace orvane
