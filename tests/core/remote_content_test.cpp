#include "sources/remote_content.h"

#include "tests/core/harness.h"

namespace orvane::test {
namespace {

class Remote : public Harness {
protected:
    void configure(const QString &pathLine)
    {
        writeText(path(QStringLiteral("远程内容.ini")), crlf({QStringLiteral("Orvane　远程练习内容配置"), pathLine}));
    }
    QString ini() const { return path(QStringLiteral("远程内容.ini")); }
    void expectClosed()
    {
        EXPECT_FALSE(w.model().txtInput.enabled);
        EXPECT_FALSE(w.model().txtInput.visible);
        EXPECT_FALSE(w.model().lblianxi.visible);
        EXPECT_TRUE(w.Fname.isEmpty());
        EXPECT_EQ(w.model().lbfilename.caption, QStringLiteral("练习文件类型: *.txt"));
        EXPECT_EQ(w.Showhelp, QStringLiteral("F"));
    }
};

TEST_F(Remote, TheDefaultConfigurationOpensTheHelpText)
{
    ASSERT_TRUE(writeDefaultConfiguration(ini()));
    writeText(path(QStringLiteral("局域网中同步练习说明.txt")), crlf({QStringLiteral("说明")}));
    w.keyPress(key::F11, false);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(w.model().lblianxi.caption, QStringLiteral("说明"));
    EXPECT_EQ(w.model().lbfilename.caption, path(QStringLiteral("局域网中同步练习说明.txt")));
    EXPECT_EQ(w.isLianxi, QStringLiteral("F"));
    EXPECT_EQ(sounds.played, QStringList{QStringLiteral("通知.wav")});

    const QByteArray written = readBytes(ini());
    EXPECT_TRUE(written.startsWith(QByteArray(QStringEncoder("GB18030").encode(QStringLiteral("Orvane　远程练习内容配置\r\nPath=\r\n\r\n")))));
    EXPECT_TRUE(written.endsWith("\r\n\r\n"));
}

TEST_F(Remote, PathLines)
{
    writeText(path(QStringLiteral("局域网中同步练习说明.txt")), crlf({QStringLiteral("说明")}));
    writeText(path(QStringLiteral("a.txt")), crlf({QStringLiteral("共享")}));
    const QString help = QStringLiteral("说明"), shared = QStringLiteral("共享");
    const QString target = path(QStringLiteral("a.txt"));
    const QString contentError = QStringLiteral("\r配置文件内容错误！\r\r请用记事本编辑 ") + ini()
                                 + QStringLiteral("\r\r确保文件中第二行内容以 “Path= ”　开头。");
    struct Case { const char *name; QString line; QString shown; QString message; };
    const std::vector<Case> cases = {
        {"Path=", QStringLiteral("Path=") + target, shared, {}},
        {"path=", QStringLiteral("path=") + target, shared, {}},
        {"PATH=", QStringLiteral("PATH=") + target, shared, {}},
        {"short path opens the help text", QStringLiteral("Path=C:\\a.txt").left(12), help, {}},
        {"a blank before =", QStringLiteral("Path = ") + target, {}, contentError},
        {"other letter case", QStringLiteral("pATH=") + target, {}, contentError},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        messages.shown.clear();
        configure(c.line);
        w.keyPress(key::F11, false);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(messages.shown.empty());
            EXPECT_EQ(w.model().lblianxi.caption, c.shown);
        } else {
            ASSERT_EQ(messages.shown.size(), 1u);
            EXPECT_EQ(messages.shown[0].text, c.message);
            expectClosed();
        }
    }
}

TEST_F(Remote, FailuresEndWithNoTextOpen)
{
    const QString missingConfig = QStringLiteral("\r") + ini()
                                  + QStringLiteral(" 文件失踪。\r\r请注意检查发生问题的原因，阅读帮助文件。　　　");
    w.keyPress(key::F11, false);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, missingConfig);
    expectClosed();

    messages.shown.clear();
    writeText(ini(), crlf({QStringLiteral("只有一行")}));
    w.keyPress(key::F11, false);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, missingConfig) << "one line: the second field cannot be read";

    messages.shown.clear();
    const QString gone = path(QStringLiteral("共享/不在.txt"));
    configure(QStringLiteral("Path=") + gone);
    w.keyPress(key::F11, false);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("\r打开文件失败！\r\r请检查 ") + gone
                                          + QStringLiteral(" 文件是否存在。　　　\r\r请确保你这台机器能无需密码正常访问局域网中的这个文件。"));
    expectClosed();

    messages.shown.clear();
    configure(QStringLiteral("Path=/srv/share/a,b.txt"));
    w.keyPress(key::F11, false);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("请检查 /srv/share/a 文件"))) << "a comma ends the field";
}

TEST_F(Remote, ASharedTextWritesNoProgress)
{
    writeText(practice(QStringLiteral("local.txt")), crlf({QStringLiteral("本地"), QStringLiteral("二")}));
    open(practice(QStringLiteral("local.txt")));
    writeText(path(QStringLiteral("s.txt")), crlf({QStringLiteral("共享"), QStringLiteral("第二")}));
    configure(QStringLiteral("Path=") + path(QStringLiteral("s.txt")));
    w.keyPress(key::F11, false);
    w.txtInputChanged(QStringLiteral("共享"));
    w.keyPress(key::Enter, true);
    EXPECT_EQ(w.model().lblianxi.caption, QStringLiteral("第二"));
    w.keyPress(key::F12, true);
    EXPECT_EQ(w.model().lblianxi.caption, QStringLiteral("共享"));
    EXPECT_EQ(savedProgress(QStringLiteral("local")), 1) << "the local text's progress file is left alone";
}

} // namespace
} // namespace orvane::test
