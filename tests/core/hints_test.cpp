/*
 * Tests for what the hint area shows. The HintArea fixture writes a dictionary whose codes have
 * three, four and five letters and one with a digit. It restarts the tutor so the dictionary is
 * open, then writes a placeholder picture file for five of the characters. Each test opens a
 * one-line text with start, presses F1 to F4 and types. It then reads the MainWindowModel:
 * pictures, code rows flattened by row(), and key markers listed by markers(). The tests also
 * cover the look-ahead, the large-character fallbacks when a picture or the dictionary is missing,
 * and the separate character lookup window.
 */
#include "engine/wubi/character_lookup.h"

#include "tests/common/dictionary_fixture.h"
#include "tests/common/tutor_fixture.h"

namespace orvane::test {
namespace {

class HintArea : public TutorTest {
protected:
    // The dictionary is written first and the tutor restarted so that it opens it. The pictures
    // are written afterwards, and tests may delete one to make it missing.
    HintArea()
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
        restart();   // the tutor opens the dictionary as it starts
        // Without this, every look-up below would fall back as if no dictionary were there, and
        // the tests would pass for the wrong reason.
        EXPECT_TRUE(tutor().wubi().dictionary().isOpen());
        // Only these five get pictures: A has none, and tests that need a missing picture remove
        // one of these files.
        for (const char *c : {"中", "国", "人", "长", "数"})
            writeBytes(picture(QString::fromUtf8(c)), "GIF89a");   // the fake loader only asks for the file
    }
    // Maps a character to the file the window is expected to show. picture("中") is
    // path("拆字图/中.gif"), and the tests compare the model's picture path with it.
    QString picture(const QString &c) const { return path(QStringLiteral("拆字图/") + c + QStringLiteral(".gif")); }
    // Each call rewrites h.txt with the given line and opens it. It then clears the message list,
    // so a test counts only the notices its own presses and typing cause.
    void start(const QString &line)
    {
        writeText(practice(QStringLiteral("h.txt")), crlf({line}));
        open(practice(QStringLiteral("h.txt")));
        messages.shown.clear();
    }
    // Flattens a row of four labels to a string, with "_" for an empty caption. 中's three-letter
    // code reads "KHK_" and an empty row reads "____".
    QString row(const std::array<LabelModel, 4> &r) const
    {
        QString s;
        for (const LabelModel &l : r)
            s += l.caption.isEmpty() ? QStringLiteral("_") : l.caption;
        return s;
    }
    QString markers()
    {
        QString s;
        // Only a to y are examined, in alphabetical order, each once. So 长's code TAYIZ gives
        // "aity" and the word code KHLG gives "ghkl".
        for (char c = 'a'; c <= 'y'; ++c)
            if (tutor().model().keyMarker(c).visible)
                s += QLatin1Char(c);
        return s;
    }
    // Short name for the tutor's model; it returns a reference, so each call reads the current
    // state.
    const MainWindowModel &m() { return tutor().model(); }
};

// With the pictures after every change, the window readies the pictures of the character after the
// next once a frame is shown: the look-ahead finds what the next keystroke shows, and changes nothing shown.
TEST_F(HintArea, TheCharacterAfterTheNextIsLookedUpAhead)
{
    // 人 is next, then 中 and 国, which form a word, then the last 人.
    start(QStringLiteral("人中国人"));
    // F1 shows only the next character once, so there is nothing after it to look up.
    press(Key::F1);
    EXPECT_FALSE(tutor().hintsAfterNext()) << "F1 shows the next character once: nothing comes after";
    // The second F1 turns the pictures off; F2 then keeps them on, and F4 adds the codes, so the
    // look-ahead has something to find.
    press(Key::F1);
    press(Key::F2);
    press(Key::F4);
    // Computed now, before typing, and kept to compare with what the window shows after the next
    // keystroke.
    const std::optional<HintView> ahead = tutor().hintsAfterNext();
    ASSERT_TRUE(ahead);
    EXPECT_EQ(m().characterPicture.picture, picture(QStringLiteral("人"))) << "what is shown stays";
    EXPECT_EQ(row(m().characterCode), QStringLiteral("WWWW"));
    // Typing 人 makes 中 the next character. The frame shown then must be the one the look-ahead
    // found, with 国 as the second picture of the word.
    type(QStringLiteral("人"));
    EXPECT_EQ(ahead->firstPicture, m().characterPicture.picture);
    EXPECT_EQ(ahead->secondPicture, m().secondCharacterPicture.picture);
    EXPECT_EQ(ahead->secondPicture, picture(QStringLiteral("国"))) << "中国 is a word";
    type(QStringLiteral("中国"));
    // After 中国, only the last 人 is left, so there is no character after the next.
    EXPECT_FALSE(tutor().hintsAfterNext()) << "the line's last character comes next";
}

TEST_F(HintArea, SingleCharacterWithItsCode)
{
    // The pair 长人 has no entry in the table, so the single-character view is used.
    start(QStringLiteral("长人"));   // 长人 is no word
    press(Key::F2);
    press(Key::F4);
    EXPECT_EQ(m().characterPicture.picture, picture(QStringLiteral("长")));
    // The first-character picture belongs to the word view and stays hidden here.
    EXPECT_FALSE(m().firstCharacterPicture.visible);
    // The row has four labels, so the fifth letter of TAYIZ is not shown.
    EXPECT_EQ(row(m().characterCode), QStringLiteral("TAYI"));
    EXPECT_EQ(row(m().wordCode), QStringLiteral("____"));
    EXPECT_EQ(markers(), QStringLiteral("aity")) << "all five letters mark their keys";
    EXPECT_TRUE(m().characterCode[0].visible);
    // The large character is the fallback for a missing picture and stays hidden while 长's picture
    // exists.
    EXPECT_FALSE(m().largeCharacter.visible);

    type(QStringLiteral("长"));   // the hints follow the typing
    EXPECT_EQ(m().characterPicture.picture, picture(QStringLiteral("人")));
    EXPECT_EQ(row(m().characterCode), QStringLiteral("WWWW"));
    // The markers now follow 人's code, WWWW, and show one w.
    EXPECT_EQ(markers(), QStringLiteral("w"));
}

TEST_F(HintArea, AWordAheadShowsBothPicturesAndTheWordCode)
{
    // 中国 is a word in the table, so the word view comes up with both pictures.
    start(QStringLiteral("中国人"));
    press(Key::F2);
    press(Key::F3);
    EXPECT_EQ(m().characterPicture.picture, picture(QStringLiteral("中")));
    EXPECT_EQ(m().firstCharacterPicture.picture, picture(QStringLiteral("中")));
    EXPECT_EQ(m().secondCharacterPicture.picture, picture(QStringLiteral("国")));
    EXPECT_TRUE(m().wordPanel.visible && m().secondCharacterPicture.visible && m().firstCharacterPicture.visible);
    EXPECT_EQ(row(m().wordCode), QStringLiteral("KHLG"));
    // The first-character row holds 中's own three-letter code, while the word code is the four
    // letters of 中国.
    EXPECT_EQ(row(m().firstCharacterCode), QStringLiteral("KHK_")) << "the first character's own code, three letters";
    // In the word view the single-character row stays empty.
    EXPECT_EQ(row(m().characterCode), QStringLiteral("____"));
    // The markers follow the word code KHLG, not 中's own KHK.
    EXPECT_EQ(markers(), QStringLiteral("ghkl"));

    // Three F3 presses turn the codes off, on and off again, ending as F2 alone.
    press(Key::F3);   // codes off: the word view stays, rows keep their letters
    press(Key::F3);
    press(Key::F3);
    // 国 is next and 国人 is in the table with the three-letter code lgw, so the second picture
    // becomes 人's.
    type(QStringLiteral("中"));   // 国人 is a word with a three-letter code
    EXPECT_EQ(m().secondCharacterPicture.picture, picture(QStringLiteral("人")));
    EXPECT_TRUE(m().wordPanel.visible);
}

TEST_F(HintArea, WordViewWithoutCodesKeepsTheRows)
{
    // 人 and 长 are typed before the word 中国 comes up.
    start(QStringLiteral("人长中国"));
    press(Key::F2);
    // F4 shows 人's code first, then the second F4 turns the codes off, back to kF2.
    press(Key::F4);
    EXPECT_EQ(row(m().characterCode), QStringLiteral("WWWW"));
    press(Key::F4);   // codes off
    type(QStringLiteral("人"));
    type(QStringLiteral("长"));
    // The word view now shows 国 as the second picture.
    EXPECT_EQ(m().secondCharacterPicture.picture, picture(QStringLiteral("国")));
    EXPECT_TRUE(m().firstCharacterPicture.visible);
    // The row still holds WWWW from before: with codes off, the rows keep whatever they last held.
    EXPECT_EQ(row(m().characterCode), QStringLiteral("WWWW")) << "no code look-up touched the rows";
}

TEST_F(HintArea, EndOfTheLine)
{
    // The last character of a shorter line: the word look-up finds the character alone.
    start(QStringLiteral("人国"));
    press(Key::F2);
    press(Key::F4);
    type(QStringLiteral("人"));
    // 国's own code comes back in the character row after the failed word look-up emptied it.
    EXPECT_EQ(row(m().characterCode), QStringLiteral("LGYI")) << "cleared by the word look-up, shown again";
    EXPECT_EQ(row(m().wordCode), QStringLiteral("____"));
    // The markers are the letters of LGYI in alphabetical order.
    EXPECT_EQ(markers(), QStringLiteral("gily"));

    // All typed: no character, so the rows clear and an empty white area shows.
    type(QStringLiteral("国"));
    EXPECT_EQ(row(m().characterCode), QStringLiteral("____"));
    EXPECT_TRUE(m().largeCharacter.visible);
    // The large character shows an empty caption, giving the white area.
    EXPECT_EQ(m().largeCharacter.caption, QString());
    // The character picture is set to the same value as the word panel's picture.
    EXPECT_EQ(m().characterPicture.picture, m().wordPanel.picture);
}

// No HintArea here: the TutorFixture has no CiKu.db, so each look-up fails.
TEST(HintPlaces, Position24LooksUpNoWord)
{
    // Without a dictionary every look-up fails and says so: at the last place of a full line the
    // picture shows without one, a place earlier the word look-up fails.
    const QString line = QString(22, QChar(u'人')) + QStringLiteral("国中");
    struct Case { const char *name; int typed; bool lookedUp; };
    const std::vector<Case> cases = {
        {.name = "place 24", .typed = 23, .lookedUp = false},
        {.name = "place 23", .typed = 22, .lookedUp = true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TutorFixture f;
        writeBytes(f.path(QStringLiteral("拆字图/中.gif")), "GIF89a");
        writeText(f.practice(QStringLiteral("h.txt")), crlf({line}));
        f.open(f.practice(QStringLiteral("h.txt")));
        // Sets the input box directly to the first typed characters, 23 or 22, so the next
        // character is 中 or 国.
        f.tutor().inputChanged(line.left(c.typed));
        // F1 shows the next character.
        f.press(Key::F1);
        const MainWindowModel &m = f.tutor().model();
        // At place 23 the failed look-up produces one notice. At place 24 there is no notice, and
        // 中's picture, written above, is shown.
        EXPECT_EQ(f.messages.shown.size(), c.lookedUp ? 1u : 0u);
        EXPECT_EQ(m.largeCharacter.visible, c.lookedUp);
        if (c.lookedUp) {
            // 国 has no picture file, so the fallback large character shows it.
            EXPECT_EQ(m.largeCharacter.caption, QStringLiteral("国"));
        } else {
            EXPECT_EQ(m.characterPicture.picture, f.path(QStringLiteral("拆字图/中.gif")));
        }
    }
}

TEST_F(HintArea, MissingPicturesFallBackToTheCharacterInKai)
{
    // 国 loses its picture before the text opens.
    QFile::remove(picture(QStringLiteral("国")));
    start(QStringLiteral("人中国"));
    press(Key::F2);
    // Visibility of the word panel and first-character picture before the word comes up, to show
    // the fallback leaves both as they were.
    const bool ciBefore = m().wordPanel.visible, zi = m().firstCharacterPicture.visible;
    // After 人, the word 中国 is next, and its second picture is missing.
    type(QStringLiteral("人"));   // 中国: the second picture is missing
    EXPECT_TRUE(m().largeCharacter.visible);
    EXPECT_EQ(m().largeCharacter.caption, QStringLiteral("国"));
    // The character and first-character pictures are set to the word panel's picture while the
    // large 国 is shown.
    EXPECT_EQ(m().characterPicture.picture, m().wordPanel.picture);
    EXPECT_EQ(m().firstCharacterPicture.picture, m().wordPanel.picture);
    EXPECT_EQ(m().wordPanel.visible, ciBefore) << "visibility stays as it was";
    EXPECT_EQ(m().firstCharacterPicture.visible, zi);

    // 国 alone is now next, still without a picture, so the large caption stays 国.
    type(QStringLiteral("中"));   // the next hint hides the fallback again
    EXPECT_EQ(m().largeCharacter.caption, QStringLiteral("国"));
    // A new text whose first character is "/", which has no picture file.
    start(QStringLiteral("/人"));
    press(Key::F1);
    EXPECT_TRUE(m().largeCharacter.visible) << "a path separator never names a picture";
    EXPECT_EQ(m().largeCharacter.caption, QStringLiteral("/"));
}

TEST_F(HintArea, ACharacterKnownOnlyLoosely)
{
    // "a" is next after 长, and the table only holds "A", so it matches loosely.
    start(QStringLiteral("长a"));
    press(Key::F2);
    press(Key::F4);
    type(QStringLiteral("长"));
    // Exactly one notice, for "a", after typing 长.
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("数据库中没有a字"));
    // This notice has no icon, unlike the lookup window's notice for the same character below.
    EXPECT_EQ(messages.shown[0].icon, MsgIcon::None);
    // The row still shows 长's code, held from before typing.
    EXPECT_EQ(row(m().characterCode), QStringLiteral("TAYI")) << "the code held before is shown";
}

TEST_F(HintArea, ADigitInACodeMarksNothing)
{
    // 数's code ov9t contains a digit.
    start(QStringLiteral("数"));
    press(Key::F1);
    press(Key::F3);
    // The digit is shown in its place in the row.
    EXPECT_EQ(row(m().characterCode), QStringLiteral("OV9T"));
    // Only the three letters are marked, in alphabetical order.
    EXPECT_EQ(markers(), QStringLiteral("otv"));
}

TEST_F(HintArea, WithoutADictionaryTheHintsFallBackAndSaySoOnce)
{
    // The tutor is closed first so the file it has open can be deleted.
    closeTutor();   // its dictionary open, Windows would not remove the file
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("CiKu.db"))));
    // Opening the text after the dictionary is gone; the hints must fall back to large characters.
    start(QStringLiteral("中国人"));
    press(Key::F2);
    press(Key::F4);
    EXPECT_TRUE(m().largeCharacter.visible);
    // The large character is 中, the one due next.
    EXPECT_EQ(m().largeCharacter.caption, QStringLiteral("中")) << "the character to type, not an earlier one";
    type(QStringLiteral("中"));
    EXPECT_EQ(m().largeCharacter.caption, QStringLiteral("国"));
    // Two look-ups failed, but the missing dictionary is reported only once.
    EXPECT_EQ(messages.shown.size(), 1u);
}

