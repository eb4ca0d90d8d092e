// The embedded pictures: each one present in the kind and size the window expects, and the
// background's regions where the window's controls lie on them.
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

struct Asset {
    const char *name;
    const char *format;
    int width;
    int height;
};

std::vector<Asset> assets()
{
    std::vector<Asset> list = {
        {"background.jpg", "jpeg", 797, 607}, {"imgg.jpg", "jpeg", 800, 293},     {"imgh.jpg", "jpeg", 800, 293},
        {"imgt.jpg", "jpeg", 800, 293},       {"imgy.jpg", "jpeg", 800, 293},     {"imgn.jpg", "jpeg", 800, 293},
        {"imgcmd33.bmp", "bmp", 36, 36},      {"imgcmd11.bmp", "bmp", 36, 38},    {"imgcmd22.bmp", "bmp", 36, 40},
        {"imgcmd2.bmp", "bmp", 28, 32},       {"imgcmd1.bmp", "bmp", 27, 29},     {"imgcmd3.bmp", "bmp", 29, 29},
        {"imgcmd4.bmp", "bmp", 29, 29},       {"imgcmd44.bmp", "bmp", 36, 36},
        {"imghelphide.bmp", "bmp", 670, 55},  {"imgbai.jpg", "jpeg", 109, 64},    {"img_ci.jpg", "jpeg", 217, 52},
        {"Image1.bmp", "bmp", 86, 23},        {"Image2.bmp", "bmp", 86, 23},      {"Image3.bmp", "bmp", 86, 23},
        {"Image4.bmp", "bmp", 86, 23},        {"icon.png", "png", 32, 32},        {"daisies.jpg", "jpeg", 53, 53},
        {"livingroom.jpg", "jpeg", 112, 233},
    };
    static std::vector<std::string> markers;
    markers.clear();
    for (char c = 'a'; c <= 'y'; ++c)
        markers.push_back(std::string("marker_") + c + ".gif");
    for (const std::string &m : markers)
        list.push_back({m.c_str(), "gif", 29, 29});
    return list;
}

QString path(const char *name)
{
    return QStringLiteral(":/art/") + QString::fromLatin1(name);
}

QImage load(const char *name)
{
    return QImage(path(name)).convertToFormat(QImage::Format_RGB32);
}

// JPEG blurs colours a little; a tolerance of a few levels a channel separates our colours well.
::testing::AssertionResult near(QRgb got, QRgb want, int tol = 10)
{
    if (std::abs(qRed(got) - qRed(want)) <= tol && std::abs(qGreen(got) - qGreen(want)) <= tol
        && std::abs(qBlue(got) - qBlue(want)) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got rgb(" << qRed(got) << "," << qGreen(got) << "," << qBlue(got)
                                         << ") want rgb(" << qRed(want) << "," << qGreen(want) << "," << qBlue(want)
                                         << ")";
}

bool isGrey(QRgb c)
{
    return std::abs(qRed(c) - qGreen(c)) <= 8 && std::abs(qGreen(c) - qBlue(c)) <= 8;
}

bool isWhite(QRgb c)
{
    return qRed(c) >= 245 && qGreen(c) >= 245 && qBlue(c) >= 245;
}

// The region colours of the keyboard, which the window code and screenshot tests rely on.
const QRgb kHeng = qRgb(255, 190, 186), kShu = qRgb(255, 224, 150), kPie = qRgb(184, 230, 172),
           kDian = qRgb(176, 212, 250), kZhe = qRgb(214, 194, 246);

struct MarkerAt {
    char letter;
    int leftTwips, topTwips;
    QRgb region;
};

const MarkerAt kMarkers[] = {
    {'q', 1240, 5400, kPie},  {'w', 2280, 5400, kPie},  {'e', 3310, 5400, kPie},  {'r', 4350, 5400, kPie},
    {'t', 5400, 5400, kPie},  {'y', 6440, 5400, kDian}, {'u', 7470, 5400, kDian}, {'i', 8500, 5400, kDian},
    {'o', 9540, 5400, kDian}, {'p', 10560, 5400, kDian}, {'a', 1560, 6460, kHeng}, {'s', 2600, 6460, kHeng},
    {'d', 3600, 6460, kHeng}, {'f', 4630, 6460, kHeng}, {'g', 5680, 6460, kHeng}, {'h', 6720, 6460, kShu},
    {'j', 7760, 6460, kShu},  {'k', 8800, 6460, kShu},  {'l', 9850, 6460, kShu},  {'x', 3080, 7500, kZhe},
    {'c', 4130, 7500, kZhe},  {'v', 5160, 7500, kZhe},  {'b', 6200, 7500, kZhe},  {'n', 7230, 7500, kZhe},
    {'m', 8300, 7500, kShu},
};

} // namespace

TEST(ArtResources, EveryPictureIsEmbeddedInItsKindAndSize)
{
    for (const Asset &a : assets()) {
        SCOPED_TRACE(a.name);
        QImageReader reader(path(a.name));
        ASSERT_TRUE(reader.canRead()) << reader.errorString().toStdString();
        EXPECT_EQ(reader.format().toStdString(), a.format);
        const QImage img = reader.read();
        ASSERT_FALSE(img.isNull());
        EXPECT_EQ(img.size(), QSize(a.width, a.height));
        if (std::string(a.format) == "bmp") {
            QFile f(path(a.name));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray head = f.read(30);
            EXPECT_EQ(qFromLittleEndian<quint16>(head.constData() + 28), 24) << "bits per pixel";
        }
    }
    EXPECT_FALSE(QFile::exists(path("marker_z.gif"))) << "Z carries no roots and has no marker";
}

TEST(ArtResources, DesktopIconsAreInstalledInEverySize)
{
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const QImage icon(QStringLiteral(ORVANE_ICON_DIR "/orvane-%1.png").arg(size));
        EXPECT_EQ(icon.size(), QSize(size, size)) << size;
        EXPECT_TRUE(icon.hasAlphaChannel()) << size;
        EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0) << "corners stay transparent, size " << size;
    }
}

