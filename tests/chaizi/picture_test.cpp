// Stroke outline reading and the layout of a decomposition picture.
#include "tools/chaizi/chaizi_picture.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

using namespace orvane::chaizi;

namespace {

// One parse case: the path text, whether parsing must succeed, and the bounding rectangle expected
// when it does.
struct PathCase {
    const char *name;
    const char *data;
    bool ok;
    QRectF bounds;
};

class SvgPathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(SvgPathTest, Parses)
{
    QPainterPath p;
    const bool ok = parseSvgPath(QString::fromLatin1(GetParam().data), &p);
    EXPECT_EQ(ok, GetParam().ok);
    // Bounds are compared only on success, since the failing cases carry an empty rectangle.
    if (ok) {
        EXPECT_EQ(p.boundingRect(), GetParam().bounds);
    }
}

// Relative case traced: m 10 10 starts at (10,10), l 50 0 reaches (60,10), v 30 reaches (60,40),
// and h -50 reaches (10,40), giving the rectangle at 10,10 of size 50 by 30.
INSTANTIATE_TEST_SUITE_P(
    Commands, SvgPathTest,
    ::testing::Values(PathCase{"LinesAbsolute", "M 10 20 L 110 20 L 110 70 Z", true, QRectF(10, 20, 100, 50)},
                      PathCase{"CommasAndNoSpaces", "M10,20L110,20L110,70Z", true, QRectF(10, 20, 100, 50)},
                      PathCase{"RepeatedPairsAfterMoveAreLines", "M 0 0 100 0 100 100 Z", true, QRectF(0, 0, 100, 100)},
                      PathCase{"Relative", "m 10 10 l 50 0 v 30 h -50 z", true, QRectF(10, 10, 50, 30)},
                      PathCase{"QuadAndCubic", "M 0 0 Q 50 0 100 0 C 100 50 100 50 100 100 Z", true, QRectF(0, 0, 100, 100)},
                      PathCase{"MissingNumber", "M 10 L 20 30", false, {}},
                      PathCase{"UnknownCommand", "M 0 0 A 1 1 0 0 0 5 5", false, {}},
                      PathCase{"NumbersBeforeAnyCommand", "10 20", false, {}}),
    [](const auto &info) { return std::string(info.param.name); });

struct JsonCase {
    const char *name;
    const char *json;
    const char *error;
};

class StrokeJsonTest : public ::testing::TestWithParam<JsonCase> {};

// A damaged input must give an error holding the expected fragment and no strokes at all, not the
// strokes read before the damage.
TEST_P(StrokeJsonTest, ReportsDamage)
{
    const StrokeOutlines o = parseStrokeJson(QByteArray(GetParam().json));
    EXPECT_TRUE(o.error.contains(QString::fromLatin1(GetParam().error))) << o.error.toStdString();
    EXPECT_TRUE(o.strokes.isEmpty());
}

// In StrokeNotAPath the number 5 sits at index 1 of the array, so the error must name stroke 1.
INSTANTIATE_TEST_SUITE_P(
    Damaged, StrokeJsonTest,
    ::testing::Values(JsonCase{"Truncated", "{\"strokes\": [\"M 0 0", "not JSON"},
                      JsonCase{"NoStrokes", "{\"medians\": []}", "no \"strokes\""},
                      JsonCase{"StrokeNotAPath", "{\"strokes\": [\"M 0 0 L 1 1 Z\", 5]}", "stroke 1"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(StrokeJson, MissingFileIsAnErrorNamingIt)
{
    const StrokeOutlines o = loadStrokeOutlines(QStringLiteral("/nonexistent/拆.json"));
    EXPECT_TRUE(o.error.contains(QStringLiteral("/nonexistent/拆.json")));
}

// Two strokes: a bar in the left half and a bar in the right half of the 1024 box.
StrokeOutlines twoBars()
{
    // Checked with EXPECT so that a broken fixture shows up in every test that uses it.
    const StrokeOutlines o = parseStrokeJson(
        "{\"strokes\": [\"M 100 100 L 400 100 L 400 700 L 100 700 Z\", \"M 600 100 L 900 100 L 900 700 L 600 700 Z\"]}");
    EXPECT_TRUE(o.error.isEmpty());
    return o;
}

// Strong is the red fill of a copy's own group; grey is a neutral grey that is neither the white
// background nor black.
bool strong(QRgb c) { return qRed(c) > 150 && qGreen(c) < 80 && qBlue(c) < 80; }
bool grey(QRgb c) { return qRed(c) == qGreen(c) && qGreen(c) == qBlue(c) && qRed(c) > 150 && qRed(c) < 240; }

TEST(SplitPicture, OneCopyPerGroupWithThatGroupFilled)
{
    int argc = 1;
    char arg0[] = "t";
    char *argv[] = {arg0};
    // The rendering runs with a QGuiApplication in place, and argc must stay alive as long as the
    // application does.
    QGuiApplication app(argc, argv);
    // The groups {0} and {1} make two copies, the first filling stroke 0 and the second filling
    // stroke 1.
    const QImage img = renderSplitPicture(twoBars(), {{0}, {1}});
    ASSERT_EQ(img.size(), QSize(kPictureWidth, kPictureHeight));
    // Copy i spans x in [i*108.5, (i+1)*108.5); its 52 px square is centred there.
    // A stroke point (x, y) in the data box lands at (left + x*52/1024, (900 - y)*52/1024).
    auto at = [&](int copy, double x, double y) {
        const double cell = kPictureWidth / 2.0;
        const double left = copy * cell + (cell - 52) / 2;
        // Worked number: for copy 1 the left edge is 108.5 + (108.5 - 52) / 2 = 136.75, so the
        // point (750, 400) lands at x 136.75 + 38.09, pixel 174, and y 500 * 52 / 1024, row 25.
        return img.pixel(int(left + x * 52 / 1024), int((900 - y) * 52 / 1024));
    };
    EXPECT_TRUE(strong(at(0, 250, 400)));
    EXPECT_TRUE(grey(at(0, 750, 400)));
    EXPECT_TRUE(grey(at(1, 250, 400)));
    EXPECT_TRUE(strong(at(1, 750, 400)));
    EXPECT_EQ(img.pixel(2, 2), qRgb(255, 255, 255));
    // Between the copies nothing is drawn.
    EXPECT_EQ(img.pixel(108, 26), qRgb(255, 255, 255));
}

TEST(SplitPicture, SharedStrokeIsStrongInBothCopies)
{
    int argc = 1;
    char arg0[] = "t";
    char *argv[] = {arg0};
    QGuiApplication app(argc, argv);
    // Stroke 1 is in both groups, so it is strong in both copies, while stroke 0 belongs only to
    // the first group and stays grey in the second.
    const QImage img = renderSplitPicture(twoBars(), {{0, 1}, {1}});
    auto at = [&](int copy, double x) {
        const double cell = kPictureWidth / 2.0;
        return img.pixel(int(copy * cell + (cell - 52) / 2 + x * 52 / 1024), int((900 - 400) * 52 / 1024));
    };
    EXPECT_TRUE(strong(at(0, 750)));
    EXPECT_TRUE(strong(at(1, 750)));
    EXPECT_TRUE(grey(at(1, 250)));
}

} // namespace
