// The settings window and the about box, and how the main window shows them: one of each at a time,
// brought to the front, loaded afresh after closing, and left open when the main window closes.
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

#include "about/frm_about.h"
#include "shell/fonts.h"
#include "shell/form1.h"
#include "shell/secondary_windows.h"
#include "sources/readandset.h"
#include "sources/remote_content.h"
#include "tests/core/harness.h"
#include "tests/window/shown_form.h"

using namespace orvane;

namespace {

enum class IniFile { Missing, Written, Directory };
enum class After { Unchanged, Default, NotWritten };

QByteArray gb18030(const QString &text)
{
    QStringEncoder enc("GB18030");
    return enc.encode(text);
}

// The seven lines of the default configuration, as a teacher finds them in the program folder.
QByteArray defaultConfiguration()
{
    return gb18030(test::crlf({QStringLiteral("Orvane　远程练习内容配置"), QStringLiteral("Path="), QString(),
                               QStringLiteral("说明：指定局域网中学生机访问统一的远程练习内容。"),
                               QStringLiteral("例如：\\\\192.168.1.100\\远程练习内容\\六年级\\语文教材第17课.txt"),
                               QStringLiteral("注意：每台机器都需要配置。可以复制设置好的配置文件到学生机上。"), QString()}));
}

void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

QString text(QWidget *w)
{
    if (auto *l = qobject_cast<QLabel *>(w))
        return l->text();
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return e->text();
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        return b->text();
    if (auto *g = qobject_cast<QGroupBox *>(w))
        return g->title();
    return QString();
}

} // namespace

Q_DECLARE_METATYPE(IniFile)
Q_DECLARE_METATYPE(After)

class SecondaryWindowsTest : public QObject, test::Fakes {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> dir;

    QString ini() const { return dir->filePath(QStringLiteral("远程内容.ini")); }
    void writeIni(const QString &content) { test::writeBytes(ini(), gb18030(content)); }