// Each marker lies on its key, and the region colour shows in the marker's corners, clear of the letter.
TEST(ArtBackground, EveryKeyShowsItsRegionColourUnderItsMarker)
{
    const QImage bg = load("background.jpg");
    for (const MarkerAt &m : kMarkers) {
        SCOPED_TRACE(std::string("key ") + m.letter);
        const QPoint at(qRound(m.leftTwips / 15.0), qRound(m.topTwips / 15.0));
        for (const QPoint &d : {QPoint(3, 3), QPoint(25, 3), QPoint(3, 25), QPoint(25, 25)})
            EXPECT_TRUE(near(bg.pixel(at + d), m.region)) << "offset " << d.x() << "," << d.y();
        // the marker's own corners match, so the shown marker looks cut out of its key
        const QImage marker = load((std::string("marker_") + m.letter + ".gif").c_str());
        EXPECT_TRUE(near(marker.pixel(0, 0), m.region, 6));
        const QRgb ring = marker.pixel(14, 1), disc = marker.pixel(14, 5);
        EXPECT_TRUE(qRed(ring) > 200 && qGreen(ring) > 150 && qBlue(ring) < 100) << "yellow ring";
        EXPECT_TRUE(isWhite(disc)) << "white disc";
        int red = 0;
        for (int y = 8; y < 22; ++y)
            for (int x = 8; x < 22; ++x)
                red += qRed(marker.pixel(x, y)) > 180 && qGreen(marker.pixel(x, y)) < 90;
        EXPECT_GT(red, 15) << "a red letter in the middle";
    }
}

TEST(ArtBackground, KeysWithoutRootsAreGrey)
{
    const QImage bg = load("background.jpg");
    // lower-left parts of Z, semicolon, comma and full stop, away from their printed sign
    const struct {
        const char *key;
        QPoint centre;
    } keys[] = {{"z", {120, 540}}, {";", {705, 475}}, {",", {600, 540}}, {".", {669, 540}}};
    for (const auto &k : keys) {
        const QRgb c = bg.pixel(k.centre);
        EXPECT_TRUE(isGrey(c) && qRed(c) > 180 && qRed(c) < 235) << k.key;
    }
}

