// The main window as the learner sees it: chosen pixels of an offscreen picture of the window,
// checked against what the layout and the built-in pictures promise, so that a control that moves,
// a picture that goes missing or a colour that changes is noticed.
#include <QInputMethodEvent>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include "tests/common/dictionary_fixture.h"
#include "tests/common/tutor_fixture.h"
#include "tests/window/shown_form.h"
#include "ui/fonts.h"
#include "ui/main_window.h"

using namespace orvane;

namespace {

// The keyboard's region colours in the background and the charts: 横 竖 撇 点 折.
const QColor kHorizontal(255, 190, 186), kVertical(255, 224, 150), kFalling(184, 230, 172), kDot(176, 212, 250),
    kTurning(214, 194, 246);

QPoint at(int leftTwips, int topTwips) { return QPoint(qRound(leftTwips / 15.0), qRound(topTwips / 15.0)); }

// JPEG softens colours a little.
bool near(QColor got, QColor want, int tolerance = 12)
{
    return std::abs(got.red() - want.red()) <= tolerance && std::abs(got.green() - want.green()) <= tolerance
           && std::abs(got.blue() - want.blue()) <= tolerance;
}

QByteArray describe(QColor c, QPoint p)
{
    return QStringLiteral("rgb(%1,%2,%3) at %4,%5").arg(c.red()).arg(c.green()).arg(c.blue()).arg(p.x()).arg(p.y()).toUtf8();
}

bool isWhite(QColor c) { return c.red() >= 245 && c.green() >= 245 && c.blue() >= 245; }

// Dark pixels (text) inside a rectangle of the picture.
int ink(const QImage &shot, QRect r)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += qGray(shot.pixel(x, y)) < 160;
    return n;
}

// A decomposition picture laid out as tools/chaizi lays them out: the character once per root, side by
// side, each copy a square in the middle of its cell. Here a character of one bar per root, each copy's
// own root in red and the rest in grey.
const QColor kRoot(192, 16, 16), kRest(204, 204, 204);

QImage decompositionPicture(int roots)
{
    QImage picture(217, 52, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter p(&picture);
    const double cell = 217.0 / roots, side = std::min(52.0, cell), bar = side / (2 * roots + 1);
    for (int copy = 0; copy < roots; ++copy)
        for (int b = 0; b < roots; ++b)
            p.fillRect(QRectF(copy * cell + (cell - side) / 2 + (2 * b + 1) * bar, (52 - side) / 2 + side * 0.1, bar, side * 0.8),
                       b == copy ? kRoot : kRest);
    return picture;
}

// The bars met along one row of the shot, left to right: 'R' a root, 'G' the rest, with their widths;
// white and the soft edges between them are skipped.
struct Bars {
    QString kinds;
    QList<int> widths;
    int whiteAtEnd = 0;   // white pixels after the last bar
};

Bars barsAlong(const QImage &shot, int y, int left, int width)
{
    Bars bars;
    QChar previous;
    for (int x = left; x < left + width; ++x) {
        const QColor c = shot.pixelColor(x, y);
        const bool grey = std::abs(c.red() - c.green()) < 12 && std::abs(c.green() - c.blue()) < 12 && c.red() < 235;
        const QChar kind = c.red() > 150 && c.green() < 110 ? QLatin1Char('R') : grey ? QLatin1Char('G') : QChar();
        if (!kind.isNull() && kind == previous) {
            ++bars.widths.back();
        } else if (!kind.isNull()) {
            bars.kinds += kind;
            bars.widths << 1;
        }
        bars.whiteAtEnd = kind.isNull() ? bars.whiteAtEnd + 1 : 0;
        previous = kind;
    }
    return bars;
}

} // namespace

class MainWindowScreenshotTest : public QObject, test::Fakes {
    Q_OBJECT

private:
    QTemporaryDir dir;

    std::unique_ptr<MainWindow> makeWindow() { return test::showMainWindow(dir.path(), *this); }
    static QImage shot(MainWindow &window) { return window.grab().toImage(); }

private slots:
    void initTestCase()
    {
        installFontSubstitutions();
        test::writeTable(dir.filePath(QStringLiteral("CiKu.db")), {{QStringLiteral("中"), QStringLiteral("khk")}});
        QDir(dir.path()).mkpath(QStringLiteral("练习进度"));
        test::writeText(dir.filePath(QStringLiteral("练习文件/t.txt")), test::crlf({QStringLiteral("中文打字")}));
    }

