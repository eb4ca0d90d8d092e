// Texts on a Windows share, read from a private smbd on 127.0.0.1 through the tutor as the learner opens
// them: F11 with the path in 远程内容.ini, F10 with the path from the open dialog. Needs root (smbd).
#include <QDirIterator>
#include <QStringEncoder>
#include <functional>

#include "engine/text/text_codec.h"
#include "tests/common/messages.h"
#include "tests/common/tutor_fixture.h"
#include "tests/hardening/hang_guard.h"
#include "tests/share/private_smbd.h"

namespace orvane::test {
namespace {

const QStringList kSpring = {QStringLiteral("春眠不觉晓"), QStringLiteral("处处闻啼鸟"), QStringLiteral("夜来风雨声"),
                             QStringLiteral("花落知多少")};
const QStringList kNight = {QStringLiteral("床前明月光"), QStringLiteral("疑是地上霜"), QStringLiteral("举头望明月"),
                            QStringLiteral("低头思故乡")};
// On the share: the settings window's example in GBK, a UTF-8 text, and a name that a URL must encode.
const QString kGbkText = QStringLiteral("六年级/语文教材第17课.txt");
const QString kUtf8Text = QStringLiteral("六年级/静夜思.txt");
const QString kOddName = QStringLiteral("六年级/满分100%AB卷 a+b@c.txt");
// As Notepad saves: UTF-8 and UTF-16LE, each after its byte order mark.
const QString kUtf8BomText = QStringLiteral("六年级/记事本UTF-8.txt");
const QString kUtf16Text = QStringLiteral("六年级/记事本Unicode.txt");
// 30 characters and then 10, without punctuation: converted, 24 and 16.
const QString kLongLine = QStringLiteral("天地玄黄宇宙洪荒日月盈昃辰宿列张寒来暑往秋收冬藏闰余成岁律吕");
const QString kAfterLong = QStringLiteral("调阳云腾致雨露结为霜");
const QString kLongText = QStringLiteral("长文.txt");
// About 4 MB of 24-character lines: far more than one read of the field reader.
const QString kLargeText = QStringLiteral("大文.txt");
constexpr int kLargeLines = 80000;

QString largeLine(int n)
{
    const QString start = QStringLiteral("第%1行").arg(n);
    return start + QString(24 - start.size(), QChar(u'字'));
}


void configure(TutorFixture &f, const QString &path)
{
    writeText(f.ini(), crlf({QStringLiteral("Orvane　远程练习内容配置"), QStringLiteral("Path=") + path}));
}

enum class Opener { F10, F11 };

void openText(TutorFixture &f, Opener opener, const QString &path)
{
    if (opener == Opener::F11) {
        configure(f, path);
        f.openShared();
    } else {
        f.open(path);
    }
}

void expectClosed(TutorFixture &f)
{
    EXPECT_FALSE(f.tutor().model().inputBox.enabled);
    EXPECT_FALSE(f.tutor().model().practiceLine.visible);
    EXPECT_TRUE(f.tutor().exercise().textPath().isEmpty());
    EXPECT_FALSE(f.tutor().exercise().textReader().isOpen());
}

// Types the line shown character by character, each one right, and finishes it with Enter.
void typeShownLine(TutorFixture &f)
{
    const QString line = f.shown();
    for (qsizetype k = 0; k < line.size(); ++k) {
        f.type(line.mid(k, 1));
        EXPECT_EQ(f.tutor().model().cell(int(k) + 1), CellState::Right) << "character " << k + 1;
    }
    f.press(Key::Enter);
}

Files folderFiles(const QString &folder)
{
    Files all;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        all[QDir(folder).relativeFilePath(file)] = readBytes(file);
    }
    return all;
}

// A private smbd serving the texts above, on a free port and on 445 when that is free. The share must be
// the same after the test: nothing is ever written to it.
class Share : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString why = PrivateSmbd::unavailable();
        if (!why.isEmpty())
            GTEST_SKIP() << why.toStdString();
        on445_ = portFree(445);
        smbd_ = std::make_unique<PrivateSmbd>(on445_);
        const QString folder = smbd_->shareFolder() + QLatin1Char('/');
        writeText(folder + kGbkText, crlf(kSpring), "GBK");
        writeText(folder + kUtf8Text, crlf(kNight), "UTF-8");
        writeText(folder + kOddName, crlf(kNight), "UTF-8");
        writeBytes(folder + kUtf8BomText, "\xEF\xBB\xBF" + QStringEncoder("UTF-8").encode(crlf(kSpring)));
        writeBytes(folder + kUtf16Text, "\xFF\xFE" + QStringEncoder("UTF-16LE").encode(crlf(kNight)));
        writeText(folder + kLongText, crlf({kLongLine, kAfterLong}));
        QStringList large;
        for (int n = 1; n <= kLargeLines; ++n)
            large << largeLine(n);
        writeText(folder + kLargeText, crlf(large));
        before_ = folderFiles(smbd_->shareFolder());
        QString failure;
        ASSERT_TRUE(smbd_->start(&failure)) << failure.toStdString();
    }

    void TearDown() override
    {
        if (smbd_ && !before_.empty()) {
            EXPECT_EQ(folderFiles(smbd_->shareFolder()), before_) << "the share changed";
        }
    }

    PrivateSmbd &smbd() { return *smbd_; }

    std::unique_ptr<PrivateSmbd> smbd_;
    bool on445_ = false;
    Files before_;
};