TEST(ArtBackground, StatusLabelsLieInWhiteBoxesOnTheFrame)
{
    const QImage bg = load("background.jpg");
    const struct {
        const char *label;
        QRect twips;
    } labels[] = {{"lbtime", {2145, 4080, 735, 210}}, {"lbshudu", {4035, 4080, 855, 255}}, {"lbZql", {6720, 4080, 975, 255}}};
    for (const auto &l : labels) {
        SCOPED_TRACE(l.label);
        const QRect r(l.twips.x() / 15, l.twips.y() / 15, l.twips.width() / 15, l.twips.height() / 15);
        for (const QPoint &p : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight(), r.center()})
            EXPECT_TRUE(isWhite(bg.pixel(p))) << p.x() << "," << p.y();
        EXPECT_FALSE(isWhite(bg.pixel(r.left() - 12, r.center().y()))) << "the box ends left of the label";
        EXPECT_FALSE(isWhite(bg.pixel(r.center().x(), r.top() - 9))) << "the box ends above the label";
    }
    // the speed box goes on after its label with the unit 字/分: dark text pixels right of the label
    int ink = 0;
    for (int x = 4890 / 15 + 2; x < 4890 / 15 + 28; ++x)
        for (int y = 270; y < 290; ++y)
            ink += qGray(bg.pixel(x, y)) < 170;
    EXPECT_GT(ink, 10);
}

TEST(ArtBackground, PanelsLieUnderTheHintAreaAndThePracticeLine)
{
    const QImage bg = load("background.jpg");
    // hint area (imghelphide 840,960 10050x825 twips), the code letters below it (lbbmci1 at 1720,1640 and
    // lbbmzi4 at 9840,1635, 495x615), practice line, input box corners
    for (const QPoint &p : {QPoint(58, 66), QPoint(724, 118), QPoint(131, 139), QPoint(672, 139), QPoint(72, 160),
                            QPoint(728, 192), QPoint(72, 241), QPoint(728, 200)})
        EXPECT_TRUE(isWhite(bg.pixel(p))) << p.x() << "," << p.y();
    // lbfilename lies on the grey strip, darker than the frame beside it
    const QRgb strip = bg.pixel(60, 30), frame = bg.pixel(700, 30);
    EXPECT_TRUE(isGrey(strip) || std::abs(qRed(strip) - qBlue(strip)) < 20);
    EXPECT_LT(qGray(strip), qGray(frame) - 10);
    // and the blue band along the bottom edge
    const QRgb band = bg.pixel(400, 600);
    EXPECT_GT(qBlue(band), qRed(band) + 60);
}

// The 错字本 button, both sizes: an exercise book whose blue cover holds a white label with a red
// character across it, rather than a cross beside an open page, which read as "delete".
TEST(ArtButtons, TheMistakeBookIsABookWithARedCharacterOnItsCover)
{
    for (const char *name : {"imgcmd4.bmp", "imgcmd44.bmp"}) {
        SCOPED_TRACE(name);
        const QImage book = load(name);
        const int w = book.width(), h = book.height(), midY = h / 2;
        auto isRed = [](QRgb c) { return qRed(c) > 180 && qGreen(c) < 110 && qBlue(c) < 110; };
        auto isBlue = [](QRgb c) { return qBlue(c) > qRed(c) + 60; };
        // Along the middle row, from the middle: the label, then the blue cover on both sides.
        int labelLeft = w / 2, labelRight = w / 2;
        while (labelLeft > 0 && !isBlue(book.pixel(labelLeft - 1, midY)))
            --labelLeft;
        while (labelRight < w - 1 && !isBlue(book.pixel(labelRight + 1, midY)))
            ++labelRight;
        ASSERT_GT(labelLeft, 0);
        ASSERT_LT(labelRight, w - 1);
        EXPECT_GT(labelRight - labelLeft, w / 3);
        // Red ink in both halves of the label: a character across it.
        int left = 0, right = 0;
        for (int y = 0; y < h; ++y)
            for (int x = labelLeft; x <= labelRight; ++x)
                (x < (labelLeft + labelRight) / 2 ? left : right) += isRed(book.pixel(x, y));
        EXPECT_GT(left, 8);
        EXPECT_GT(right, 8);
    }
}

// Each chart shows its own region: a swapped file name would show the wrong colour.
TEST(ArtCharts, EachChartIsDrawnInItsRegionColour)
{
    const struct {
        const char *name;
        QRgb region;
        QPoint face; // a point on the first big key, clear of its roots
    } charts[] = {{"imgg.jpg", kHeng, {189, 120}}, {"imgh.jpg", kShu, {189, 55}}, {"imgt.jpg", kPie, {189, 120}},
                  {"imgy.jpg", kDian, {189, 120}}, {"imgn.jpg", kZhe, {189, 120}}};
    for (const auto &c : charts) {
        const QImage chart = load(c.name);
        EXPECT_TRUE(near(chart.pixel(c.face), c.region)) << c.name;
    }
}
