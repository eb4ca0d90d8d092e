/*
 * openReadable either returns a ReadableFile that tests true and whose device reads the file and
 * cannot write, or one that tests false and carries an error string. The table covers a regular
 * file, a missing one, a folder, an empty path, share paths without a file, and on Unix a FIFO.
 */
#include "engine/files/readable_file.h"

#include <QFile>
#include <QTemporaryDir>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

#include "tests/common/tutor_fixture.h"

namespace orvane::test {
namespace {

TEST(ReadableFile, OpensARegularLocalFileOrSaysWhyNot)
{
    QTemporaryDir dir;
    writeBytes(dir.filePath(QStringLiteral("课文.txt")), "ab");
    // The folder is named with .txt so that only its type, not its name, can cause the rejection.
    QDir(dir.path()).mkdir(QStringLiteral("folder.txt"));
    struct Case {
        const char *name;
        QString path;
        QString error;   // empty: it opens
    };
    std::vector<Case> cases = {
        {"a regular file", dir.filePath(QStringLiteral("课文.txt")), {}},
        {"a missing file", dir.filePath(QStringLiteral("gone.txt")), QStringLiteral("no such file")},
        {"a folder", dir.filePath(QStringLiteral("folder.txt")), QStringLiteral("not a regular file")},
        {"an empty path", QString(), QStringLiteral("no such file")},
        // Share paths that name no file fail before any share is asked.
        {"a UNC path without a file", QStringLiteral("\\\\host\\share"), QStringLiteral("the path names no file on a share")},
        {"an smb:// URL with a user", QStringLiteral("smb://pupil@host/share/a.txt"), QStringLiteral("the path names no file on a share")},
    };
#ifdef Q_OS_UNIX
    // Opening a FIFO for reading would wait for a writer, so it must be turned away by its type
    // before any read.
    ASSERT_EQ(mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe.txt"))).constData(), 0600), 0);
    cases.push_back({"a FIFO, which would block until written", dir.filePath(QStringLiteral("pipe.txt")),
                     QStringLiteral("not a regular file")});
#endif
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ReadableFile opened = openReadable(c.path);
        EXPECT_EQ(opened.error, c.error);
        // The bool conversion must agree with the error text: true exactly when the error is
        // empty.
        EXPECT_EQ(bool(opened), c.error.isEmpty());
        if (opened) {
            EXPECT_TRUE(opened.device->isReadable());
            EXPECT_FALSE(opened.device->isWritable());
            // "ab" is the content written at the start, so the whole file is read through the
            // device.
            EXPECT_EQ(opened.device->readAll(), QByteArray("ab"));
        }
    }
}

} // namespace
} // namespace orvane::test
