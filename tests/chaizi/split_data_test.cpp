// The shipped data: every split reproduces its character's full code (rime Wubi 86), the root table
// agrees with the codes of its roots, and a table of known splits stays as a Wubi teacher splits them.
#include "tools/chaizi/chaizi_picture.h"
#include "tools/chaizi/split_data.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace orvane::chaizi;

namespace {

const QString kSource = QStringLiteral(ORVANE_SOURCE_DIR);

class ShippedData : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        roots_ = new Loaded<RootTable>(loadRoots(kSource + QStringLiteral("/data/wubi/roots.tsv")));
        splits_ = new Loaded<QList<Split>>(loadSplits(kSource + QStringLiteral("/data/wubi/decompositions.tsv")));
        codes_ = new Loaded<QHash<QString, QString>>(loadRimeCodes(QStringLiteral(ORVANE_RIME_WUBI)));
        exceptions_ = new Loaded<QHash<QString, SplitException>>(
            loadExceptions(kSource + QStringLiteral("/data/wubi/split_exceptions.tsv")));
    }
    static void TearDownTestSuite()
    {
        delete roots_;
        delete splits_;
        delete codes_;
        delete exceptions_;
    }
    static const SplitException *exceptionFor(const QString &ch)
    {
        const auto it = exceptions_->value.constFind(ch);
        return it == exceptions_->value.constEnd() ? nullptr : &*it;
    }
    static const Split *find(const QString &ch)
    {
        for (const Split &s : splits_->value)
            if (s.character == ch)
                return &s;
        return nullptr;
    }
    static int strokeCount(const QString &ch)
    {
        const StrokeOutlines o = loadStrokeOutlines(QStringLiteral(ORVANE_HANZI_DATA "/") + ch + QStringLiteral(".json"));
        return o.error.isEmpty() ? int(o.strokes.size()) : -1;
    }
    static inline Loaded<RootTable> *roots_ = nullptr;
    static inline Loaded<QList<Split>> *splits_ = nullptr;
    static inline Loaded<QHash<QString, QString>> *codes_ = nullptr;
    static inline Loaded<QHash<QString, SplitException>> *exceptions_ = nullptr;
};

TEST_F(ShippedData, FilesRead)
{
    EXPECT_TRUE(roots_->ok()) << roots_->errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(splits_->ok()) << splits_->errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(codes_->ok()) << codes_->errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(exceptions_->ok()) << exceptions_->errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ShippedData, EveryRootThatIsACharacterHasACodeOnItsKeyAndSpellsIt)
{
    for (const Root &r : roots_->value.roots) {
        if (r.kind == RootKind::Part)
            continue;
        const QString code = codes_->value.value(r.name);
        ASSERT_FALSE(code.isEmpty()) << r.name.toStdString();
        EXPECT_EQ(code[0], r.key) << r.name.toStdString() << " " << code.toStdString();
        const QString why = checkSplit(singleRootSplit(r), roots_->value, code, r.strokes);
        EXPECT_TRUE(why.isEmpty()) << r.name.toStdString() << ": " << why.toStdString();
    }
}