    void theBackgroundShowsEachRegionOnItsKeys()
    {
        auto window = makeWindow();
        const QImage s = shot(*window);
        const struct {
            char key;
            QPoint place;
            QColor region;
        } keys[] = {
            {.key = 'a', .place = at(1560, 6460), .region = kHorizontal},
            {.key = 'g', .place = at(5680, 6460), .region = kHorizontal},
            {.key = 'h', .place = at(6720, 6460), .region = kVertical},
            {.key = 'm', .place = at(8300, 7500), .region = kVertical},
            {.key = 'q', .place = at(1240, 5400), .region = kFalling},
            {.key = 't', .place = at(5400, 5400), .region = kFalling},
            {.key = 'y', .place = at(6440, 5400), .region = kDot},
            {.key = 'p', .place = at(10560, 5400), .region = kDot},
            {.key = 'n', .place = at(7230, 7500), .region = kTurning},
            {.key = 'x', .place = at(3080, 7500), .region = kTurning},
        };
        for (const auto &k : keys) {
            for (const QPoint &corner : {QPoint(3, 3), QPoint(25, 25)}) {
                const QPoint p = k.place + corner;
                QVERIFY2(near(s.pixelColor(p), k.region), describe(s.pixelColor(p), p).prepend(k.key));
            }
        }
        // The window is its fixed size, and the bottom edge is the background's blue band.
        QCOMPARE(s.size(), QSize(794, 568));
        QVERIFY(s.pixelColor(400, 565).blue() > s.pixelColor(400, 565).red() + 60);
    }

    void theStatusBoxesHoldTheirFigures()
    {
        auto window = makeWindow();
        const QImage s = shot(*window);
        const struct {
            const char *name;
            QRect twips;
            bool shortFigure;
        } boxes[] = {
            {.name = "lbtime", .twips = {2145, 4080, 735, 210}, .shortFigure = false},
            {.name = "lbshudu", .twips = {4035, 4080, 855, 255}, .shortFigure = true},
            {.name = "lbZql", .twips = {6720, 4080, 975, 255}, .shortFigure = true},
        };
        for (const auto &b : boxes) {
            const QRect r(at(b.twips.x(), b.twips.y()), QSize(b.twips.width() / 15, b.twips.height() / 15));
            // The label lies in its white box, its figure right-aligned: ink in the right half.
            QVERIFY2(isWhite(s.pixelColor(r.left() - 3, r.center().y())), b.name);
            QVERIFY2(isWhite(s.pixelColor(r.right(), r.top())), b.name);
            QVERIFY2(ink(s, QRect(r.center().x(), r.top(), r.width() / 2, r.height())) > 5, b.name);
            int rightmost = -1;   // the figure ends at the label's right edge
            for (int x = r.left() - 20; x <= r.right() + 4; ++x)
                if (ink(s, QRect(x, r.top(), 1, r.height())) > 0)
                    rightmost = x;
            QVERIFY2(rightmost <= r.right() && rightmost >= r.right() - 3, b.name);
#ifndef Q_OS_WIN   // how wide a figure is depends on the face: this is Debian's, Windows draws its own
            if (b.shortFigure)
                QVERIFY2(ink(s, QRect(r.left(), r.top(), r.width() / 4, r.height())) == 0, b.name);
#endif
        }
    }

