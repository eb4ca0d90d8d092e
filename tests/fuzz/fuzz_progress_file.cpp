// Any bytes as a progress file (the first byte says how many of the rest, up to 8, form it; the
// remainder is the practice text): opening the text resumes at the saved line when the text has
// it and at line 1 otherwise, turns only a 0 into 1, and no write ever touches the bytes after the
// first four. With the first byte's top
// bit set the text lies outside 练习文件 and the learner agrees to convert it: the converted copy
// holds lines of at most 24 characters and practice starts again at line 1.
#include <QDir>

#include "engine/files/readable_file.h"
#include "engine/text/field_reader.h"
#include "engine/text/text_codec.h"
#include "engine/tutor/tutor.h"
#include "tests/fuzz/fuzz_support.h"

using namespace orvane;

namespace {

class Answers : public MessageBoxes {
public:
    MsgResult show(const QString &, MsgIcon, MsgButtons) override { return convert ? MsgResult::Ok : MsgResult::Cancel; }
    bool convert = false;
};
class Dialogs : public FileDialogs {
public:
    QString showOpen(const FileDialogSettings &) override { return next; }
    QString showSave(const FileDialogSettings &) override { return QString(); }
    QString next;
};
class Silence : public SoundPlayer {
public:
    void play(const QString &) override {}
};
class Clock : public DayClock {
public:
    float secondsSinceMidnight() override { return 36000.0f; }
    QDateTime currentDateTime() override { return QDateTime(QDate(2026, 3, 2), QTime(10, 0)); }
};
class NoPictures : public PictureLoader {
public:
    bool load(const QString &) override { return false; }
};

qint32 le32(const QByteArray &b)
{
    quint32 v = 0;
    for (int i = 0; i < 4 && i < b.size(); ++i)
        v |= quint32(quint8(b[i])) << (8 * i);
    return qint32(v);
}

// The number of lines (fields) of a text, counted apart from the tutor.
qint64 countLines(const QString &path)
{
    FieldReader reader;
    FUZZ_CHECK(reader.open(openReadable(path).device));
    qint64 lines = 0;
    while (!reader.atEnd()) {
        QString skipped;
        FUZZ_CHECK(reader.readField(&skipped, 0) >= 0);
        ++lines;
    }
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const qsizetype saved = std::min<qsizetype>(data[0] % 9, qsizetype(size) - 1);
    const QByteArray progress(reinterpret_cast<const char *>(data + 1), saved);
    const QByteArray text(reinterpret_cast<const char *>(data + 1 + saved), qsizetype(size) - 1 - saved);

    const QString folder = fuzz::scratch().path();
    QDir(folder).mkpath(QStringLiteral("练习文件"));
    QDir(folder).mkpath(QStringLiteral("练习进度"));
    QDir(folder).mkpath(QStringLiteral("别处"));
    const bool convert = data[0] & 0x80;
    const QString converted = folder + QStringLiteral("/练习文件/课文.txt");
    const QString practice = convert ? folder + QStringLiteral("/别处/课文.txt") : converted;
    const QString sav = folder + QStringLiteral("/练习进度/课文.SAV");
    QFile::remove(converted);
    fuzz::writeFile(practice, text);
    fuzz::writeFile(sav, progress);

    Answers messages;
    messages.convert = convert;
    Dialogs dialogs;
    Silence sounds;
    Clock clock;
    NoPictures pictures;
    Tutor tutor(folder, Platform{messages, dialogs, sounds, clock, pictures});
    dialogs.next = practice;
    tutor.openLocalText();
    const Exercise &exercise = tutor.exercise();

    const bool wasConverted = convert && exercise.textPath() == converted;
    const qint32 stored = wasConverted ? 0 : le32(progress);
    QByteArray expected = progress;
    if (stored == 0) {
        expected.resize(std::max<qsizetype>(4, expected.size()), '\0');
        expected.replace(0, 4, QByteArray("\x01\0\0\0", 4));
    }
    const QByteArray after = fuzz::readFile(sav);
    FUZZ_CHECK(after == expected);
    FUZZ_CHECK(exercise.remembersProgress());
    if (wasConverted) {
        FUZZ_CHECK(exercise.lineNumber() == 1);
        FUZZ_CHECK(fuzz::readFile(practice) == text);   // the source is never written
        if (detectTextEncoding(fuzz::readFile(converted)).encoding == TextEncoding::Gb18030) {
            FieldReader reader;
            FUZZ_CHECK(reader.open(openReadable(converted).device));
            QString line;
            while (!reader.atEnd())
                FUZZ_CHECK(reader.readField(&line) >= 0 && line.size() <= kLineLength);
        }
    } else {
        // The saved line when the text reaches it; the first line when the number is not a line
        // of the text (below 1, or past its end, which starts it again).
        const qint32 resume = stored == 0 ? 1 : stored;
        FUZZ_CHECK(exercise.lineNumber() == (resume > 1 && countLines(practice) >= resume ? resume : 1));
    }
    FUZZ_CHECK(exercise.line().size() <= kLineLength);

    // A finished line (typing a full one finishes it by itself) writes the next line's number into
    // the first four bytes only.
    const qint32 before = exercise.lineNumber();
    tutor.inputChanged(exercise.line());
    tutor.keyPress(Key::Enter, true);
    const QByteArray written = fuzz::readFile(sav);
    FUZZ_CHECK(written.size() == std::max<qsizetype>(4, after.size()));
    FUZZ_CHECK(written.mid(4) == after.mid(4));
    // Finished lines count up from where practice stood, wrapping to 1 at the end of the text or
    // after a conversion; or nothing was finished.
    FUZZ_CHECK(le32(written) > before || (le32(written) >= 1 && le32(written) <= 2) || written == after);
    return 0;
}