    std::unique_ptr<Form1> makeForm() { return test::showForm(dir->path(), *this); }

private slots:
    void initTestCase() { installFontSubstitutions(); }
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        messages.shown.clear();
    }
    void cleanup()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            w->close();
        flushDeletes();
    }

    // --- the settings window's loading ---
    void loadsTheConfiguredPath_data()
    {
        QTest::addColumn<IniFile>("file");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<After>("after");
        const QString unc = QStringLiteral("\\\\192.168.3.7\\课文\\五年级\\第3课.txt");
        QTest::newRow("UNC path") << IniFile::Written << gb18030(test::crlf({QStringLiteral("header"), QStringLiteral("Path=") + unc}))
                                  << unc << After::Unchanged;
        QTest::newRow("default configuration") << IniFile::Written << defaultConfiguration() << QString() << After::Unchanged;
        QTest::newRow("13 characters") << IniFile::Written << gb18030(test::crlf({QStringLiteral("h"), QStringLiteral("PATH=C:\\a.txt")}))
                                       << QStringLiteral("C:\\a.txt") << After::Unchanged;
        QTest::newRow("12 characters") << IniFile::Written << gb18030(test::crlf({QStringLiteral("h"), QStringLiteral("path=C:\\a.tx")}))
                                       << QString() << After::Unchanged;
        QTest::newRow("other letter case") << IniFile::Written << gb18030(test::crlf({QStringLiteral("h"), QStringLiteral("pATH=") + unc}))
                                           << QString() << After::Unchanged;
        QTest::newRow("blank before =") << IniFile::Written << gb18030(test::crlf({QStringLiteral("h"), QStringLiteral("Path = ") + unc}))
                                        << QString() << After::Unchanged;
        QTest::newRow("comma ends the field") << IniFile::Written
                                              << gb18030(test::crlf({QStringLiteral("h"), QStringLiteral("Path=\\\\host\\a,b.txt")}))
                                              << QStringLiteral("\\\\host\\a") << After::Unchanged;
        QTest::newRow("missing") << IniFile::Missing << QByteArray() << QString() << After::Default;
        QTest::newRow("one line") << IniFile::Written << gb18030(test::crlf({QStringLiteral("Path=") + unc})) << QString() << After::Default;
        QTest::newRow("empty file") << IniFile::Written << QByteArray() << QString() << After::Default;
        QTest::newRow("folder not writable") << IniFile::Directory << QByteArray() << QString() << After::NotWritten;
    }
    void loadsTheConfiguredPath()
    {
        QFETCH(IniFile, file);
        QFETCH(QByteArray, content);
        QFETCH(QString, shown);
        QFETCH(After, after);
        QByteArray before;
        if (file == IniFile::Written) {
            before = content;
            test::writeBytes(ini(), before);
        } else if (file == IniFile::Directory) {
            QVERIFY(QDir().mkpath(ini()));   // a folder where the file belongs: no one can write it, not even root
        }

        Readandset window(dir->path(), messages);
        auto *box = qobject_cast<QLineEdit *>(window.control(QStringLiteral("setfilename")));
        QCOMPARE(box->text(), shown);
        QVERIFY(!box->isEnabled());
        QCOMPARE(text(window.control(QStringLiteral("lblVersion"))), QStringLiteral("版本 1.5.0"));
        switch (after) {
        case After::Unchanged:
            QCOMPARE(test::readBytes(ini()), before);
            QCOMPARE(messages.shown.size(), size_t(0));
            break;
        case After::Default:
            QCOMPARE(test::readBytes(ini()), defaultConfiguration());
            QCOMPARE(messages.shown.size(), size_t(0));
            break;
        case After::NotWritten:
            QCOMPARE(messages.shown.size(), size_t(1));
            QVERIFY2(messages.shown[0].text.contains(ini()), qPrintable(messages.shown[0].text));
            QCOMPARE(messages.shown[0].icon, MsgIcon::Exclamation);
            QVERIFY(QFileInfo(ini()).isDir());
            QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList());   // no temporary file left behind
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            break;
        }
    }

    void theSettingsWindowIsLaidOutAsPromised()
    {
        writeIni(QString());
        Readandset w(dir->path(), messages);
        QCOMPARE(w.windowTitle(), QStringLiteral("功能键与设置"));
        QCOMPARE(w.size(), QSize(523, 345));
        QCOMPARE(w.minimumSize(), w.maximumSize());
        const QString gap(7, QChar(0x3000));
        const struct {
            const char *name;
            QRect place;   // pixels, inside the frame for a control in a frame
            QString text;
        } controls[] = {
            {"Picture1", {16, 16, 57, 57}, QString()},
            {"Label22", {88, 16, 113, 17}, QStringLiteral("Orvane")},
            {"Frame2", {88, 40, 401, 97}, QStringLiteral("功能键说明")},
            {"Label14", {16, 24, 369, 17}, QStringLiteral("F1 - 临时拆字示范开关") + gap + QStringLiteral("F5～F9 - 字根分区大图")},
            {"Label19", {16, 72, 369, 17}, QStringLiteral("F4 - 持续编码提示开关") + gap + QStringLiteral("F12 - 练习内容从头开始")},
            {"Frame3", {88, 152, 401, 145}, QStringLiteral("远程练习设置")},
            {"Label10", {16, 91, 57, 17}, QStringLiteral("Path =")},
            {"setfilename", {56, 88, 321, 18}, QString()},
            {"Command2", {216, 112, 97, 25}, QStringLiteral("恢复到默认值")},
            {"Command1", {320, 112, 57, 25}, QStringLiteral("修改")},
            {"cmdOK", {368, 312, 100, 23}, QStringLiteral("退出")},
        };
        for (const auto &c : controls) {
            QWidget *control = w.control(QString::fromLatin1(c.name));
            QVERIFY2(control, c.name);
            QCOMPARE(control->geometry(), c.place);
            QCOMPARE(text(control), c.text);
        }
        QCOMPARE(w.control(QStringLiteral("Label14"))->parentWidget()->objectName(), QStringLiteral("Frame2"));
        QCOMPARE(w.control(QStringLiteral("setfilename"))->parentWidget()->objectName(), QStringLiteral("Frame3"));
        QCOMPARE(w.control(QStringLiteral("Frame3"))->toolTip(), QStringLiteral("为防学生乱改设置，请到安装目录编辑配置文件。"));
        QCOMPARE(text(w.control(QStringLiteral("Label12"))), QStringLiteral("例如：") + examplePath());
        for (const char *name : {"setfilename", "Command1", "Command2"})
            QVERIFY2(!w.control(QString::fromLatin1(name))->isEnabled(), name);
        QVERIFY(qobject_cast<QPushButton *>(w.control(QStringLiteral("cmdOK")))->isDefault());
        const QImage daisies(QStringLiteral(":/art/daisies.jpg"));
        QVERIFY(!daisies.isNull());
        QCOMPARE(qobject_cast<QLabel *>(w.control(QStringLiteral("Picture1")))->pixmap().toImage().convertToFormat(daisies.format()),
                 daisies);
    }

    void theAboutBoxNamesTheProgram()
    {
        FrmAbout about;
        QCOMPARE(about.windowTitle(), QStringLiteral("关于 Orvane"));
        QCOMPARE(about.size(), QSize(459, 303));
        QCOMPARE(text(about.control(QStringLiteral("lblTitle"))), QStringLiteral("Orvane"));
        QCOMPARE(text(about.control(QStringLiteral("lblVersion"))), QStringLiteral("版本 1.5.0"));
        QVERIFY(QRegularExpression(QStringLiteral("^更新 \\d{4}-\\d{2}-\\d{2}$")).match(text(about.control(QStringLiteral("Label9")))).hasMatch());
        QCOMPARE(text(about.control(QStringLiteral("Label1"))), QStringLiteral("本程序是免费的，无任何功能限制。"));
        QCOMPARE(about.control(QStringLiteral("lblVersion"))->geometry(), QRect(144, 32, 259, 15));
        QCOMPARE(about.control(QStringLiteral("cmdOK"))->geometry(), QRect(328, 272, 100, 23));
        QCOMPARE(about.control(QStringLiteral("picIcon"))->geometry(), QRect(13, 12, 116, 237));
        QVERIFY(qobject_cast<QPushButton *>(about.control(QStringLiteral("cmdOK")))->isDefault());
        const QImage room(QStringLiteral(":/art/livingroom.jpg"));
        QVERIFY(!room.isNull());
        QCOMPARE(qobject_cast<QLabel *>(about.control(QStringLiteral("picIcon")))->pixmap().toImage().convertToFormat(room.format()), room);

        // The etched line: grey, with white just below it.
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        const QImage shot = about.grab().toImage();
        QCOMPARE(shot.pixelColor(200, 263), QColor(128, 128, 128));
        QCOMPARE(shot.pixelColor(200, 264), QColor(Qt::white));
        QCOMPARE(shot.pixelColor(200, 265), QColor(Qt::white));
    }

    // --- closing with the keyboard ---
    void enterAndEscClose_data()
    {
        QTest::addColumn<SecondaryWindow>("kind");
        QTest::addColumn<int>("key");
        QTest::newRow("readandset Enter") << SecondaryWindow::Readandset << int(Qt::Key_Return);
        QTest::newRow("readandset Esc") << SecondaryWindow::Readandset << int(Qt::Key_Escape);
        QTest::newRow("frmAbout Enter") << SecondaryWindow::FrmAbout << int(Qt::Key_Return);
        QTest::newRow("frmAbout Esc") << SecondaryWindow::FrmAbout << int(Qt::Key_Escape);
    }
    void enterAndEscClose()
    {
        QFETCH(SecondaryWindow, kind);
        QFETCH(int, key);
        writeIni(QString::fromUtf8(defaultConfiguration()));
        auto form = makeForm();
        SecondaryWindows windows(*form, &messages);
        QPointer<QDialog> w = windows.show(kind);
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
        QVERIFY(w->focusWidget());
        QCOMPARE(w->focusWidget()->objectName(), QStringLiteral("cmdOK"));   // the button has the focus first
        QTest::keyClick(w->focusWidget(), Qt::Key(key));
        QVERIFY(!windows.window(kind));
        flushDeletes();
        QVERIFY(!w);   // destroyed, not just hidden
    }

    // --- one instance of each ---
    void showingTwiceShowsOneWindowInFront()
    {
        writeIni(test::crlf({QStringLiteral("h"), QStringLiteral("Path=\\\\a\\first.txt")}));
        auto form = makeForm();
        SecondaryWindows windows(*form, &messages);
        QDialog *settings = windows.show(SecondaryWindow::Readandset);
        QTRY_COMPARE(QApplication::activeWindow(), settings);
        QDialog *about = windows.show(SecondaryWindow::FrmAbout);
        QTRY_COMPARE(QApplication::activeWindow(), about);

        writeIni(test::crlf({QStringLiteral("h"), QStringLiteral("Path=\\\\a\\second.txt")}));
        QCOMPARE(windows.show(SecondaryWindow::Readandset), settings);
        QTRY_COMPARE(QApplication::activeWindow(), settings);   // brought to the front
        QCOMPARE(text(static_cast<Readandset *>(settings)->control(QStringLiteral("setfilename"))),
                 QStringLiteral("\\\\a\\first.txt"));     // not loaded again
        int settingsWindows = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            settingsWindows += w->objectName() == QStringLiteral("readandset");
        QCOMPARE(settingsWindows, 1);
        QVERIFY(about->isVisible());

        // Closed with its own button, it is gone; the next show loads the file anew.
        QPointer<QDialog> old = settings;
        QTest::mouseClick(static_cast<Readandset *>(settings)->control(QStringLiteral("cmdOK")), Qt::LeftButton);
        QCOMPARE(windows.window(SecondaryWindow::Readandset), nullptr);
        flushDeletes();
        QVERIFY(!old);
        auto *fresh = static_cast<Readandset *>(windows.show(SecondaryWindow::Readandset));
        QCOMPARE(text(fresh->control(QStringLiteral("setfilename"))), QStringLiteral("\\\\a\\second.txt"));

        // The close box does the same.
        QPointer<QDialog> aboutGone = about;
        about->close();
        QCOMPARE(windows.window(SecondaryWindow::FrmAbout), nullptr);
        flushDeletes();
        QVERIFY(!aboutGone);
        QVERIFY(windows.show(SecondaryWindow::FrmAbout));
    }

    void thePictureButtonsShowTheirWindows()
    {
        writeIni(QString::fromUtf8(defaultConfiguration()));
        auto form = makeForm();
        SecondaryWindows windows(*form, &messages);
        int made = 0;
        windows.setFactory(SecondaryWindow::FrmAbout, [&made] { ++made; return new FrmAbout; });
        const struct {
            const char *normal;
            const char *highlighted;
            SecondaryWindow kind;
        } buttons[] = {{"imgcmd1", "imgcmd11", SecondaryWindow::Readandset},
                       {"imgcmd2", "imgcmd22", SecondaryWindow::Findit},
                       {"imgcmd3", "imgcmd33", SecondaryWindow::FrmAbout}};
        for (const auto &b : buttons) {
            QTest::mouseMove(form->label(QString::fromLatin1(b.normal)));
            QVERIFY(form->label(QString::fromLatin1(b.highlighted))->isVisible());
            QTest::mouseClick(form->label(QString::fromLatin1(b.highlighted)), Qt::LeftButton);
            QVERIFY2(windows.window(b.kind) && windows.window(b.kind)->isVisible(), b.highlighted);
            QCOMPARE(windows.window(b.kind)->windowHandle()->transientParent(), form->windowHandle());
        }
        QTest::mouseClick(form->label(QStringLiteral("imgcmd33")), Qt::LeftButton);
        QCOMPARE(made, 1);
        // The main window stays usable beside them.
        QTest::keyClick(form.get(), Qt::Key_F5);
        QVERIFY(form->label(QStringLiteral("imgg"))->isVisible());
    }

    // Runs in the application's own event loop, which is where the program ends with its last window.
    void closingTheMainWindowLeavesThemOpen()
    {
        writeIni(QString::fromUtf8(defaultConfiguration()));
        auto form = makeForm();
        SecondaryWindows windows(*form, &messages);
        QPointer<QDialog> about = windows.show(SecondaryWindow::FrmAbout);
        QVERIFY(QTest::qWaitForWindowExposed(about));
        bool aboutOpenAfterMain = false;
        bool closedLast = false;
        QTimer::singleShot(0, form.get(), [&] { form->close(); });
        QTimer::singleShot(200, about, [&] {
            aboutOpenAfterMain = about->isVisible() && !form->isVisible();
            closedLast = true;
            about->close();
        });
        QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(2); });
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY2(closedLast, "the program ended with the main window");
        QVERIFY(aboutOpenAfterMain);
    }
};

QTEST_MAIN(SecondaryWindowsTest)
#include "secondary_windows_test.moc"
