/*
 * Tests the conversion of practice text. PracticeLineBuilder takes fields and turns them into
 * full-width lines of at most 24 characters. convertToPracticeFile writes a converted copy either
 * whole or not at all. The helper convert feeds each field to one builder and gathers every line
 * the builder hands to its callback. It then appends what is still pending, so a test sees the
 * full list of lines, including an empty last line when the text ends exactly on a line boundary.
 * Each table case runs under SCOPED_TRACE so a failure names it.
 */
#include "engine/sources/practice_conversion.h"
#include "engine/text/practice_format.h"

#include "tests/common/tutor_fixture.h"

namespace orvane::test {
namespace {

QStringList convert(const QStringList &fields)
{
    QStringList lines;
    PracticeLineBuilder b([&](const QString &l) { lines << l; });
    for (const QString &f : fields)
        b.feed(f);
    // The pending text must be added after the last feed, because a line that is not yet full
    // never reaches the callback. For "ab" the callback is never called, so without this the
    // result would be an empty list.
    lines << b.pending();
    return lines;
}

TEST(Conversion, WritesHalfWidthCharactersFullWidthAndDropsQuotes)
{
    struct Case { const char *name; QStringList fields; QString out; };
    const std::vector<Case> cases = {
        {.name = "letters, digits and a blank", .fields = {"Ab1 2"}, .out = QStringLiteral("Ａｂ１　２")},
        {.name = "two fields join", .fields = {"a", "b"}, .out = QStringLiteral("ａｂ")},
        {.name = "Chinese punctuation unchanged", .fields = {QStringLiteral("他说：“好！”")}, .out = QStringLiteral("他说：“好！”")},
        {.name = "half-width quotes go", .fields = {QStringLiteral("\"OK\"")}, .out = QStringLiteral("ＯＫ")},
        {.name = "apostrophes go, full-width ones too", .fields = {QStringLiteral("it's＇")}, .out = QStringLiteral("ｉｔｓ")},
        {.name = "tilde and exclamation", .fields = {QStringLiteral("x~y!")}, .out = QStringLiteral("ｘ～ｙ！")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(convert(c.fields), QStringList{c.out});
    }
}

TEST(Conversion, CutsLinesOf24AndKeepsClosingPunctuationOffLineStarts)
{
    // x24 fills exactly one line. Doubling it shows that a line is handed on as soon as it is
    // full: 48 characters give two lines plus an empty pending one.
    const QString x24(24, QChar(u'字'));
    struct Case { const char *name; QStringList fields; QStringList lines; };
    const std::vector<Case> cases = {
        {.name = "48 characters end in an empty line", .fields = {x24 + x24}, .lines = {x24, x24, QString()}},
        {.name = "the rest makes a shorter last line", .fields = {x24 + x24 + QStringLiteral("ab")},
         .lines = {x24, x24, QStringLiteral("ａｂ")}},
        {.name = "marks that would start a line are dropped, not moved", .fields = {x24 + QStringLiteral("。，字")},
         .lines = {x24, QStringLiteral("字")}},
        {.name = "inside a line closing marks stay", .fields = {QStringLiteral("字。字")}, .lines = {QStringLiteral("字。字")}},
        {.name = "an opening quote may start a line", .fields = {QStringLiteral("“字")}, .lines = {QStringLiteral("“字")}},
        {.name = "all dropped: one empty line", .fields = {QStringLiteral("\"'")}, .lines = {QString()}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(convert(c.fields), c.lines);
    }
}

// The whole file: the copy appears only when it is complete, and a failed conversion leaves
// whatever was at the target untouched.
TEST(Conversion, ConvertsAFileOrLeavesTheTargetAlone)
{
    const QByteArray before = "older copy\r\n";
    struct Case {
        const char *name;
        QString source;   // relative to the folder; written from `text` unless empty
        QString text = {};
        QString target;
        ConversionOutcome outcome;
        QByteArray targetAfter = {};   // empty: no file
    };
    // One line that the comma splits into the fields "Ab" and "1". They are joined and widened to
    // "Ａｂ１", so the file conversion reads its source by the field rules.
    const QString line = QStringLiteral("Ab,1");
    const std::vector<Case> cases = {
        {.name = "converted", .source = QStringLiteral("s.txt"), .text = crlf({line}), .target = QStringLiteral("t.txt"),
         .outcome = ConversionOutcome::Converted, .targetAfter = toGb18030(crlf({QStringLiteral("Ａｂ１")}))},
        {.name = "a missing source writes nothing", .source = QStringLiteral("gone.txt"), .target = QStringLiteral("t.txt"),
         .outcome = ConversionOutcome::CannotOpen, .targetAfter = before},
        {.name = "a target in a missing folder", .source = QStringLiteral("s.txt"), .text = crlf({line}),
         .target = QStringLiteral("missing/t.txt"), .outcome = ConversionOutcome::CannotCreate},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString source = dir.filePath(c.source), target = dir.filePath(c.target);
        // A case with empty text leaves the source absent, which is how the "gone.txt" case
        // reaches CannotOpen.
        if (!c.text.isEmpty())
            writeText(source, c.text);
        // The older copy is planted only where the target's folder exists. For "missing/t.txt"
        // nothing is written, and an empty targetAfter means no file is expected.
        if (QFileInfo(target).dir().exists())
            writeBytes(target, before);
        EXPECT_EQ(convertToPracticeFile(source, target), c.outcome);
        EXPECT_EQ(readBytes(target), c.targetAfter);
        QStringList expected;
        if (!c.text.isEmpty())
            expected << source;
        if (!c.targetAfter.isEmpty())
            expected << target;
        QStringList present;
        // The file list must match exactly: the source if it was written and the target if one is
        // expected. A stray temporary file in any subfolder fails the check, and both lists are
        // sorted because the iterator's order is not fixed.
        for (QDirIterator it(dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();)
            present << it.next();
        present.sort();
        expected.sort();
        EXPECT_EQ(present, expected) << "no temporary file is left behind";
    }
}

} // namespace
} // namespace orvane::test