struct OpenCase {
    const char *name;
    Opener opener;
    QString path;
    QStringList lines;
    QString progress = {};   // with F10: the progress file in 练习进度
};

// The text opens at its first line, typing it right colours every cell and Enter shows the second; F10
// keeps the progress in the program folder as for a local text, F11 keeps none.
void expectOpensAndTypes(const std::vector<OpenCase> &cases)
{
    for (const OpenCase &c : cases) {
        SCOPED_TRACE(c.name);
        TutorFixture f;
        openText(f, c.opener, c.path);
        EXPECT_EQ(f.shownMessages(), QStringList{});
        EXPECT_EQ(f.shown(), c.lines[0]);
        if (f.shown() != c.lines[0])
            continue;   // nothing to type: on to the next case
        EXPECT_TRUE(f.tutor().model().inputBox.enabled);
        EXPECT_EQ(f.tutor().exercise().isSharedText(), c.opener == Opener::F11);
        typeShownLine(f);
        EXPECT_EQ(f.shown(), c.lines[1]);
        const Files progress = folderFiles(f.path(QStringLiteral("练习进度")));
        if (c.opener == Opener::F10) {
            EXPECT_EQ(progress, (Files{{c.progress, le32(2)}}));
        } else {
            EXPECT_EQ(progress, Files{});
        }
    }
}

TEST_F(Share, SmbUrlsOpenTheTextInEitherEncoding)
{
    const QString encodedOddName = QStringLiteral("六年级/满分100%25AB卷%20a+b@c.txt");
    expectOpensAndTypes({
        {.name = "GBK, F11", .opener = Opener::F11, .path = smbd().url(kGbkText), .lines = kSpring},
        {.name = "UTF-8, F11", .opener = Opener::F11, .path = smbd().url(kUtf8Text), .lines = kNight},
        {.name = "UTF-8 after a BOM, F11", .opener = Opener::F11, .path = smbd().url(kUtf8BomText), .lines = kSpring},
        {.name = "UTF-16LE after a BOM, F11", .opener = Opener::F11, .path = smbd().url(kUtf16Text), .lines = kNight},
        {.name = "GBK, F10, the scheme in capitals", .opener = Opener::F10,
         .path = smbd().url(kGbkText).replace(QStringLiteral("smb://"), QStringLiteral("SMB://")), .lines = kSpring,
         .progress = QStringLiteral("语文教材第17课.SAV")},
        {.name = "UTF-8, F10", .opener = Opener::F10, .path = smbd().url(kUtf8Text), .lines = kNight,
         .progress = QStringLiteral("静夜思.SAV")},
        {.name = "a name with %AB and a blank percent-encoded, + and @ as they are", .opener = Opener::F11,
         .path = smbd().url(encodedOddName), .lines = kNight},
    });
}

TEST_F(Share, UncPathsOpenTheTextInEitherEncoding)
{
    if (!on445_)
        GTEST_SKIP() << "port 445 of 127.0.0.1 is taken: a UNC path names no port";
    expectOpensAndTypes({
        {.name = "GBK, F11: the settings window's example", .opener = Opener::F11, .path = smbd().unc(kGbkText), .lines = kSpring},
        {.name = "UTF-8, F10", .opener = Opener::F10, .path = smbd().unc(kUtf8Text), .lines = kNight,
         .progress = QStringLiteral("静夜思.SAV")},
        {.name = "a name with %AB, a blank, + and @", .opener = Opener::F11, .path = smbd().unc(kOddName), .lines = kNight},
    });
}

TEST_F(Share, ALongLineOffersTheConversionAndTheCopyLandsInTheCourseFolder)
{
    // The name percent-encoded in the URL: the copy takes the name it stands for.
    const QString path = smbd().url(QStringLiteral("%E9%95%BF%E6%96%87.txt"));
    TutorFixture f;
    configure(f, path);
    f.openShared();   // OK to the question

    const QString copy = f.practice(kLongText);
    ASSERT_EQ(f.messages.shown.size(), 2u);
    EXPECT_TRUE(f.messages.shown[0].text.contains(kLongLine.left(22))) << f.messages.shown[0].text.toStdString();
    EXPECT_EQ(f.messages.shown[0].buttons, MsgButtons::OkCancel);
    EXPECT_EQ(f.messages.shown[1].text, converted(copy));
    const QString all = kLongLine + kAfterLong;
    EXPECT_EQ(readBytes(copy), encodeLine(all.left(24)) + encodeLine(all.mid(24)));
    EXPECT_EQ(f.tutor().exercise().textPath(), copy);
    EXPECT_FALSE(f.tutor().exercise().isSharedText());
    EXPECT_EQ(f.shown(), all.left(24));
}

