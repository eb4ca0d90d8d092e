// The generator's own decisions: reading the root table, how a root is shown, where the keys go.
#include "tools/art/keyboard_layout.h"
#include "tools/art/root_glyph.h"
#include "tools/art/root_table.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace orvane::art;

TEST(RootTable, ReadsRootsAndSkipsWhatItCannotUse)
{
    const RootTable t = parseRootTable(QStringLiteral("# root\tkey\tkind\tstrokes\tkinds\tsample\r\n"
                                                      "五\tg\tchar\t4\thszh\t五:0-3\r\n"
                                                      "\r\n"
                                                      "王\tG\tkey\t4\thhsh\n"
                                                      "青头\tg\tpart\t4\thhsh\t青:0-3\n"
                                                      "乙\tz\tchar\t1\tz\t乙:0\n"
                                                      "一\tg\tpiece\t1\th\n"
                                                      "\tg\tpart\t1\th\n"));
    EXPECT_TRUE(t.error.isEmpty());
    ASSERT_EQ(t.roots.size(), 3);
    EXPECT_EQ(t.skipped.size(), 3) << "z is no root key, 'piece' no kind, and a root needs its text";
    EXPECT_EQ(t.skipped.first().left(7), QStringLiteral("line 6:"));
    const QList<Root> g = t.ofKey(QLatin1Char('g'));
    ASSERT_EQ(g.size(), 3);
    EXPECT_EQ(g[0].text, QStringLiteral("王")) << "the key-name root comes first wherever it stands";
    EXPECT_EQ(g[1].text, QStringLiteral("五"));
    EXPECT_EQ(g[2].text, QStringLiteral("青头"));
    EXPECT_EQ(g[2].strokes, 4);
    EXPECT_EQ(g[2].strokeKinds, QStringLiteral("hhsh"));
    EXPECT_TRUE(t.ofKey(QLatin1Char('h')).isEmpty());
}

TEST(RootTable, ReportsAMissingFile)
{
    const RootTable t = readRootTable(QStringLiteral("/nonexistent/roots.tsv"));
    EXPECT_FALSE(t.error.isEmpty());
    EXPECT_TRUE(t.roots.isEmpty());
}

// Every kind of root leaves ink inside its own em box and none outside it.
TEST(RootGlyph, EveryFormDrawsInsideItsBox)
{
    const struct {
        const char *text;
        RootForm form;
    } cases[] = {{"王", RootForm::Character},   {"青字头", RootForm::Alias}, {"鱼头", RootForm::Strokes},
                 {"𠆢", RootForm::Strokes},     {"无名根", RootForm::StrokeKinds}};
    for (const auto &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(rootForm(text), c.form);
        QImage sized(60, 60, QImage::Format_RGB32);
        sized.fill(Qt::white);
        {
            QPainter p(&sized);
            QFont f(QStringLiteral("AR PL UMing CN"));
            f.setPixelSize(20); // the painters always give pixel sizes
            drawRoot(p, QPointF(20, 20), Root{text, QLatin1Char('g'), QStringLiteral("part"), 3, QStringLiteral("hsz")},
                     f, Qt::black);
            EXPECT_NEAR(rootAdvance(Root{text, QLatin1Char('g'), {}, 0, QStringLiteral("hsz")}, f), 20, 1);
        }
        int inside = 0, outside = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 60; ++x) {
                const bool dark = qGray(sized.pixel(x, y)) < 128;
                const bool in = x >= 18 && x < 42 && y >= 18 && y < 42;
                (in ? inside : outside) += dark;
            }
        EXPECT_GT(inside, 15);
        EXPECT_EQ(outside, 0);
    }
}

// The keys are built around the window's markers; they must not overlap, and each marker must lie
// wholly on its own key, clear of the keyboard's heading and of the blue band.
TEST(KeyboardLayout, EachMarkerLiesOnItsOwnKeyAndKeysDoNotOverlap)
{
    const QList<KeyCap> keys = keyboardKeys();
    ASSERT_EQ(keys.size(), 29);
    int markers = 0;
    for (int i = 0; i < keys.size(); ++i) {
        const KeyCap &k = keys[i];
        SCOPED_TRACE(QString(k.letter).toStdString());
        EXPECT_TRUE(QRect(0, 352, 797, 565 - 352).contains(k.rect));
        if (!k.marker.isEmpty()) {
            ++markers;
            EXPECT_TRUE(k.rect.contains(k.marker));
            EXPECT_NE(k.region, Region::None);
            EXPECT_EQ(k.oneKey.size(), 1);
        } else {
            EXPECT_EQ(k.region, Region::None);
        }
        for (int j = i + 1; j < keys.size(); ++j)
            EXPECT_FALSE(k.rect.intersects(keys[j].rect)) << "overlaps " << QString(keys[j].letter).toStdString();
    }
    EXPECT_EQ(markers, 25);
    EXPECT_EQ(keyCap(QLatin1Char('g')).marker.topLeft(), QPoint(379, 431)); // 5680 / 15, 6460 / 15
}
