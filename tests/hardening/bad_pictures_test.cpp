// Broken picture and sound files through the Qt picture loader and sound player: a picture that does not
// decode makes the hint fall back to the character, a sound that cannot play stays silent, and nothing
// blocks or crashes.
#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/common/dictionary_fixture.h"
#include "tests/common/tutor_fixture.h"
#include "tests/hardening/hang_guard.h"
#include "ui/qt_platform.h"

namespace orvane::test {
namespace {

// The smallest GIF: one white pixel.
const QByteArray kGif("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00"
                      "!\xf9\x04\x01\x00\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02" "D\x01\x00;",
                      43);

// A GIF that claims 65535 × 65535 pixels (16 GB decoded) and holds almost nothing.
QByteArray hugeGif()
{
    QByteArray b("GIF89a\xff\xff\xff\xff\x80\x00\x00\xff\xff\xff\x00\x00\x00"
                 ",\x00\x00\x00\x00\xff\xff\xff\xff\x00\x02\x02" "D\x01\x00;",
                 35);
    return b;
}

QByteArray png()
{
    QImage image(30, 12, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

struct PictureCase {
    const char *name;
    std::function<void(const QString &path)> make;
    bool loads;
};

std::vector<PictureCase> pictureCases()
{
    return {
        {.name = "a GIF", .make = [](const QString &p) { writeBytes(p, kGif); }, .loads = true},
        {.name = "a PNG named .gif", .make = [](const QString &p) { writeBytes(p, png()); }, .loads = true},
        {.name = "missing", .make = [](const QString &) {}, .loads = false},
        {.name = "empty", .make = [](const QString &p) { writeBytes(p, QByteArray()); }, .loads = false},
        {.name = "garbage", .make = [](const QString &p) { writeBytes(p, QByteArray(3000, '\x5A')); }, .loads = false},
        {.name = "a GIF header and nothing more", .make = [](const QString &p) { writeBytes(p, kGif.left(13)); }, .loads = false},
        {.name = "a GIF claiming 65535 x 65535 pixels", .make = [](const QString &p) { writeBytes(p, hugeGif()); }, .loads = false},
        {.name = "a folder", .make = [](const QString &p) { QDir().mkpath(p); }, .loads = false},
        {.name = "a FIFO",
         .make = [](const QString &p) {
             QDir().mkpath(QFileInfo(p).absolutePath());
             ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0644), 0);
         },
         .loads = false},
    };
}

TEST(BadPictures, TheLoaderSaysWhetherAPictureDecodes)
{
    for (const PictureCase &c : pictureCases()) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("中.gif"));
        c.make(file);
        QtPictureLoader loader;
        HangGuard guard(20);
        QElapsedTimer timer;
        timer.start();
        EXPECT_EQ(loader.load(file), c.loads);
        EXPECT_LT(timer.elapsed(), 5000);
        EXPECT_EQ(loader.image(file).isNull(), !c.loads);
    }
}

// The same pictures as the hint of the next character: shown when they decode, else the character in Kai.
TEST(BadPictures, TheHintFallsBackToTheCharacter)
{
    for (const PictureCase &c : pictureCases()) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        writeTable(dir.filePath(QStringLiteral("CiKu.db")), {{QStringLiteral("中"), QStringLiteral("khk")}});
        const QString picture = dir.filePath(QStringLiteral("拆字图/中.gif"));
        c.make(picture);
        writeText(dir.filePath(QStringLiteral("练习文件/h.txt")), crlf({QStringLiteral("中")}));
        Fakes fakes;
        QtPictureLoader loader;
        Tutor tutor(dir.path(), Platform{fakes.messages, fakes.dialogs, fakes.sounds, fakes.clock, loader});
        fakes.dialogs.opens.push_back(dir.filePath(QStringLiteral("练习文件/h.txt")));
        tutor.keyPress(Key::F10, false);
        HangGuard guard(20);
        tutor.keyPress(Key::F1, true);
        const MainWindowModel &m = tutor.model();
        EXPECT_TRUE(fakes.messages.shown.empty());
        EXPECT_EQ(m.largeCharacter.visible, !c.loads);
        if (c.loads) {
            EXPECT_EQ(m.characterPicture.picture, picture);
        } else {
            EXPECT_EQ(m.largeCharacter.caption, QStringLiteral("中"));
            EXPECT_EQ(m.characterPicture.picture, m.wordPanel.picture);
        }
    }
}

// A sound that cannot play is silent: the call returns at once and the program goes on.
TEST(BadSounds, ASoundThatCannotPlayIsSilent)
{
    struct Case { const char *name; std::function<void(const QString &path)> make; };
    const std::vector<Case> cases = {
        {.name = "missing", .make = [](const QString &) {}},
        {.name = "missing folder", .make = [](const QString &p) { QDir(QFileInfo(p).absolutePath()).removeRecursively(); }},
        {.name = "empty", .make = [](const QString &p) { writeBytes(p, QByteArray()); }},
        {.name = "garbage", .make = [](const QString &p) { writeBytes(p, QByteArray(5000, '\x33')); }},
        {.name = "a WAV header claiming 2 GB",
         .make = [](const QString &p) {
             QByteArray b("RIFF\xff\xff\xff\x7fWAVEfmt \x10\x00\x00\x00\x01\x00\x01\x00\x44\xac\x00\x00\x88\x58\x01\x00"
                          "\x02\x00\x10\x00" "data\xff\xff\xff\x7f", 44);
             writeBytes(p, b + QByteArray(100, '\0'));
         }},
        {.name = "a folder", .make = [](const QString &p) { QDir().mkpath(p); }},
        {.name = "a FIFO",
         .make = [](const QString &p) {
             QDir().mkpath(QFileInfo(p).absolutePath());
             ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0644), 0);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString sound = dir.filePath(QStringLiteral("声音/打错字.wav"));
        QDir().mkpath(dir.filePath(QStringLiteral("声音")));
        c.make(sound);
        HangGuard guard(20);
        QElapsedTimer timer;
        timer.start();
        {
            QtSoundPlayer player;
            player.play(sound);
            player.play(sound);   // a new sound cuts off the one before
            QElapsedTimer events;
            events.start();
            while (events.elapsed() < 300)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        // The effects hand their samples back to Qt's cache with deleteLater.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_LT(timer.elapsed(), 5000);
        struct stat st;
        if (::stat(QFile::encodeName(sound).constData(), &st) == 0 && S_ISFIFO(st.st_mode)) {
            // A reader left waiting on the FIFO would keep the program from ever ending.
            const int fd = ::open(QFile::encodeName(sound).constData(), O_WRONLY | O_NONBLOCK);
            EXPECT_EQ(fd, -1) << "something waits to read the FIFO";
            if (fd >= 0)
                ::close(fd);   // lets it go
        }
    }
}

} // namespace
} // namespace orvane::test

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