    void typedCellsShowRightAndWrong()
    {
        auto window = makeWindow();
        dialogs.opens.push_back(dir.filePath(QStringLiteral("练习文件/t.txt")));
        QTest::keyClick(window.get(), Qt::Key_F10);
        for (const QString &typed : {QStringLiteral("中"), QStringLiteral("午")}) {
            QInputMethodEvent commit;
            commit.setCommitString(typed);
            QCoreApplication::sendEvent(window->inputBox(), &commit);
        }
        const QImage s = shot(*window);
        // The cells lie under the line's characters, 27 pixels apart, the block's colour showing
        // at their left edge beside the glyph.
        const QPoint cell1 = at(1065, 2370) + QPoint(2, 14), cell2 = at(1470, 2370) + QPoint(2, 14),
                     cell3 = at(1875, 2370) + QPoint(2, 14);
        QVERIFY2(s.pixelColor(cell1) == QColor(180, 180, 180), describe(s.pixelColor(cell1), cell1));
        QVERIFY2(s.pixelColor(cell2) == QColor(255, 0, 0), describe(s.pixelColor(cell2), cell2));
        QVERIFY2(isWhite(s.pixelColor(cell3)), describe(s.pixelColor(cell3), cell3));
#ifdef Q_OS_WIN
        QSKIP("where a block glyph starts within its cell depends on the face: checked with Debian's");
#endif
        // The first block starts at its cell's left edge; the second, lying above it, at its own.
        const QPoint first = at(1065, 2370), second = at(1470, 2370);
        int leftmost = -1;
        for (int x = first.x() + 6; x >= first.x() - 6; --x)
            if (!isWhite(s.pixelColor(x, first.y() + 5)))
                leftmost = x;
        QCOMPARE(leftmost, first.x());
        QCOMPARE(s.pixelColor(second.x() - 1, second.y() + 5), QColor(180, 180, 180));
        QCOMPARE(s.pixelColor(second.x(), second.y() + 5), QColor(255, 0, 0));
        // The line's first character is drawn over its cell, within the cell's width.
        QVERIFY(ink(s, QRect(at(1065, 2370), QSize(27, 29))) > 20);
        QVERIFY(ink(s, QRect(at(1065, 2370) + QPoint(4 * 27 + 2, 0), QSize(27, 29))) == 0);   // four characters only
    }

    // F1 and F4 on the line 中文打字: the code khk of 中 in the code row and on the keyboard.
    void theHintsMarkTheKeysOfTheCode()
    {
        auto window = makeWindow();
        dialogs.opens.push_back(dir.filePath(QStringLiteral("练习文件/t.txt")));
        QTest::keyClick(window.get(), Qt::Key_F10);
        QTest::keyClick(window->inputBox(), Qt::Key_F1);
        QTest::keyClick(window->inputBox(), Qt::Key_F4);
        QImage s = shot(*window);

        auto isRing = [](QColor c) { return c.red() > 200 && c.green() > 150 && c.blue() < 100; };
        const struct {
            char key;
            QPoint place;
            bool marked;
        } keys[] = {
            {.key = 'k', .place = at(8800, 6460), .marked = true},
            {.key = 'h', .place = at(6720, 6460), .marked = true},
            {.key = 'g', .place = at(5680, 6460), .marked = false},
            {.key = 'j', .place = at(7760, 6460), .marked = false},
        };
        for (const auto &k : keys) {
            if (k.marked) {   // the marker's own picture, unscaled, exactly on its key
                const QImage marker = QImage(QStringLiteral(":/art/marker_%1.gif").arg(k.key)).convertToFormat(QImage::Format_ARGB32);
                QCOMPARE(marker.size(), QSize(29, 29));
                int differ = 0;
                for (int y = 0; y < 29; ++y)
                    for (int x = 0; x < 29; ++x)
                        differ += qAlpha(marker.pixel(x, y)) == 255 && marker.pixel(x, y) != s.pixel(k.place + QPoint(x, y));
                QVERIFY2(differ == 0, QByteArray::number(differ).prepend(k.key));
            }
            const QColor ring = s.pixelColor(k.place + QPoint(14, 1)), disc = s.pixelColor(k.place + QPoint(14, 5));
            QVERIFY2(isRing(ring) == k.marked, describe(ring, k.place).prepend(k.key));
            QVERIFY2(isWhite(disc) == k.marked, describe(disc, k.place).prepend(k.key));
        }
        // The code letters K H K in red in the code row of a single character, the fourth box empty.
        auto red = [&s](QRect r) {
            int n = 0;
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    n += s.pixelColor(x, y).red() > 200 && s.pixelColor(x, y).green() < 80;
            return n;
        };
        const int left[4] = {1720, 2560, 3400, 4240};
        for (int i = 0; i < 4; ++i) {
            const QRect inside(at(left[i], 1640) + QPoint(8, 8), QSize(15, 25));   // clear of the boxes' borders
            QVERIFY2((red(inside) > 20) == (i < 3), QByteArray::number(i + 1));
        }

        // A region chart lies over the markers.
        QTest::keyClick(window->inputBox(), Qt::Key_F6);
        s = shot(*window);
        QVERIFY(!isRing(s.pixelColor(at(8800, 6460) + QPoint(14, 1))));
    }