TEST_F(ShippedData, EverySplitReproducesItsFullCode)
{
    ASSERT_FALSE(splits_->value.isEmpty());
    QStringList failures;
    for (const Split &s : splits_->value) {
        const QString why = checkSplit(s, roots_->value, codes_->value.value(s.character), strokeCount(s.character),
                                       exceptionFor(s.character));
        if (!why.isEmpty())
            failures << QStringLiteral("%1 (line %2): %3").arg(s.character).arg(s.line).arg(why);
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.size() << " splits fail:\n"
                                    << failures.mid(0, 30).join(QLatin1Char('\n')).toStdString();
}

// Read from the data alone, as a learner reads the picture: four roots or more give the code by the first
// three and the last, none skipped or read elsewhere.
TEST_F(ShippedData, LongSplitsGiveTheirCodeByTheFirstThreeRootsAndTheLast)
{
    QStringList failures;
    for (const Split &s : splits_->value) {
        if (s.roots.size() < 4 || s.roots[0] == s.character)
            continue;
        const SplitException *e = exceptionFor(s.character);
        const QString code = e && e->kind == ExceptionKind::RuleCode ? e->ruleCode : codes_->value.value(s.character);
        QString got;
        for (qsizetype i : {qsizetype(0), qsizetype(1), qsizetype(2), s.roots.size() - 1}) {
            const Root *r = roots_->value.find(s.roots[i]);
            got += r ? r->key : QLatin1Char('?');
        }
        if (got != code)
            failures << QStringLiteral("%1 %2 gives %3, the code is %4").arg(s.character, s.roots.join(QLatin1Char(' ')), got, code);
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.size() << " splits:\n" << failures.join(QLatin1Char('\n')).toStdString();
}

// An exception is never a silent pass: its split must fail the check without it.
TEST_F(ShippedData, EveryExceptionIsNeededByItsSplit)
{
    ASSERT_FALSE(exceptions_->value.isEmpty());
    for (const SplitException &e : exceptions_->value) {
        const Split *s = find(e.character);
        ASSERT_NE(s, nullptr) << e.character.toStdString() << " has an exception but no split";
        EXPECT_FALSE(checkSplit(*s, roots_->value, codes_->value.value(e.character), strokeCount(e.character)).isEmpty())
            << e.character.toStdString() << " passes without its exception";
    }
}

struct Golden {
    const char *ch;
    const char *roots;
    const char *groups;
};

class GoldenSplit : public ShippedData, public ::testing::WithParamInterface<Golden> {};

TEST_P(GoldenSplit, IsAsTaught)
{
    const QString ch = QString::fromUtf8(GetParam().ch);
    const Split *s = find(ch);
    ASSERT_NE(s, nullptr) << GetParam().ch;
    QList<QList<int>> groups;
    QList<int> shared;
    ASSERT_TRUE(parseGroups(QString::fromUtf8(GetParam().groups), &groups, &shared));
    EXPECT_EQ(s->roots.join(QLatin1Char(' ')), QString::fromUtf8(GetParam().roots)) << GetParam().ch;
    EXPECT_EQ(s->groups, groups) << GetParam().ch;
    EXPECT_EQ(s->sharedStrokes, shared) << GetParam().ch;
}

INSTANTIATE_TEST_SUITE_P(
    Known, GoldenSplit,
    ::testing::Values(Golden{"拆", "扌 斤 丶", "0-2 3-6 7"},
                      Golden{"国", "囗 王 丶", "0,1,7 2-5 6"},
                      Golden{"我", "丿 扌 乙 丶 丿", "0 1-3 4 6 5"},
                      Golden{"是", "日 一 龰", "0-3 4 5-8"},
                      Golden{"出", "凵 山", "0-1 2-4"},
                      Golden{"非", "三 刂 三", "1-3 0,4 5-7"},
                      Golden{"母", "母框 一 两点", "0-1 3 2,4"},
                      Golden{"兆", "兆点 儿", "1,2,4,5 0,3"},
                      Golden{"那", "刀 二 阝", "0,3 1-2 4-5"},
                      Golden{"式", "弋 工", "0,4,5 1-3"},
                      Golden{"戒", "戈 廾", "0,4,5,6 1-3"},
                      Golden{"医", "匚 𠂉 大", "0,6 1-2 3-5"},
                      Golden{"边", "力 辶", "0-1 2-4"},
                      Golden{"想", "木 目 心", "0-3 4-8 9-12"},
                      Golden{"王", "王", "0-3"},
                      Golden{"五", "五 一 丨 一", "0-3 0 1 3"},
                      Golden{"黑", "黑头 土 灬", "0-4 5-7 8-11"},
                      Golden{"尤", "ナ 乙", "0-1 2"},
                      Golden{"龙", "ナ 匕", "0-1 2-3"},
                      Golden{"犹", "犭头 丿 ナ 乙", "0-1 2 3-4 5"},
                      Golden{"就", "高头 小 ナ 乙", "0-4 5-7 8-9 10"},
                      Golden{"余", "人 余底", "0-1 2-6"},
                      Golden{"敖", "龶 勹 攵", "0-3 4-5 6-9"},
                      Golden{"旁", "六 冖 方", "0-3 4-5 6-9"},
                      Golden{"帝", "六 冖 冂 丨", "0-3 4-5 6-7 8"},
                      Golden{"髟", "镸 彡", "0-6 7-9"},
                      Golden{"衰", "亠 口 一 𧘇", "0-1 2,3,5 4 6-9"},
                      Golden{"覆", "覀 彳 𠂉 曰 夂", "0-5 6-8 9-10 11-14 15-17"},
                      Golden{"城", "土 厂 乙 乙 丶 丿", "0-2 3-4 5 6 8 7"},
                      Golden{"丑", "乙 土", "0 1-3"},
                      Golden{"乘", "禾 北左 匕", "0-2,8,9 3-5 6-7"},
                      Golden{"流", "氵 亠 厶 丿 儿", "0-2 3-4 5-6 7 8-9"},
                      Golden{"恭", "廿 八 㣺", "0-3 4-5 6-9"},
                      Golden{"转", "车 二 乙 丶", "0-3 4-5 6 7"},
                      Golden{"增", "土 丷 曾中 日", "0-2 3-4 5-10 11-14"},
                      Golden{"感", "厂 一 口 乙 丿 丶 心", "0-1 2 3-5 6 7 8 9-12"},
                      Golden{"蕉", "艹 亻 隹右 灬", "0-2 3-4 5-10 11-14"},
                      Golden{"跋", "口 龰 ナ 又", "0-2 3-6 7-8 9-10"},
                      Golden{"聋", "ナ 匕 耳", "0-1 2-3 5-10"},
                      Golden{"顿", "一 凵 乙 丆 贝", "0 1-2 3 4-5 6-9"},
                      Golden{"偶", "亻 曰 冂 丨 一 丶", "0-1 2-5 6-7 8 9 10"},
                      Golden{"舞", "⺧ 四竖 一 夕 匚 丨", "0-2 3-6 7 8-10 11-12 13"},
                      Golden{"拽", "扌 日 曳尾", "0-2 3-6 7-8"},
                      Golden{"官", "宀 コ 丨 コ", "0-2 4-5 3 6-7"},
                      Golden{"必", "心 丿", "0-2,4 3"},
                      // the middle roots of long splits, which the code does not name
                      Golden{"共", "廿 八", "0-3 4-5"},
                      Golden{"星", "日 丿 龶", "0-3 4 5-8"},
                      Golden{"诞", "讠 丿 上 廴", "0-1 2 3-5 6-7"},
                      Golden{"葛", "艹 日 勹 人 乙", "0-2 3-6 7-8 9-10 11"},
                      Golden{"撩", "扌 大 丷 曰 小", "0-2 3-5 6-7 8-11 12-14"},
                      Golden{"涨", "氵 弓 丿 七 丶", "0-2 3-5 6 7-8 9"},
                      Golden{"赞", "丿 土 儿 丿 土 儿 贝", "0 1-3 4-5 6 7-9 10-11 12-15"},
                      Golden{"魂", "二 厶 白 儿 厶", "0-1 2-3 4-8 9-10 11-12"},
                      // 革 is 廿 over its F-key lower part (afj); the dot of 瓦 and of 戊 is coded before the stroke written before it
                      Golden{"革", "廿 革底", "0-3 4-8"},
                      Golden{"鞋", "廿 革底 土 土", "0-3 4-8 9-11 12-14"},
                      Golden{"瓦", "一 乙 丶 乙", "0 1 3 2"},
                      Golden{"瓶", "䒑 廾 一 乙 丶 乙", "0-2 3-5 6 7 9 8"},
                      Golden{"戊", "厂 乙 丶 丿", "0-1 2 4 3"},
                      // 垂 is 丿 一 艹 士, its long 丨 the 丨 of 士 (tgaf); 寒 and 塞 have 一 八 under 二 刂 (pfju)
                      Golden{"睡", "目 丿 一 艹 士", "0-4 5 6 8-10 7,11,12"},
                      Golden{"寒", "宀 二 刂 一 八 冫", "0-2 3-4 5-6 7 8-9 10-11"},
                      // 肃 is 彐 小 刂: the long 丨 with the two strokes inside, the outer pair (vijk)
                      Golden{"萧", "艹 彐 小 刂", "0-2 3-5 6,9,10 7-8"},
                      // 叚 is コ 丨 二 コ 又, the F root third as the code of 遐 needs (nhfp)
                      Golden{"遐", "コ 丨 二 コ 又 辶", "0-1 2 3-4 5-6 7-8 9-11"},
                      // 戊-like shapes around a part: 厂 or 匚 first, the dot written last read before the 丿 (dhit, fhat)
                      Golden{"戚", "厂 上 小 乙 丶 丿", "0-1 2-4 5-7 8 10 9"},
                      Golden{"越", "土 龰 匚 乙 丶 丿", "0-2 3-6 7-8 9 11 10"},
                      Golden{"哉", "十 戈 口", "0-1 2,6,7,8 3-5"},
                      // 疑 is 匕 𠂉 大 マ (as in 予) 疋 (xtdh); 鹿 is 广 コ 刂 ヒ 匕 (ynjx)
                      Golden{"疑", "匕 𠂉 大 又 乙 龰", "0-1 2-3 4-6 7-8 9 10-13"},
                      Golden{"鹿", "广 コ 刂 ヒ 匕", "0-2 3,6 4-5 7-8 9-10"},
                      // 象's box is closed by the first 一 of 豕: that stroke belongs to 日 and to 豕 (qjeu, wqje)
                      Golden{"象", "⺈ 日 豕", "0-1 2-3,4* 4*,5-10"},
                      Golden{"像", "亻 ⺈ 日 豕", "0-1 2-3 4-5,6* 6*,7-12"},
                      // 山 around other parts: its middle 丨 is written first, read after what it holds (xxmk, dhdb)
                      Golden{"幽", "幺 幺 山", "1-3 4-6 0,7,8"},
                      Golden{"酆", "三 丨 三 丨 山 一 口 䒑 阝", "1-3 4 5-7 8 0,9,10 11 12-14 15-17 18-19"}),
    [](const auto &info) { return "U" + std::to_string(QString::fromUtf8(info.param.ch).at(0).unicode()); });

} // namespace