struct FailureCase {
    const char *name;
    QString path;
    Opener opener = Opener::F11;
};

// Each open fails with the message for its key, within the limit, and leaves no text open.
void expectOpenFailures(const std::vector<FailureCase> &cases)
{
    for (const FailureCase &c : cases) {
        SCOPED_TRACE(c.name);
        TutorFixture f;
        {
            HangGuard guard(8);   // the limit is 5 s
            openText(f, c.opener, c.path);
        }
        EXPECT_EQ(f.shownMessages(), QStringList{c.opener == Opener::F11 ? sharedOpenFailed(c.path) : openFailed(c.path)});
        expectClosed(f);
    }
}

TEST_F(Share, MissingOrRefusedTextsGiveTheOpenFailureMessage)
{
    expectOpenFailures({
        {.name = "a missing file", .path = smbd().url(QStringLiteral("六年级/没有这课.txt"))},
        {.name = "a missing file, F10", .path = smbd().url(QStringLiteral("六年级/没有这课.txt")), .opener = Opener::F10},
        {.name = "a missing share", .path = QStringLiteral("smb://127.0.0.1:%1/没有的共享/a.txt").arg(smbd().port())},
        {.name = "a folder of the share", .path = smbd().url(QStringLiteral("六年级"))},
        {.name = "a user name in the URL, which the guest share would take: no credentials ever",
         .path = smbd().url(kGbkText).replace(QStringLiteral("smb://"), QStringLiteral("smb://nobody@"))},
    });
}

// Needs no smbd: hosts of the test's own that refuse or never answer, and paths that name no file.
TEST(ShareFailures, HostsThatRefuseOrNeverAnswerGiveTheMessageWithinTheLimit)
{
    const SilentListener silent(false);
    const SilentListener neverConnects(true);
    const QString text = kShareName + QLatin1Char('/') + kGbkText;
    expectOpenFailures({
        {.name = "a port that refuses", .path = QStringLiteral("smb://127.0.0.1:%1/").arg(freePort()) + text},
        {.name = "a host that takes the connection and never answers",
         .path = QStringLiteral("smb://127.0.0.1:%1/").arg(silent.port()) + text},
        {.name = "a host whose connection never completes",
         .path = QStringLiteral("smb://127.0.0.1:%1/").arg(neverConnects.port()) + text},
        {.name = "a UNC path without a file", .path = QStringLiteral("\\\\127.0.0.1\\") + kShareName},
        {.name = "a UNC path without a host, F10", .path = QStringLiteral("\\\\\\") + kShareName + QStringLiteral("\\a.txt"),
         .opener = Opener::F10},
    });
}

// smbd goes away, or stops answering, while the tutor is in the middle of a large text: the next read fails
// within the limit, the learner is told, the text closes, and a local text opens as ever.
TEST_F(Share, TheServerGoneWhileReadingLeavesTheTutorWorking)
{
    struct Case {
        const char *name;
        std::function<void(PrivateSmbd &, const std::vector<pid_t> &)> breakServer;
    };
    const std::vector<Case> cases = {
        {.name = "smbd stopped",
         .breakServer = [](PrivateSmbd &smbd, const std::vector<pid_t> &) { smbd.stop(); }},
        {.name = "the connection's smbd process frozen",
         .breakServer = [](PrivateSmbd &smbd, const std::vector<pid_t> &before) {
             for (pid_t serving : smbd.servingProcesses())
                 if (std::find(before.begin(), before.end(), serving) == before.end())
                     ::kill(serving, SIGSTOP);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (smbd().pid() == 0) {
            QString failure;
            ASSERT_TRUE(smbd().start(&failure)) << failure.toStdString();
        }
        const QString path = smbd().url(kLargeText);
        TutorFixture f;
        const std::vector<pid_t> before = smbd().servingProcesses();
        openText(f, Opener::F11, path);
        EXPECT_EQ(f.shown(), largeLine(1));
        if (f.shown() != largeLine(1))
            continue;
        c.breakServer(smbd(), before);
        {
            HangGuard guard(10);   // the limit is 4.5 s for one read
            for (int n = 2; n <= kLargeLines && f.messages.shown.empty(); ++n)
                f.press(Key::PageDown);
        }
        EXPECT_EQ(f.shownMessages(), QStringList{sharedOpenFailed(path)});
        expectClosed(f);

        writeText(f.practice(QStringLiteral("本地.txt")), crlf({QStringLiteral("本地的课文")}));
        f.messages.shown.clear();
        f.open(f.practice(QStringLiteral("本地.txt")));
        EXPECT_EQ(f.shownMessages(), QStringList{});
        EXPECT_EQ(f.shown(), QStringLiteral("本地的课文"));
        smbd().stop();
    }
}

} // namespace
} // namespace orvane::test