TEST_F(HintArea, LookupWindowShowsTheLastCharacterTyped)
{
    // A lookup window taken from the tutor, with a model of its own.
    CharacterLookup f = tutor().characterLookup();
    EXPECT_EQ(f.model().codeLetters[0], QStringLiteral("R"));
    // textChanged returns a notice only when there is something to say; a known character gives
    // none.
    EXPECT_FALSE(f.textChanged(QStringLiteral("中")));
    // Only the last character of the text is looked up, so "中国" shows 国's code LGYI and picture.
    f.textChanged(QStringLiteral("中国"));
    EXPECT_EQ(f.model().codeLetters, (std::array<QString, 4>{"L", "G", "Y", "I"}));
    EXPECT_EQ(f.model().picture, picture(QStringLiteral("国")));
    // An empty text and a text ending in an unknown letter both leave the model as it was.
    f.textChanged(QString());
    f.textChanged(QStringLiteral("中国x"));
    EXPECT_EQ(f.model().picture, picture(QStringLiteral("国"))) << "empty text and unknown letters change nothing";

    // 中's picture is deleted, so its code still shows but the picture gives way to the not-found
    // label.
    QFile::remove(picture(QStringLiteral("中")));
    f.textChanged(QStringLiteral("中"));
    EXPECT_EQ(f.model().codeLetters, (std::array<QString, 4>{"K", "H", "K", ""}));
    EXPECT_FALSE(f.model().pictureVisible);
    EXPECT_TRUE(f.model().notFoundVisible);
    // 人 has a picture, so the picture comes back and the not-found label goes.
    f.textChanged(QStringLiteral("人"));
    EXPECT_TRUE(f.model().pictureVisible);
    EXPECT_FALSE(f.model().notFoundVisible);

    // "a" has only a loose match. The notice comes back from textChanged rather than through the
    // main window, with an exclamation icon and a quoted character.
    const std::optional<Notice> notice = f.textChanged(QStringLiteral("a"));
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->text, QStringLiteral("数据库中没有 “a” 字"));
    EXPECT_EQ(notice->icon, MsgIcon::Exclamation);
    EXPECT_TRUE(messages.shown.empty()) << "the lookup window says it, not the main window";
    // The code row still shows 人's code: the notice for "a" changes no letter.
    EXPECT_EQ(f.model().codeLetters[0], QStringLiteral("W"));
}

} // namespace
} // namespace orvane::test
