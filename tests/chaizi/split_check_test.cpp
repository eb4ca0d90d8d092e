// The Wubi code check on a small inline root table, and the readers' handling of damaged lines.
#include "tools/chaizi/split_data.h"

#include <QTemporaryDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace orvane::chaizi;

namespace {

const char *kRoots =
    "# fixture\n"
    "王\tg\tkey\t4\thhsh\n"
    "一\tg\tchar\t1\th\n"
    "五\tg\tchar\t4\thszh\n"
    "戈\ta\tchar\t4\thzpd\t戈:0-3\t0,1,2\n"
    "力\tl\tchar\t2\tzp\t力:0-1\t1,0\n"
    "丨\th\tchar\t1\ts\n"
    "丿\tt\tchar\t1\tp\n"
    "丶\ty\tchar\t1\td\n"
    "乙\tn\tchar\t1\tz\n"
    "日\tj\tkey\t4\tszhh\n"
    "月\te\tkey\t4\tpzhh\n"
    "口\tk\tkey\t3\tszh\n"
    "犬\td\tchar\t4\thpdd\n"
    "扌\tr\tpart\t3\thsh\n"
    "斤\tr\tchar\t4\tpphs\n"
    "辶\tp\tpart\t3\tdzd\n"
    "囗\tl\tchar\t3\tszh\n"
    "田\tl\tkey\t5\tszhsh\n"
    "ナ\td\tpart\t2\thp\n"
    "匕\tx\tchar\t2\tpz\n"
    "亻\tw\tpart\t2\tps\n"
    "犭头\tq\tpart\t2\tpz\n"
    "耳\tb\tchar\t6\thsshhh\n"
    "又\tc\tchar\t2\tzd\n"
    "龰\th\tpart\t4\tshpd\n"
    "⺈\tq\tpart\t2\tpz\n"
    "人\tw\tchar\t2\tpd\n"
    "刂\tj\tpart\t2\tss\n"
    "豕\te\tchar\t7\thpzpppd\n";

RootTable fixtureRoots()
{
    auto loaded = parseRoots(QString::fromUtf8(kRoots), QStringLiteral("roots"));
    EXPECT_TRUE(loaded.ok()) << loaded.errors.join(QLatin1Char('\n')).toStdString();
    return loaded.value;
}

Split makeSplit(const char *ch, const char *roots, const char *groups)
{
    Split s;
    s.character = QString::fromUtf8(ch);
    s.roots = QString::fromUtf8(roots).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    EXPECT_TRUE(parseGroups(QString::fromUtf8(groups), &s.groups, &s.sharedStrokes)) << groups;
    return s;
}

struct CheckCase {
    const char *name;
    const char *ch;
    const char *roots;
    const char *groups;
    const char *code;
    int strokes;
    bool ok;
    const char *exception = "";  // "kind<TAB>what" as in split_exceptions.tsv, or empty
};

class CheckSplitTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckSplitTest, FollowsTheWubiRules)
{
    const CheckCase &c = GetParam();
    const auto exceptions = parseExceptions(
        QString::fromUtf8(c.ch) + QLatin1Char('\t') + QString::fromUtf8(c.exception) + QStringLiteral("\treviewed"),
        QStringLiteral("x.tsv"));
    const SplitException *exception = nullptr;
    if (*c.exception) {
        ASSERT_TRUE(exceptions.ok()) << exceptions.errors.join(QLatin1Char('\n')).toStdString();
        exception = &*exceptions.value.constFind(QString::fromUtf8(c.ch));
    }
    const QString why = checkSplit(makeSplit(c.ch, c.roots, c.groups), fixtureRoots(), QString::fromLatin1(c.code),
                                   c.strokes, exception);
    EXPECT_EQ(why.isEmpty(), c.ok) << why.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Rules, CheckSplitTest,
    ::testing::Values(
        CheckCase{"KeyName", "王", "王", "0-3", "gggg", 4, true},
        CheckCase{"KeyNameWithWrongCode", "王", "王", "0-3", "ggg", 4, false},
        CheckCase{"OneStrokeRoot", "一", "一", "0", "ggll", 1, true},
        CheckCase{"CharRootSpellsFirstSecondLast", "五", "五 一 丨 一", "0-3 0 1 3", "gghg", 4, true},
        CheckCase{"CharRootWithOtherStrokesShown", "五", "五 一 丨 一", "0-3 0 2 3", "gghg", 4, false},
        CheckCase{"CharRootCodedOrder", "力", "力 丿 乙", "0-1 1 0", "ltn", 2, true},
        CheckCase{"CharRootDotOfGeNotCounted", "戈", "戈 一 乙 丿", "0-3 0 1 2", "agnt", 4, true},
        CheckCase{"TwoRootsAndIdentification", "明", "日 月", "0-3 4-7", "jeg", 8, true},
        CheckCase{"IdentificationOfWrongRegion", "明", "日 月", "0-3 4-7", "jey", 8, false},
        CheckCase{"IdentificationPastThirdPosition", "明", "日 月", "0-3 4-7", "jes", 8, false},
        CheckCase{"ThreeRootsAndIdentification", "拆", "扌 斤 丶", "0-2 3-6 7", "rryy", 8, true},
        CheckCase{"WrongKey", "拆", "扌 斤 丶", "0-2 3-6 7", "rtyy", 8, false},
        CheckCase{"FourRootsFirstThreeAndLast", "器", "口 口 犬 口 口", "0-2 3-5 6-9 10-12 13-15", "kkdk", 16, true},
        CheckCase{"FourRootsWrongLast", "器", "口 口 犬 口 口", "0-2 3-5 6-9 10-12 13-15", "kkdd", 16, false},
        CheckCase{"EnclosureClosedLater", "国", "囗 王 丶", "0,1,7 2-5 6", "lgyi", 8, true},
        CheckCase{"LastDotOfGeGivesPie", "找", "扌 戈", "0-2 3-6", "rat", 7, true},
        CheckCase{"LastDotOfGeIsNotADot", "找", "扌 戈", "0-2 3-6", "ray", 7, false},
        CheckCase{"FoldOfLiIsLastAndZouIdentifiesInside", "边", "力 辶", "0-1 2-4", "lpv", 5, true},
        // The dot of 戈 is read before its 撇, which the code takes as written last (我 trnt, 戊 dnyt).
        CheckCase{"DotOfGeReadBeforeItsPie", "我", "丿 扌 乙 丶 丿", "0 1-3 4 6 5", "trnt", 7, true},
        CheckCase{"DotOfGeReadLastGivesItsOwnKey", "我", "丿 扌 乙 丿 丶", "0 1-3 4 5 6", "trnt", 7, false},
        // The dot of 尤, 龙 and 犮 is read by no code: it is in no root, and only it may be left out.
        CheckCase{"DotOfYouInNoRoot", "尤", "ナ 乙", "0-1 2", "dnv", 4, true},
        CheckCase{"DotOfYouAsARootIsRefused", "尤", "ナ 乙 丶", "0-1 2 3", "dnv", 4, false},
        CheckCase{"DotOfYouCountedIsWrong", "尤", "ナ 乙 丶", "0-1 2 3", "dnyi", 4, false},
        CheckCase{"DotOfLongInNoRoot", "龙", "ナ 匕", "0-1 2-3", "dxv", 5, true},
        CheckCase{"DotOfYouAfterALeftPart", "优", "亻 ナ 乙", "0-1 2-3 4", "wdnn", 6, true},
        CheckCase{"DotOfYouAfterALeftPartAsARoot", "优", "亻 ナ 乙 丶", "0-1 2-3 4 5", "wdnn", 6, false},
        CheckCase{"DotOfYouInFourRootsEndsOnYi", "犹", "犭头 丿 ナ 乙", "0-1 2 3-4 5", "qtdn", 7, true},
        CheckCase{"DotOfYouEndingFiveRootsAsARoot", "犹", "犭头 丿 ナ 乙 丶", "0-1 2 3-4 5 6", "qtdn", 7, false},
        CheckCase{"DotOfLongBeforeAnotherPart", "聋", "ナ 匕 耳", "0-1 2-3 5-10", "dxbf", 11, true},
        CheckCase{"DotOfLongBeforeAnotherPartAsARoot", "聋", "ナ 匕 丶 耳", "0-1 2-3 4 5-10", "dxbf", 11, false},
        CheckCase{"DotOfBaInNoRoot", "跋", "口 龰 ナ 又", "0-2 3-6 7-8 9-10", "khdc", 12, true},
        CheckCase{"DotOfBaAsARoot", "跋", "口 龰 ナ 又 丶", "0-2 3-6 7-8 9-10 11", "khdc", 12, false},
        CheckCase{"StrokeLeftOutNotRightAfterYi", "尤", "ナ 乙", "0-1 3", "dnv", 5, false},
        CheckCase{"StrokeAfterWangBeginsAnotherPart", "尬", "ナ 乙 人 刂", "0-1 2 3-4 5-6", "dnwj", 7, true},
        CheckCase{"GroupOfWrongSize", "明", "日 月", "0-2 3-7", "jeg", 8, false},
        CheckCase{"StrokeLeftOut", "明", "日 月", "0-3 4-7", "jeg", 9, false},
        CheckCase{"StrokeTwice", "明", "日 月", "0-3 3-6", "jeg", 8, false},
        CheckCase{"UnknownRoot", "明", "日 夕", "0-3 4-6", "jqg", 7, false},
        CheckCase{"NoCode", "明", "日 月", "0-3 4-7", "", 8, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CheckSplit, LongSplitsFoundByTheSearchAloneAreNotShipped)
{
    // The code confirms the first three roots and the last; nothing confirms a fourth of five.
    Split s = makeSplit("器", "口 口 犬 口 口", "0-2 3-5 6-9 10-12 13-15");
    for (const char *how : {"auto", "rule", "checked"}) {
        s.how = QString::fromLatin1(how);
        EXPECT_TRUE(checkSplit(s, fixtureRoots(), QStringLiteral("kkdk"), 16).isEmpty()) << how;
    }
    s.how = QStringLiteral("search");
    EXPECT_FALSE(checkSplit(s, fixtureRoots(), QStringLiteral("kkdk"), 16).isEmpty());
}

// 象 (qjeu) as the stroke data writes it: ⺈ 0-1, the box 2-4 whose bottom 4 is also the first stroke of 豕.
INSTANTIATE_TEST_SUITE_P(
    SharedStroke, CheckSplitTest,
    ::testing::Values(
        CheckCase{"BoxBottomOpensShi", "象", "⺈ 日 豕", "0-1 2-3,4* 4*,5-10", "qjeu", 11, true, "merged\t日 4"},
        CheckCase{"RiOneStrokeShortWithoutTheException", "象", "⺈ 日 豕", "0-1 2-3,4* 4*,5-10", "qjeu", 11, false, ""},
        CheckCase{"ExceptionForAStrokeOutsideTheRoot", "象", "⺈ 日 豕", "0-1 2-3,4* 4*,5-10", "qjeu", 11, false, "merged\t日 5"},
        CheckCase{"CodeStillChecked", "象", "⺈ 日 豕", "0-1 2-3,4* 4*,5-10", "qkeu", 11, false, "merged\t日 4"},
        CheckCase{"SharedStrokeNotWhereTheRootsMeet", "象", "⺈ 日 豕", "0-1 2-3,5* 4,5*,6-10", "qjeu", 11, false,
                   "merged\t日 5"},
        CheckCase{"SharedStrokeInOneRootOnly", "明", "日 月", "0-2,3* 4-7", "jeg", 8, false, ""},
        CheckCase{"SharedStrokeInARootCharacter", "王", "王", "0-2,3*", "gggg", 4, false, ""},
        CheckCase{"RuleCodeChecksTheTaughtSplit", "明", "日 月", "0-3 4-7", "jef", 8, true, "rule-code\tjeg"},
        CheckCase{"RuleCodeTheSplitDoesNotGive", "明", "日 月", "0-3 4-7", "jef", 8, false, "rule-code\tjey"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SharedStroke, MarkedInBothGroupsAndListedOnce)
{
    QList<QList<int>> groups;
    QList<int> shared;
    ASSERT_TRUE(parseGroups(QStringLiteral("0-1 2-3,4* 4*,5-6"), &groups, &shared));
    EXPECT_EQ(groups, (QList<QList<int>>{{0, 1}, {2, 3, 4}, {4, 5, 6}}));
    EXPECT_EQ(shared, QList<int>{4});
    // Readers that take no shared strokes refuse the mark instead of dropping it.
    EXPECT_FALSE(parseGroups(QStringLiteral("0-1 2-3,4* 4*,5-6"), &groups));
}

// Which reader takes the text: the root table, the split data, the refused characters or the exceptions.
enum class Reader { Roots, Splits, Rejected, Exceptions };

struct ReadCase {
    Reader reader;
    const char *name;
    const char *text;
    const char *expect;  // part of the first error message; empty when the text is good
};

class DataReaderTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(DataReaderTest, ReportsDamagedLines)
{
    const ReadCase &c = GetParam();
    const QString text = QString::fromUtf8(c.text);
    const QStringList errors = c.reader == Reader::Roots    ? parseRoots(text, QStringLiteral("roots.tsv")).errors
                               : c.reader == Reader::Splits ? parseSplits(text, QStringLiteral("d.tsv")).errors
                               : c.reader == Reader::Rejected ? parseRejected(text, QStringLiteral("r.tsv")).errors
                                                              : parseExceptions(text, QStringLiteral("e.tsv")).errors;
    if (!*c.expect) {
        EXPECT_TRUE(errors.isEmpty());
        return;
    }
    ASSERT_FALSE(errors.isEmpty());
    EXPECT_TRUE(errors[0].contains(QString::fromUtf8(c.expect))) << errors[0].toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Lines, DataReaderTest,
    ::testing::Values(ReadCase{Reader::Roots, "Good", "# c\n王\tg\tkey\t4\thhsh\r\n\n", ""},
                      ReadCase{Reader::Roots, "TooFewColumns", "王\tg\tkey\t4\n", "roots.tsv:1: expected at least 5"},
                      ReadCase{Reader::Roots, "KeyOutOfRange", "# c\n王\tz\tkey\t4\thhsh\n", "roots.tsv:2: key must be"},
                      ReadCase{Reader::Roots, "UnknownKind", "王\tg\troot\t4\thhsh\n", "kind must be"},
                      ReadCase{Reader::Roots, "KindsAndCountDiffer", "王\tg\tkey\t3\thhsh\n", "do not match"},
                      ReadCase{Reader::Roots, "UnknownStrokeKind", "王\tg\tkey\t4\thhxh\n", "do not match"},
                      ReadCase{Reader::Roots, "CodedStrokeOutOfRange", "力\tl\tchar\t2\tzp\t力:0-1\t2,0\n", "coded strokes"},
                      ReadCase{Reader::Roots, "Twice", "王\tg\tkey\t4\thhsh\n王\tg\tkey\t4\thhsh\n",
                               "roots.tsv:2: root 王 appears twice"},
                      ReadCase{Reader::Splits, "Good", "国\t囗 王 丶\t0-1,7 2-5 6\trule\n", ""},
                      ReadCase{Reader::Splits, "MissingColumn", "# x\n国\t囗 王 丶\t0,1,7 2-5 6\n", "d.tsv:2: expected 4"},
                      ReadCase{Reader::Splits, "BackwardRun", "国\t囗 王 丶\t0,1,7 5-2 6\trule\n", "malformed"},
                      ReadCase{Reader::Splits, "NotANumber", "国\t囗 王 丶\t0,1,x 2-5 6\trule\n", "malformed"},
                      ReadCase{Reader::Splits, "RootsAndGroupsDiffer", "国\t囗 王\t0,1,7 2-5 6\trule\n", "2 roots but 3"},
                      ReadCase{Reader::Splits, "Twice", "王\t王\t0-3\trule\n王\t王\t0-3\trule\n", "split twice"},
                      ReadCase{Reader::Splits, "SharedStroke", "象\t⺈ 日 豕\t0-1 2-3,4* 4*,5-10\tchecked\n", ""},
                      ReadCase{Reader::Splits, "SharedMarkOnOneSideOnly", "象\t⺈ 日 豕\t0-1 2-3,4 4*,5-10\tchecked\n",
                               "malformed"},
                      ReadCase{Reader::Splits, "SharedMarkOnARun", "象\t⺈ 日 豕\t0-1 2-4* 4-10*\tchecked\n", "malformed"},
                      ReadCase{Reader::Rejected, "Good", "# c\n象\tshares a stroke\r\n", ""},
                      ReadCase{Reader::Rejected, "NoReason", "象\t\n", "r.tsv:1: expected a character and the reason"},
                      ReadCase{Reader::Exceptions, "Good", "# c\n象\tmerged\t日 4\tone stroke\n蔻\trule-code\tapfc\twhy\n", ""},
                      ReadCase{Reader::Exceptions, "NoReason", "象\tmerged\t日 4\t \n", "e.tsv:1: expected a character"},
                      ReadCase{Reader::Exceptions, "UnknownKind", "象\tpass\t日 4\twhy\n", "is not an exception"},
                      ReadCase{Reader::Exceptions, "MergedWithoutStroke", "象\tmerged\t日\twhy\n", "is not an exception"},
                      ReadCase{Reader::Exceptions, "RuleCodeNotLetters", "蔻\trule-code\tapf1\twhy\n", "is not an exception"},
                      ReadCase{Reader::Exceptions, "Twice", "象\tmerged\t日 4\ta\n象\trule-code\tqjeu\tb\n",
                               "e.tsv:2: 象 has two exceptions"}),
    [](const auto &info) {
        const Reader r = info.param.reader;
        return std::string(r == Reader::Roots      ? "Roots"
                           : r == Reader::Splits   ? "Splits"
                           : r == Reader::Rejected ? "Rejected"
                                                   : "Exceptions")
               + info.param.name;
    });

TEST(SplitReaders, MissingFilesAreReportedNotFatal)
{
    EXPECT_FALSE(loadRoots(QStringLiteral("/nonexistent/roots.tsv")).ok());
    EXPECT_FALSE(loadSplits(QStringLiteral("/nonexistent/d.tsv")).ok());
    EXPECT_FALSE(loadRimeCodes(QStringLiteral("/nonexistent/w.yaml")).ok());
}

TEST(RimeCodes, TakesTheLongestCodeAndSkipsPlaceholdersAndWords)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("w.dict.yaml"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("name: wubi86\n---\n...\n"
            "工\ta\t100\n工\taaaa\t90\n工\taaa\t80\n"
            "艹\taghh\t1\n艹\tzzpp\t1\n"
            "工人\taawu\t5\n"
            "# comment\n");
    f.close();
    const auto codes = loadRimeCodes(path);
    ASSERT_TRUE(codes.ok());
    EXPECT_EQ(codes.value.value(QStringLiteral("工")), QStringLiteral("aaaa"));
    EXPECT_EQ(codes.value.value(QStringLiteral("艹")), QStringLiteral("aghh"));
    EXPECT_FALSE(codes.value.contains(QStringLiteral("工人")));
}

TEST(Gb2312, ListsTheLevelOneAndTwoCharacters)
{
    const QStringList chars = gb2312Characters();
    ASSERT_EQ(chars.size(), 6763);
    EXPECT_EQ(chars.first(), QStringLiteral("啊"));
    EXPECT_EQ(chars.last(), QStringLiteral("齄"));
}

} // namespace
