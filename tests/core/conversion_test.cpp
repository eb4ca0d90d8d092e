#include "practice/conversion.h"

#include "tests/core/harness.h"

namespace orvane::test {
namespace {

QStringList convert(const QStringList &fields)
{
    QStringList lines;
    PracticeLineBuilder b([&](const QString &l) { lines << l; });
    for (const QString &f : fields)
        b.feed(f);
    lines << b.pending();
    return lines;
}

TEST(Conversion, WritesHalfWidthCharactersFullWidthAndDropsQuotes)
{
    struct Case { const char *name; QStringList fields; QString out; };
    const std::vector<Case> cases = {
        {"letters, digits and a blank", {"Ab1 2"}, QStringLiteral("Ａｂ１　２")},
        {"two fields join", {"a", "b"}, QStringLiteral("ａｂ")},
        {"Chinese punctuation unchanged", {QStringLiteral("他说：“好！”")}, QStringLiteral("他说：“好！”")},
        {"half-width quotes go", {QStringLiteral("\"OK\"")}, QStringLiteral("ＯＫ")},
        {"apostrophes go, full-width ones too", {QStringLiteral("it's＇")}, QStringLiteral("ｉｔｓ")},
        {"tilde and exclamation", {QStringLiteral("x~y!")}, QStringLiteral("ｘ～ｙ！")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(convert(c.fields), QStringList{c.out});
    }
}

TEST(Conversion, CutsLinesOf24AndKeepsClosingPunctuationOffLineStarts)
{
    const QString x24(24, QChar(u'字'));
    EXPECT_EQ(convert({x24 + x24}), (QStringList{x24, x24, QString()})) << "48 characters end in an empty line";
    EXPECT_EQ(convert({x24 + x24 + QStringLiteral("ab")}), (QStringList{x24, x24, QStringLiteral("ａｂ")}));
    EXPECT_EQ(convert({x24 + QStringLiteral("。，字")}), (QStringList{x24, QStringLiteral("字")}))
        << "marks that would start a line are dropped, not moved";
    EXPECT_EQ(convert({QStringLiteral("字。字")}), QStringList{QStringLiteral("字。字")}) << "inside a line they stay";
    EXPECT_EQ(convert({QStringLiteral("“字")}), QStringList{QStringLiteral("“字")}) << "an opening quote may start a line";
    EXPECT_EQ(convert({QStringLiteral("\"'")}), QStringList{QString()}) << "all dropped: one empty line";
}

} // namespace
} // namespace orvane::test