    // F2 over the line 人们网站商品键盘中: each word's two pictures show the first two roots of their
    // characters whole, left of what covers them (img_ci from its left edge over img_ci1, imgbai over
    // img_ci2); a character alone shows its whole picture, stretched into its box.
    void theWordViewShowsTheFirstTwoRootsOfEachCharacterWhole()
    {
        QTemporaryDir folder;
        test::writeTable(folder.filePath(QStringLiteral("CiKu.db")),
                         {{QStringLiteral("人们"), QStringLiteral("wwwu")}, {QStringLiteral("网站"), QStringLiteral("mquh")},
                          {QStringLiteral("商品"), QStringLiteral("umkk")}, {QStringLiteral("键盘"), QStringLiteral("qvte")}});
        QDir(folder.path()).mkpath(QStringLiteral("练习进度"));
        QDir(folder.path()).mkpath(QStringLiteral("拆字图"));
        const struct {
            QString word;
            int firstRoots, secondRoots;
        } words[] = {{QStringLiteral("人们"), 1, 2}, {QStringLiteral("网站"), 3, 3}, {QStringLiteral("商品"), 4, 3},
                     {QStringLiteral("键盘"), 5, 3}};
        for (const auto &w : words)
            for (int k = 0; k < 2; ++k)   // the loader goes by content
                QVERIFY(decompositionPicture(k == 0 ? w.firstRoots : w.secondRoots)
                            .save(folder.filePath(QStringLiteral("拆字图/%1.gif").arg(w.word[k])), "PNG"));
        const QImage alone = decompositionPicture(3);
        QVERIFY(alone.save(folder.filePath(QStringLiteral("拆字图/中.gif")), "PNG"));
        test::writeText(folder.filePath(QStringLiteral("练习文件/w.txt")), test::crlf({QStringLiteral("人们网站商品键盘中")}));

        auto window = test::showMainWindow(folder.path(), *this);
        dialogs.opens.push_back(folder.filePath(QStringLiteral("练习文件/w.txt")));
        QTest::keyClick(window.get(), Qt::Key_F10);
        QTest::keyClick(window->inputBox(), Qt::Key_F2);
        QLabel *first = window->label(QStringLiteral("img_ci1")), *second = window->label(QStringLiteral("img_ci2"));
        const int uncovered[2] = {window->label(QStringLiteral("img_ci"))->x() - first->x(),
                                  window->label(QStringLiteral("imgbai"))->x() - second->x()};
        for (const auto &w : words) {
            const QImage s = shot(*window);
            for (int k = 0; k < 2; ++k) {
                const QLabel *box = k == 0 ? first : second;
                const int roots = k == 0 ? w.firstRoots : w.secondRoots;
                QString wanted;   // copy i of the character, its bar i red
                for (int copy = 0; copy < std::min(roots, 2); ++copy)
                    for (int b = 0; b < roots; ++b)
                        wanted += b == copy ? QLatin1Char('R') : QLatin1Char('G');
                const Bars bars = barsAlong(s, box->y() + box->height() / 2, box->x(), uncovered[k]);
                const QByteArray what = (QString(w.word[k]) + QStringLiteral(": ") + bars.kinds).toUtf8();
                QVERIFY2(box->isVisible(), what);
                QCOMPARE(bars.kinds, wanted);
                // Nothing cut: every bar as wide as the others, and white after the last one.
                const auto [narrowest, widest] = std::minmax_element(bars.widths.begin(), bars.widths.end());
                QVERIFY2(*widest - *narrowest <= 2, what);
                QVERIFY2(bars.whiteAtEnd >= 1, what);
            }
            QInputMethodEvent commit;
            commit.setCommitString(w.word);
            QCoreApplication::sendEvent(window->inputBox(), &commit);
        }

        // 中 alone: its whole picture, stretched into img_ci1, pixel for pixel.
        QVERIFY(!second->isVisible());
        const QImage box = shot(*window).copy(first->geometry()).convertToFormat(QImage::Format_RGB32);
        const QImage stretched = alone.scaled(first->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                     .convertToFormat(QImage::Format_RGB32);
        QCOMPARE(box, stretched);
    }

    void aRegionChartCoversTheKeyboard()
    {
        auto window = makeWindow();
        const QPoint face = at(-30, 4500) + QPoint(189, 55);   // on the chart's first big key
        QVERIFY(!near(shot(*window).pixelColor(face), kVertical));
        QTest::keyClick(window.get(), Qt::Key_F6);
        QImage s = shot(*window);
        QVERIFY2(near(s.pixelColor(face), kVertical), describe(s.pixelColor(face), face));
        // Unchanged beside it: the keys of the other regions are hidden, the status row is not.
        QVERIFY(!near(s.pixelColor(at(1560, 6460) + QPoint(3, 3)), kHorizontal));
        QVERIFY(isWhite(s.pixelColor(at(6720, 4080) - QPoint(3, -8))));
        QTest::keyClick(window.get(), Qt::Key_Escape);
        s = shot(*window);
        QVERIFY(near(s.pixelColor(at(1560, 6460) + QPoint(3, 3)), kHorizontal));
    }

    // The 错字本 button takes the next place right of the other three picture buttons: nothing of the
    // window lies where it or its lit twin shows, and all four show every pixel of their pictures.
    void theMistakeBookButtonHasAPlaceOfItsOwn()
    {
        auto window = makeWindow();
        QLabel *button = window->label(QStringLiteral("imgcmd4")), *lit = window->label(QStringLiteral("imgcmd44"));
        QCOMPARE(button->geometry(), QRect(at(11040, 3960), QSize(29, 29)));
        QCOMPARE(lit->geometry(), QRect(at(10995, 3915), QSize(36, 36)));
        QCOMPARE(lit->toolTip(), QStringLiteral("错字本（Insert）"));
        QVERIFY(window->rect().contains(lit->geometry()));
        for (QWidget *other : window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            const bool background = other->geometry().contains(window->rect());
            if (other != button && other != lit && !background)
                QVERIFY2(!other->geometry().intersects(lit->geometry()), qPrintable(other->objectName()));
        }

        auto differing = [](const QImage &shot, const QString &picture, QPoint place) {
            const QImage own = QImage(picture).convertToFormat(QImage::Format_RGB32);
            int n = own.isNull() ? -1 : 0;
            for (int y = 0; y < own.height(); ++y)
                for (int x = 0; x < own.width(); ++x)
                    n += own.pixel(x, y) != shot.pixel(place + QPoint(x, y));
            return n;
        };
        QImage s = shot(*window).convertToFormat(QImage::Format_RGB32);
        for (const char *name : {"imgcmd1", "imgcmd2", "imgcmd3", "imgcmd4"}) {
            const int n = differing(s, QStringLiteral(":/art/%1.bmp").arg(QLatin1String(name)), window->label(QLatin1String(name))->pos());
            QVERIFY2(n == 0, QByteArray(name) + " differs in " + QByteArray::number(n) + " pixels");
        }
        QTest::mouseMove(button);
        s = shot(*window).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(differing(s, QStringLiteral(":/art/imgcmd44.bmp"), lit->pos()), 0);
        QCOMPARE(differing(s, QStringLiteral(":/art/imgcmd3.bmp"), window->label(QStringLiteral("imgcmd3"))->pos()), 0);
    }

    // The course buttons light up under the pointer.
    void theCourseButtonsLightUp()
    {
        auto window = makeWindow();
        const QPoint middle = at(8280, 270) + QPoint(43, 11), edge = at(8280, 270) + QPoint(20, 4);
        QImage s = shot(*window);
        const int darkBlue = qGray(s.pixel(edge));
        QVERIFY(s.pixelColor(edge).blue() > s.pixelColor(edge).red() + 60);
        QTest::mouseMove(window->label(QStringLiteral("Image1")), middle - window->label(QStringLiteral("Image1"))->pos());
        s = shot(*window);
        QVERIFY(s.pixelColor(edge).blue() > s.pixelColor(edge).red() + 30);
        QVERIFY2(qGray(s.pixel(edge)) > darkBlue + 20, "the highlighted button is lighter");
    }
};

QTEST_MAIN(MainWindowScreenshotTest)
#include "main_window_screenshot_test.moc"
