#include "wubi/findit_core.h"

#include "tests/common/dictionary_fixture.h"
#include "tests/core/harness.h"

namespace orvane::test {
namespace {

class Hints : public Harness {
protected:
    Hints()
    {
        writeTable(path(QStringLiteral("CiKu.db")), {
            {QStringLiteral("中"), QStringLiteral("khk")},   // three letters
            {QStringLiteral("国"), QStringLiteral("lgyi")},
            {QStringLiteral("人"), QStringLiteral("wwww")},
            {QStringLiteral("长"), QStringLiteral("tayiz")}, // five letters: four shown, five keys marked
            {QStringLiteral("数"), QStringLiteral("ov9t")},  // a digit takes its place and marks nothing
            {QStringLiteral("A"), QStringLiteral("aaaa")},   // "a" matches it only loosely
            {QStringLiteral("中国"), QStringLiteral("KHLG")},
            {QStringLiteral("国人"), QStringLiteral("lgw")},
        });
        EXPECT_TRUE(w.openDictionary());
        for (const char *c : {"中", "国", "人", "长", "数"})
            writeBytes(picture(QString::fromUtf8(c)), "GIF89a");   // the fake loader only asks for the file
    }
    QString picture(const QString &c) const { return path(QStringLiteral("拆字图/") + c + QStringLiteral(".gif")); }
    void start(const QString &line)
    {
        writeText(practice(QStringLiteral("h.txt")), crlf({line}));
        open(practice(QStringLiteral("h.txt")));
        messages.shown.clear();
    }
    QString row(const std::array<LabelModel, 4> &r) const
    {
        QString s;
        for (const LabelModel &l : r)
            s += l.caption.isEmpty() ? QStringLiteral("_") : l.caption;
        return s;
    }
    QString markers() const
    {
        QString s;
        for (char c = 'a'; c <= 'y'; ++c)
            if (w.model().marker(c).visible)
                s += QLatin1Char(c);
        return s;
    }
    const Form1Model &m() const { return w.model(); }
};

TEST_F(Hints, SingleCharacterWithItsCode)
{
    start(QStringLiteral("长人"));   // 长人 is no word
    press(key::F2);
    press(key::F4);
    EXPECT_EQ(m().img_ci1.picture, picture(QStringLiteral("长")));
    EXPECT_FALSE(m().img_zi.visible);
    EXPECT_EQ(row(m().lbbmcizi), QStringLiteral("TAYI"));
    EXPECT_EQ(row(m().lbbmci), QStringLiteral("____"));
    EXPECT_EQ(markers(), QStringLiteral("aity")) << "all five letters mark their keys";
    EXPECT_TRUE(m().lbbmcizi[0].visible);
    EXPECT_FALSE(m().lbshowno.visible);

    type(QStringLiteral("长"));   // the hints follow the typing
    EXPECT_EQ(m().img_ci1.picture, picture(QStringLiteral("人")));
    EXPECT_EQ(row(m().lbbmcizi), QStringLiteral("WWWW"));
    EXPECT_EQ(markers(), QStringLiteral("w"));
}

TEST_F(Hints, AWordAheadShowsBothPicturesAndTheWordCode)
{
    start(QStringLiteral("中国人"));
    press(key::F2);
    press(key::F3);
    EXPECT_EQ(w.Finded, QStringLiteral("中国"));
    EXPECT_EQ(m().img_ci1.picture, picture(QStringLiteral("中")));
    EXPECT_EQ(m().img_zi.picture, picture(QStringLiteral("中")));
    EXPECT_EQ(m().img_ci2.picture, picture(QStringLiteral("国")));
    EXPECT_TRUE(m().img_ci.visible && m().img_ci2.visible && m().img_zi.visible);
    EXPECT_EQ(row(m().lbbmci), QStringLiteral("KHLG"));
    EXPECT_EQ(row(m().lbbmzi), QStringLiteral("KHK_")) << "the first character's own code, three letters";
    EXPECT_EQ(row(m().lbbmcizi), QStringLiteral("____"));
    EXPECT_EQ(markers(), QStringLiteral("ghkl"));

    press(key::F3);   // codes off: the word view stays, rows keep their letters
    press(key::F3);
    press(key::F3);
    type(QStringLiteral("中"));   // 国人 is a word with a three-letter code
    EXPECT_EQ(w.Finded, QStringLiteral("国人"));
    EXPECT_EQ(m().img_ci2.picture, picture(QStringLiteral("人")));
}

TEST_F(Hints, WordViewWithoutCodesKeepsTheRows)
{
    start(QStringLiteral("人长中国"));
    press(key::F2);
    press(key::F4);
    EXPECT_EQ(row(m().lbbmcizi), QStringLiteral("WWWW"));
    press(key::F4);   // codes off
    type(QStringLiteral("人"));
    type(QStringLiteral("长"));
    EXPECT_EQ(w.Finded, QStringLiteral("中国"));
    EXPECT_TRUE(m().img_zi.visible);
    EXPECT_EQ(row(m().lbbmcizi), QStringLiteral("WWWW")) << "no code look-up touched the rows";
}

TEST_F(Hints, EndOfTheLine)
{
    // The last character of a shorter line: the word look-up finds the character alone.
    start(QStringLiteral("人国"));
    press(key::F2);
    press(key::F4);
    type(QStringLiteral("人"));
    EXPECT_EQ(w.Finded, QStringLiteral("国"));
    EXPECT_EQ(row(m().lbbmcizi), QStringLiteral("LGYI")) << "cleared by the word look-up, shown again";
    EXPECT_EQ(row(m().lbbmci), QStringLiteral("____"));
    EXPECT_EQ(markers(), QStringLiteral("gily"));

    // All typed: no character, so the rows clear and an empty white area shows.
    type(QStringLiteral("国"));
    EXPECT_EQ(row(m().lbbmcizi), QStringLiteral("____"));
    EXPECT_TRUE(m().lbshowno.visible);
    EXPECT_EQ(m().lbshowno.caption, QString());
    EXPECT_EQ(m().img_ci1.picture, m().img_ci.picture);
}

TEST_F(Hints, Position24LooksUpNoWord)
{
    const QString line = QString(23, QChar(u'人')) + QStringLiteral("中");
    writeTable(path(QStringLiteral("extra.db")), {});
    start(line);
    w.txtInputChanged(line.left(23));
    press(key::F1);
    EXPECT_EQ(w.Finded, QString());
    EXPECT_EQ(m().img_ci1.picture, picture(QStringLiteral("中")));
}

TEST_F(Hints, MissingPicturesFallBackToTheCharacterInKai)
{
    QFile::remove(picture(QStringLiteral("国")));
    start(QStringLiteral("人中国"));
    press(key::F2);
    const bool ciBefore = m().img_ci.visible, zi = m().img_zi.visible;
    type(QStringLiteral("人"));   // 中国: the second picture is missing
    EXPECT_TRUE(m().lbshowno.visible);
    EXPECT_EQ(m().lbshowno.caption, QStringLiteral("国"));
    EXPECT_EQ(m().lbshowno.fontName, QStringLiteral("楷体_GB2312"));
    EXPECT_EQ(m().img_ci1.picture, m().img_ci.picture);
    EXPECT_EQ(m().img_zi.picture, m().img_ci.picture);
    EXPECT_EQ(m().img_ci.visible, ciBefore) << "visibility stays as it was";
    EXPECT_EQ(m().img_zi.visible, zi);

    type(QStringLiteral("中"));   // the next hint hides the fallback again
    EXPECT_EQ(m().lbshowno.caption, QStringLiteral("国"));
    start(QStringLiteral("/人"));
    press(key::F1);
    EXPECT_TRUE(m().lbshowno.visible) << "a path separator never names a picture";
    EXPECT_EQ(m().lbshowno.caption, QStringLiteral("/"));
}

TEST_F(Hints, ACharacterKnownOnlyLoosely)
{
    start(QStringLiteral("长a"));
    press(key::F2);
    press(key::F4);
    type(QStringLiteral("长"));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("数据库中没有a字"));
    EXPECT_EQ(messages.shown[0].icon, MsgIcon::None);
    EXPECT_EQ(row(m().lbbmcizi), QStringLiteral("TAYI")) << "the code held before is shown";
}

TEST_F(Hints, ADigitInACodeMarksNothing)
{
    start(QStringLiteral("数"));
    press(key::F1);
    press(key::F3);
    EXPECT_EQ(row(m().lbbmcizi), QStringLiteral("OV9T"));
    EXPECT_EQ(markers(), QStringLiteral("otv"));
}

TEST_F(Hints, WithoutADictionaryTheHintsFallBackAndSaySoOnce)
{
    QFile::remove(path(QStringLiteral("CiKu.db")));
    w.openDictionary();
    start(QStringLiteral("中国人"));
    press(key::F2);
    press(key::F4);
    EXPECT_TRUE(m().lbshowno.visible);
    EXPECT_EQ(m().lbshowno.caption, QStringLiteral("中")) << "the character to type, not an earlier one";
    type(QStringLiteral("中"));
    EXPECT_EQ(m().lbshowno.caption, QStringLiteral("国"));
    EXPECT_EQ(messages.shown.size(), 1u);
}

TEST_F(Hints, BigshowIgnoresUnknownNames)
{
    w.BigHelp = QStringLiteral("撇");
    w.Bigshow();
    w.BigHelp = QStringLiteral("捺");
    w.Bigshow();
    EXPECT_TRUE(m().chart(Chart::Pie).visible);
    w.BigHelp.clear();
    w.Bigshow();
    EXPECT_FALSE(m().chart(Chart::Pie).visible);
}

TEST_F(Hints, LookupWindowShowsTheLastCharacterTyped)
{
    FinditCore f(w);
    EXPECT_EQ(f.model().lbbm[0], QStringLiteral("R"));
    f.txtfinditChange(QStringLiteral("中"));
    f.txtfinditChange(QStringLiteral("中国"));
    EXPECT_EQ(f.model().lbbm, (std::array<QString, 4>{"L", "G", "Y", "I"}));
    EXPECT_EQ(f.model().imgfind, picture(QStringLiteral("国")));
    f.txtfinditChange(QString());
    f.txtfinditChange(QStringLiteral("中国x"));
    EXPECT_EQ(f.model().imgfind, picture(QStringLiteral("国"))) << "empty text and unknown letters change nothing";

    QFile::remove(picture(QStringLiteral("中")));
    f.txtfinditChange(QStringLiteral("中"));
    EXPECT_EQ(f.model().lbbm, (std::array<QString, 4>{"K", "H", "K", ""}));
    EXPECT_FALSE(f.model().imgfindVisible);
    EXPECT_TRUE(f.model().lbnotfindVisible);
    f.txtfinditChange(QStringLiteral("人"));
    EXPECT_TRUE(f.model().imgfindVisible);
    EXPECT_FALSE(f.model().lbnotfindVisible);

    f.txtfinditChange(QStringLiteral("a"));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("数据库中没有 “a” 字"));
    EXPECT_EQ(messages.shown[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(f.model().lbbm[0], QStringLiteral("W"));
}

} // namespace
} // namespace orvane::test
