#pragma once
// The tutor on a fresh temporary program folder, with scripted platform services: the one fixture of
// the engine tests, the bad-input table, the monkey and the window tests.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <deque>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <vector>

#include "engine/files/readable_file.h"
#include "engine/text/field_reader.h"
#include "engine/tutor/tutor.h"

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace orvane::test {

struct ShownMessage {
    QString text;
    MsgIcon icon;
    MsgButtons buttons;
};

class FakeMessages : public MessageBoxes {
public:
    MsgResult show(const QString &text, MsgIcon icon, MsgButtons buttons) override
    {
        shown.push_back({text, icon, buttons});
        if (answers.empty())
            return MsgResult::Ok;
        const MsgResult r = answers.front();
        answers.pop_front();
        return r;
    }
    std::vector<ShownMessage> shown;
    std::deque<MsgResult> answers;   // OK when it runs out
};

class FakeDialogs : public FileDialogs {
public:
    QString showOpen(const FileDialogSettings &s) override { openCalls.push_back(s); return next(opens); }
    QString showSave(const FileDialogSettings &s) override { saveCalls.push_back(s); return next(saves); }
    std::deque<QString> opens, saves;   // cancelled (empty) when they run out
    std::vector<FileDialogSettings> openCalls, saveCalls;

private:
    static QString next(std::deque<QString> &q)
    {
        if (q.empty())
            return QString();
        QString r = q.front();
        q.pop_front();
        return r;
    }
};

class FakeSounds : public SoundPlayer {
public:
    void play(const QString &path) override { played.push_back(QFileInfo(path).fileName()); }
    QStringList played;
};

class FakeClock : public DayClock {
public:
    float secondsSinceMidnight() override { return now; }
    // The day clock's reading on `day`.
    QDateTime currentDateTime() override { return QDateTime(day, QTime::fromMSecsSinceStartOfDay(int(now * 1000.0f))); }
    float now = 36000.0f;
    QDate day{2026, 3, 2};
};

class FakePictures : public PictureLoader {
public:
    bool load(const QString &path) override
    {
        loaded.push_back(path);
        return QFile::exists(path);
    }
    QStringList loaded;
};

// Writes `text` into `path` in the given encoding (the program's own: GB18030).
inline void writeText(const QString &path, const QString &text, const char *encoding = "GB18030")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    if (QByteArrayView(encoding) == "GB18030") {
        f.write(toGb18030(text));
        return;
    }
    QStringEncoder enc(encoding);
    f.write(enc.encode(text));
}

inline void writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

inline QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every field of a file, read as the program reads its texts.
inline QStringList readFields(const QString &file)
{
    FieldReader r;
    EXPECT_TRUE(r.open(openReadable(file).device));
    QStringList fields;
    while (!r.atEnd()) {
        QString f;
        EXPECT_GE(r.readField(&f), 0);
        fields << f;
    }
    return fields;
}

inline QByteArray le32(qint32 v)
{
    QByteArray b(4, 0);
    for (int i = 0; i < 4; ++i)
        b[i] = char((quint32(v) >> (8 * i)) & 0xFF);
    return b;
}

// The resume line a progress file holds: its first four bytes, little-endian; a short file reads as if
// padded with zero bytes.
inline qint32 fromLe32(const QByteArray &bytes)
{
    qint32 v = 0;
    for (int i = 0; i < 4 && i < bytes.size(); ++i)
        v |= qint32(quint8(bytes[i])) << (8 * i);
    return v;
}

// Lines joined by CR LF, each ended by one.
inline QString crlf(const QStringList &lines)
{
    QString s;
    for (const QString &l : lines)
        s += l + QStringLiteral("\r\n");
    return s;
}

// The scripted platform services, as one set.
struct Fakes {
    FakeMessages messages;
    FakeDialogs dialogs;
    FakeSounds sounds;
    FakeClock clock;
    FakePictures pictures;
    Platform platform() { return Platform{messages, dialogs, sounds, clock, pictures}; }
};

// Every regular file of a folder with its content, by its path relative to the folder.
using Files = std::map<QString, QByteArray>;

class TutorFixture : public Fakes {
public:
    TutorFixture()
    {
        // Readable by everyone, so that a test can run as a user without write permission.
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                              | QFileDevice::ReadGroup | QFileDevice::ExeGroup
                                              | QFileDevice::ReadOther | QFileDevice::ExeOther);
        QDir(dir.path()).mkpath(QStringLiteral("练习文件"));
        QDir(dir.path()).mkpath(QStringLiteral("练习进度"));
        // The learner's data folder, apart from the program folder; writable for a test run as nobody.
        QFile::setPermissions(dataDir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                  | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                                  | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
    }

    QString path(const QString &relative) const { return dir.path() + QLatin1Char('/') + relative; }
    QString practice(const QString &name) const { return path(QStringLiteral("练习文件/") + name); }
    QString progress(const QString &base) const { return path(QStringLiteral("练习进度/") + base + QStringLiteral(".SAV")); }
    QString ini() const { return path(QStringLiteral("远程内容.ini")); }
    QString recordFile() const { return dataDir.path() + QStringLiteral("/history.db"); }

    // Started on first use, so that a test can spoil the folder before start-up.
    Tutor &tutor()
    {
        if (!tutor_) {
            tutor_ = std::make_unique<Tutor>(dir.path(), platform(), dataFolder);
            tutor_->windowShown();   // as the main window does once it is on screen
        }
        return *tutor_;
    }
    // Starts the tutor afresh on the same folder, as a second run of the program.
    Tutor &restart()
    {
        tutor_.reset();
        return tutor();
    }
    // Ends the tutor, closing its files; the next call of tutor() makes a new one.
    void closeTutor() { tutor_.reset(); }

    // Opens `file` through the open dialog, as the learner does with F10.
    void open(const QString &file)
    {
        dialogs.opens.push_back(file);
        tutor().keyPress(Key::F10, false);
    }
    void openShared() { tutor().keyPress(Key::F11, false); }
    // A commit from the input method: the box's text grows by `text`.
    void type(const QString &text) { tutor().inputChanged(tutor().model().inputBox.text + text); }
    // Backspace in the box: the key first, then the deletion of the last character.
    void backspace()
    {
        if (!tutor().keyPress(Key::Backspace, true)) {
            QString t = tutor().model().inputBox.text;
            t.chop(1);
            tutor().inputChanged(t);
        }
    }
    void press(Key key) { tutor().keyPress(key, true); }
    const QString &shown() { return tutor().model().practiceLine.caption; }
    QStringList shownMessages() const
    {
        QStringList texts;
        for (const ShownMessage &m : messages.shown)
            texts << m.text;
        return texts;
    }
    qint32 savedProgress(const QString &base) const
    {
        return fromLe32(readBytes(progress(base)));
    }
    Files files() const
    {
        Files all;
        QDirIterator it(dir.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            if (QFileInfo(file).isFile())   // not a FIFO or a device: reading those could block
                all[QDir(dir.path()).relativeFilePath(file)] = readBytes(file);
        }
        return all;
    }

    QTemporaryDir dir;
    QTemporaryDir dataDir;
    QString dataFolder = dataDir.path();   // the learner's record is kept here; none when emptied

private:
    std::unique_ptr<Tutor> tutor_;
};

// A GoogleTest fixture whose tutor has started on the fresh folder.
class TutorTest : public ::testing::Test, protected TutorFixture {
protected:
    TutorTest() { tutor(); }
};

} // namespace orvane::test
