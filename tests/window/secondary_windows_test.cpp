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

#include "engine/sources/shared_text_config.h"
#include "tests/common/tutor_fixture.h"
#include "tests/window/shown_form.h"
#include "ui/about_box.h"
#include "ui/fonts.h"
#include "ui/main_window.h"
#include "ui/secondary_windows.h"
#include "ui/settings_window.h"

using namespace orvane;

namespace {

// How a row prepares the configuration path before the settings window is built: leave it absent,
// write the row's bytes there, or create a folder with that name.
enum class IniFile { Missing, Written, Directory };
// Which check follows loading: the file's bytes are untouched, the file now holds exactly
// defaultConfiguration(), or nothing could be written and one message is expected.
enum class After { Unchanged, Default, NotWritten };

// One configuration file as the settings window finds it, and what the window shows and leaves.
struct ConfigCase {
    const char *name;
    IniFile file;
    // Raw bytes, already GB18030-encoded, written only for IniFile::Written; the window's own
    // decoding is therefore what turns them into the shown text.
    QByteArray content;
    // Expected text of the setfilename box; an empty string wherever the file's second line is not
    // accepted as a path.
    QString shown;
    After after;
};

// One row of enterAndEscClose: which secondary window to open and which key to press on its
// focused button.
struct CloseCase {
    const char *name;
    SecondaryWindow kind;
    Qt::Key key;
};

// Single encoding point, so the case tables, writeIni and defaultConfiguration all produce bytes
// the same way.
QByteArray gb18030(const QString &text)
{
    return toGb18030(text);
}

// The seven lines of the default configuration, as a teacher finds them in the program folder.
QByteArray defaultConfiguration()
{
    // Lines are joined with CRLF and then encoded; the rows whose outcome is After::Default
    // compare the file on disk against exactly these bytes, so any change here changes what counts
    // as the default. The two empty QString entries give a blank third line and a trailing empty
    // line.
    return gb18030(test::crlf({QStringLiteral("Orvane　远程练习内容配置"), QStringLiteral("Path="), QString(),
                               QStringLiteral("说明：指定局域网中学生机访问统一的远程练习内容。"),
                               QStringLiteral("例如：\\\\192.168.1.100\\远程练习内容\\六年级\\语文教材第17课.txt"),
                               QStringLiteral("注意：每台机器都需要配置。可以复制设置好的配置文件到学生机上。"), QString()}));
}

// Objects handed to deleteLater are destroyed only when DeferredDelete events are delivered, which
// does not happen on its own outside a running event loop; the tests call this before checking
// that a QPointer has gone null.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Handles whatever the deletions themselves posted.
    QCoreApplication::processEvents();
}

// Reads the visible caption of a control whatever its widget type, so one text column can describe
// labels, edits, buttons and frames alike; any other widget type yields an empty string.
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

// Lets a whole struct be one QTest column, fetched in a single QFETCH.
Q_DECLARE_METATYPE(ConfigCase)
Q_DECLARE_METATYPE(CloseCase)

class SecondaryWindowsTest : public QObject, test::Fakes {
    Q_OBJECT

private:
    // Recreated in init() for every test function; replacing the pointer deletes the previous
    // folder and everything in it.
    std::unique_ptr<QTemporaryDir> dir;

    // The UNC row only shows its path if the settings window reads this exact file, so this name
    // and the window's lookup have to agree.
    QString ini() const { return dir->filePath(QStringLiteral("远程内容.ini")); }
    // Takes text and stores it GB18030-encoded in the per-test folder.
    void writeIni(const QString &content) { test::writeBytes(ini(), gb18030(content)); }

    // Builds and shows a main window rooted in the temporary folder, passing this fixture's fakes
    // (messages, dialogs, clock) as *this.
    std::unique_ptr<MainWindow> makeWindow() { return test::showMainWindow(dir->path(), *this); }

private slots:
    // Runs once, before any widget in the run is built.
    void initTestCase() { installFontSubstitutions(); }
    void init()
    {
        // A fresh folder per test function, so one row's configuration file never leaks into the
        // next.
        dir = std::make_unique<QTemporaryDir>();
        // messages.shown collects what the program would have shown the user; clearing it makes
        // each size check count only this test's messages.
        messages.shown.clear();
    }
    void cleanup()
    {
        // Closes every top-level window, including secondary windows a failing test left open;
        // flushDeletes then destroys those closed with deletion pending, so the next test's count
        // of settings windows starts from zero.
        for (QWidget *w : QApplication::topLevelWidgets())
            w->close();
        flushDeletes();
    }

    // --- the settings window's loading ---
    void loadsTheConfiguredPath_data()
    {
        QTest::addColumn<ConfigCase>("c");
        // The C++ literal doubles each backslash; the resulting text begins with two backslashes,
        // a network share path.
        const QString unc = QStringLiteral("\\\\192.168.3.7\\课文\\五年级\\第3课.txt");
        // Same form the program folder's file takes: CRLF-joined, then GB18030.
        auto lines = [](const QStringList &l) { return gb18030(test::crlf(l)); };
        // The rows pin the rules for the second line: the key may be Path, PATH or path but not
        // pATH, no blank before '=', a comma ends the value, and the line needs 13 characters:
        // "PATH=C:\a.txt" is 5 + 8 = 13 and is shown, "path=C:\a.tx" is 12 and yields an empty
        // box. A path on the first line alone counts as a bad file and is replaced by the default.
        const ConfigCase cases[] = {
            {.name = "UNC path", .file = IniFile::Written, .content = lines({QStringLiteral("header"), QStringLiteral("Path=") + unc}),
             .shown = unc, .after = After::Unchanged},
            {.name = "default configuration", .file = IniFile::Written, .content = defaultConfiguration(), .shown = QString(),
             .after = After::Unchanged},
            {.name = "13 characters", .file = IniFile::Written, .content = lines({QStringLiteral("h"), QStringLiteral("PATH=C:\\a.txt")}),
             .shown = QStringLiteral("C:\\a.txt"), .after = After::Unchanged},
            {.name = "12 characters", .file = IniFile::Written, .content = lines({QStringLiteral("h"), QStringLiteral("path=C:\\a.tx")}),
             .shown = QString(), .after = After::Unchanged},
            {.name = "other letter case", .file = IniFile::Written, .content = lines({QStringLiteral("h"), QStringLiteral("pATH=") + unc}),
             .shown = QString(), .after = After::Unchanged},
            {.name = "blank before =", .file = IniFile::Written, .content = lines({QStringLiteral("h"), QStringLiteral("Path = ") + unc}),
             .shown = QString(), .after = After::Unchanged},
            {.name = "comma ends the field", .file = IniFile::Written,
             .content = lines({QStringLiteral("h"), QStringLiteral("Path=\\\\host\\a,b.txt")}), .shown = QStringLiteral("\\\\host\\a"),
             .after = After::Unchanged},
            {.name = "missing", .file = IniFile::Missing, .content = QByteArray(), .shown = QString(), .after = After::Default},
            {.name = "one line", .file = IniFile::Written, .content = lines({QStringLiteral("Path=") + unc}), .shown = QString(),
             .after = After::Default},
            {.name = "empty file", .file = IniFile::Written, .content = QByteArray(), .shown = QString(), .after = After::Default},
            {.name = "folder not writable", .file = IniFile::Directory, .content = QByteArray(), .shown = QString(),
             .after = After::NotWritten},
        };
        for (const ConfigCase &c : cases)
            QTest::newRow(c.name) << c;
    }
    void loadsTheConfiguredPath()
    {
        QFETCH(ConfigCase, c);
        // Stays empty for Missing and Directory; only the Unchanged branch compares against it.
        QByteArray before;
        if (c.file == IniFile::Written) {
            before = c.content;
            test::writeBytes(ini(), before);
        } else if (c.file == IniFile::Directory) {
            QVERIFY(QDir().mkpath(ini()));   // a folder where the file belongs: no one can write it, not even root
        }

        // Construction alone loads the file and, per the After column, may rewrite it; show() is
        // needed only in the unwritable case.
        SettingsWindow window(dir->path(), messages);
        auto *box = qobject_cast<QLineEdit *>(window.control(QStringLiteral("setfilename")));
        QCOMPARE(box->text(), c.shown);
        // Disabled in every row: the path can only be changed by editing the file.
        QVERIFY(!box->isEnabled());
        QCOMPARE(text(window.control(QStringLiteral("lblVersion"))), QStringLiteral("版本 1.5.0"));
        switch (c.after) {
        case After::Unchanged:
            // A byte-for-byte comparison proves a readable file was neither rewritten nor
            // re-encoded.
            QCOMPARE(test::readBytes(ini()), before);
            QCOMPARE(messages.shown.size(), size_t(0));
            break;
        case After::Default:
            // A missing, one-line or empty file is replaced with exactly the default seven lines.
            QCOMPARE(test::readBytes(ini()), defaultConfiguration());
            QCOMPARE(messages.shown.size(), size_t(0));
            break;
        case After::NotWritten:
            // Exactly one message, naming the full configuration path, with the exclamation icon.
            QCOMPARE(messages.shown.size(), size_t(1));
            QVERIFY2(messages.shown[0].text.contains(ini()), qPrintable(messages.shown[0].text));
            QCOMPARE(messages.shown[0].icon, MsgIcon::Exclamation);
            QVERIFY(QFileInfo(ini()).isDir());
            QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList());   // no temporary file left behind
            // The window still shows after its write failed.
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            break;
        }
    }

    void theSettingsWindowIsLaidOutAsPromised()
    {
        // An empty file, which loading replaces with the default, so the layout is checked on the
        // default state.
        writeIni(QString());
        SettingsWindow w(dir->path(), messages);
        QCOMPARE(w.windowTitle(), QStringLiteral("功能键与设置"));
        QCOMPARE(w.size(), QSize(523, 345));
        // Equal minimum and maximum sizes mean the window cannot be resized.
        QCOMPARE(w.minimumSize(), w.maximumSize());
        // Seven ideographic spaces (U+3000) separate the two key descriptions on each line of the
        // key frame.
        const QString gap(7, QChar(0x3000));
        const struct {
            const char *name;
            QRect place;   // pixels, inside the frame for a control in a frame
            QString text;
        } controls[] = {
            {.name = "Picture1", .place = {16, 16, 57, 57}, .text = QString()},
            {.name = "Label22", .place = {88, 16, 113, 17}, .text = QStringLiteral("Orvane")},
            {.name = "Frame2", .place = {88, 40, 401, 97}, .text = QStringLiteral("功能键说明")},
            {.name = "Label14", .place = {16, 24, 369, 17}, .text = QStringLiteral("F1 - 临时拆字示范开关") + gap + QStringLiteral("F5～F9 - 字根分区大图")},
            {.name = "Label19", .place = {16, 72, 369, 17}, .text = QStringLiteral("F4 - 持续编码提示开关") + gap + QStringLiteral("F12 - 练习内容从头开始")},
            {.name = "Frame3", .place = {88, 152, 401, 145}, .text = QStringLiteral("远程练习设置")},
            {.name = "Label10", .place = {16, 91, 57, 17}, .text = QStringLiteral("Path =")},
            {.name = "setfilename", .place = {56, 88, 321, 18}, .text = QString()},
            {.name = "Command2", .place = {216, 112, 97, 25}, .text = QStringLiteral("恢复到默认值")},
            {.name = "Command1", .place = {320, 112, 57, 25}, .text = QStringLiteral("修改")},
            {.name = "cmdOK", .place = {368, 312, 100, 23}, .text = QStringLiteral("退出")},
        };
        // geometry() is relative to the parent, so controls inside Frame2 or Frame3 carry frame
        // coordinates; the parent checks below confirm which frame each sits in.
        for (const auto &c : controls) {
            QWidget *control = w.control(QString::fromLatin1(c.name));
            // Fails with the control's name rather than dereferencing null on the next line.
            QVERIFY2(control, c.name);
            QCOMPARE(control->geometry(), c.place);
            QCOMPARE(text(control), c.text);
        }
        QCOMPARE(w.control(QStringLiteral("Label14"))->parentWidget()->objectName(), QStringLiteral("Frame2"));
        QCOMPARE(w.control(QStringLiteral("setfilename"))->parentWidget()->objectName(), QStringLiteral("Frame3"));
        QCOMPARE(w.control(QStringLiteral("Frame3"))->toolTip(), QStringLiteral("为防学生乱改设置，请到安装目录编辑配置文件。"));
        // Kept out of the table because its text is built from examplePath().
        QCOMPARE(text(w.control(QStringLiteral("Label12"))), QStringLiteral("例如：") + examplePath());
        for (const char *name : {"setfilename", "Command1", "Command2"})
            QVERIFY2(!w.control(QString::fromLatin1(name))->isEnabled(), name);
        // Being the default button lets Enter trigger it from anywhere in the dialog.
        QVERIFY(qobject_cast<QPushButton *>(w.control(QStringLiteral("cmdOK")))->isDefault());
        const QImage daisies(QStringLiteral(":/art/daisies.jpg"));
        QVERIFY(!daisies.isNull());
        // The pixmap is converted to the resource image's format first, so the comparison is
        // pixel-for-pixel rather than format-sensitive.
        QCOMPARE(qobject_cast<QLabel *>(w.control(QStringLiteral("Picture1")))->pixmap().toImage().convertToFormat(daisies.format()),
                 daisies);
    }

    void theAboutBoxNamesTheProgram()
    {
        AboutBox about;
        QCOMPARE(about.windowTitle(), QStringLiteral("关于 Orvane"));
        QCOMPARE(about.size(), QSize(459, 303));
        QCOMPARE(text(about.control(QStringLiteral("lblTitle"))), QStringLiteral("Orvane"));
        QCOMPARE(text(about.control(QStringLiteral("lblVersion"))), QStringLiteral("版本 1.5.0"));
        // The update line is checked by shape only: four, two and two digits joined by hyphens.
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
        // grab() needs a painted window, hence showing and waiting for exposure first.
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        const QImage shot = about.grab().toImage();
        // At x = 200, row 263 is the grey line and rows 264 and 265 are white.
        QCOMPARE(shot.pixelColor(200, 263), QColor(128, 128, 128));
        QCOMPARE(shot.pixelColor(200, 264), QColor(Qt::white));
        QCOMPARE(shot.pixelColor(200, 265), QColor(Qt::white));
    }

    // --- closing with the keyboard ---
    void enterAndEscClose_data()
    {
        QTest::addColumn<CloseCase>("c");
        const CloseCase cases[] = {
            {.name = "settings window Enter", .kind = SecondaryWindow::Settings, .key = Qt::Key_Return},
            {.name = "settings window Esc", .kind = SecondaryWindow::Settings, .key = Qt::Key_Escape},
            {.name = "about box Enter", .kind = SecondaryWindow::About, .key = Qt::Key_Return},
            {.name = "about box Esc", .kind = SecondaryWindow::About, .key = Qt::Key_Escape},
        };
        for (const CloseCase &c : cases)
            QTest::newRow(c.name) << c;
    }
    void enterAndEscClose()
    {
        QFETCH(CloseCase, c);
        // Written first, so both windows find a configuration file when they start.
        writeIni(QString::fromUtf8(defaultConfiguration()));
        auto window = makeWindow();
        // Declared after the main window, so as a local it is destroyed before it at scope end.
        SecondaryWindows windows(*window, &messages);
        // A QPointer, so the final check can tell a destroyed dialog from a hidden one.
        QPointer<QDialog> w = windows.show(c.kind);
        QVERIFY(w);
        // Key clicks only reach a dialog once it is the active window.
        QVERIFY(QTest::qWaitForWindowActive(w));
        QVERIFY(w->focusWidget());
        QCOMPARE(w->focusWidget()->objectName(), QStringLiteral("cmdOK"));   // the button has the focus first
        QTest::keyClick(w->focusWidget(), c.key);
        // The registry forgets the dialog at once, before its deferred deletion has run.
        QVERIFY(!windows.window(c.kind));
        flushDeletes();
        QVERIFY(!w);   // destroyed, not just hidden
    }

    // --- one instance of each ---
    void showingTwiceShowsOneWindowInFront()
    {
        // First path; the file is rewritten with a second one later to show whether showing again
        // reloads it.
        writeIni(test::crlf({QStringLiteral("h"), QStringLiteral("Path=\\\\a\\first.txt")}));
        auto window = makeWindow();
        SecondaryWindows windows(*window, &messages);
        QDialog *settings = windows.show(SecondaryWindow::Settings);
        // QTRY_COMPARE, because activation arrives asynchronously from the window system.
        QTRY_COMPARE(QApplication::activeWindow(), settings);
        QDialog *about = windows.show(SecondaryWindow::About);
        QTRY_COMPARE(QApplication::activeWindow(), about);

        writeIni(test::crlf({QStringLiteral("h"), QStringLiteral("Path=\\\\a\\second.txt")}));
        // Showing an open kind again returns the same dialog rather than a new one.
        QCOMPARE(windows.show(SecondaryWindow::Settings), settings);
        QTRY_COMPARE(QApplication::activeWindow(), settings);   // brought to the front
        QCOMPARE(text(static_cast<SettingsWindow *>(settings)->control(QStringLiteral("setfilename"))),
                 QStringLiteral("\\\\a\\first.txt"));     // not loaded again
        // Settings windows are counted by their object name, readandset, among all top-level
        // widgets.
        int settingsWindows = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            settingsWindows += w->objectName() == QStringLiteral("readandset");
        QCOMPARE(settingsWindows, 1);
        // Raising the settings window leaves the about box open.
        QVERIFY(about->isVisible());

        // Closed with its own button, it is gone; the next show loads the file anew.
        QPointer<QDialog> old = settings;
        QTest::mouseClick(static_cast<SettingsWindow *>(settings)->control(QStringLiteral("cmdOK")), Qt::LeftButton);
        // Cleared from the registry as soon as the button closes it, before deletion.
        QCOMPARE(windows.window(SecondaryWindow::Settings), nullptr);
        flushDeletes();
        QVERIFY(!old);
        auto *fresh = static_cast<SettingsWindow *>(windows.show(SecondaryWindow::Settings));
        // The new dialog reads the file as it stands now, so it shows the second path.
        QCOMPARE(text(fresh->control(QStringLiteral("setfilename"))), QStringLiteral("\\\\a\\second.txt"));

        // The close box does the same.
        QPointer<QDialog> aboutGone = about;
        // close() takes the same route as the title bar's close box.
        about->close();
        QCOMPARE(windows.window(SecondaryWindow::About), nullptr);
        flushDeletes();
        QVERIFY(!aboutGone);
        QVERIFY(windows.show(SecondaryWindow::About));
    }

    void thePictureButtonsShowTheirWindows()
    {
        writeIni(QString::fromUtf8(defaultConfiguration()));
        auto window = makeWindow();
        SecondaryWindows windows(*window, &messages);
        // The About factory is replaced with one that counts constructions; the last click on an
        // already open about box must not build a second one, so made stays at 1.
        int made = 0;
        windows.setFactory(SecondaryWindow::About, [&made] { ++made; return new AboutBox; });
        const struct {
            const char *normal;
            const char *highlighted;
            SecondaryWindow kind;
        } buttons[] = {{.normal = "imgcmd1", .highlighted = "imgcmd11", .kind = SecondaryWindow::Settings},
                       {.normal = "imgcmd2", .highlighted = "imgcmd22", .kind = SecondaryWindow::Lookup},
                       {.normal = "imgcmd3", .highlighted = "imgcmd33", .kind = SecondaryWindow::About},
                       {.normal = "imgcmd4", .highlighted = "imgcmd44", .kind = SecondaryWindow::MistakeBook}};
        for (const auto &b : buttons) {
            // Hovering a normal image shows its highlighted twin, and the click has to go to that
            // twin.
            QTest::mouseMove(window->label(QString::fromLatin1(b.normal)));
            QVERIFY(window->label(QString::fromLatin1(b.highlighted))->isVisible());
            QTest::mouseClick(window->label(QString::fromLatin1(b.highlighted)), Qt::LeftButton);
            QVERIFY2(windows.window(b.kind) && windows.window(b.kind)->isVisible(), b.highlighted);
            // Each dialog's native window has the main window as transient parent, which keeps it
            // tied to and stacked above the main window.
            QCOMPARE(windows.window(b.kind)->windowHandle()->transientParent(), window->windowHandle());
        }
        QTest::mouseClick(window->label(QStringLiteral("imgcmd33")), Qt::LeftButton);
        QCOMPARE(made, 1);
        // The main window stays usable beside them.
        QTest::keyClick(window.get(), Qt::Key_F5);
        QVERIFY(window->label(QStringLiteral("imgg"))->isVisible());
    }

    // Runs in the application's own event loop, which is where the program ends with its last window.
    void closingTheMainWindowLeavesThemOpen()
    {
        writeIni(QString::fromUtf8(defaultConfiguration()));
        auto window = makeWindow();
        SecondaryWindows windows(*window, &messages);
        QPointer<QDialog> about = windows.show(SecondaryWindow::About);
        QVERIFY(QTest::qWaitForWindowExposed(about));
        bool aboutOpenAfterMain = false;
        bool closedLast = false;
        // Both timers fire only once exec() below is running; the main window closes at 0 ms.
        QTimer::singleShot(0, window.get(), [&] { window->close(); });
        // With about as the context object, this never fires if the about box is already
        // destroyed, leaving closedLast false.
        QTimer::singleShot(200, about, [&] {
            aboutOpenAfterMain = about->isVisible() && !window->isVisible();
            closedLast = true;
            about->close();
        });
        // Guard timer: if the application does not quit by itself after its last window closes,
        // exec() returns 2 and the comparison fails.
        QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(2); });
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY2(closedLast, "the program ended with the main window");
        QVERIFY(aboutOpenAfterMain);
    }

    // The 错字本 works on the main window's practice: it closes with it, the program ends, and the stretch
    // of practice ends when the main window closed, not when the last window went.
    void closingTheMainWindowClosesTheBookAndEndsTheStretch()
    {
        writeIni(QString::fromUtf8(defaultConfiguration()));
        test::writeText(dir->filePath(QStringLiteral("练习文件/a.txt")), test::crlf({QStringLiteral("中国人民")}));
        QTemporaryDir records;
        // Records go to a separate temporary folder so the history database can be reopened after
        // both windows are gone.
        auto window = test::showMainWindow(dir->path(), *this, records.path());
        auto windows = std::make_unique<SecondaryWindows>(*window, &messages);
        // Queued as the answer of the fake open dialog, which F10 then uses to load the practice
        // file.
        dialogs.opens.push_back(dir->filePath(QStringLiteral("练习文件/a.txt")));
        QTest::keyClick(window.get(), Qt::Key_F10);
        window->inputBox()->insert(QStringLiteral("中"));   // the stretch starts at 36000 s
        QPointer<QDialog> book = windows->show(SecondaryWindow::MistakeBook);
        QVERIFY(QTest::qWaitForWindowExposed(book));
        QTimer::singleShot(0, window.get(), [&] {
            // 60 s of practice pass before the close and 17 s after it; the stretch recorded must
            // be 60, not 77.
            clock.now += 60;
            window->close();
            clock.now += 17;   // whatever happens later is not practice
        });
        QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(2); });
        QCOMPARE(QApplication::exec(), 0);
        // The book must be destroyed or at least hidden once the main window has closed.
        QVERIFY(!book || !book->isVisible());
        // Closing the main window stopped the practice clock.
        QVERIFY(!window->tutor().model().clockRunning);
        windows.reset();   // as the program ends: its windows first, then the main window
        window.reset();    // quitting saves nothing more
        // Reopens the history database from disk, so only what was actually saved is counted.
        LearnerRecord record(records.filePath(QStringLiteral("history.db")));
        QVERIFY(record.open());
        const std::vector<Stretch> stretches = record.stretches();
        QCOMPARE(stretches.size(), size_t(1));
        QCOMPARE(stretches[0].seconds, 60.0);
    }
};

// Creates the QApplication and runs each private slot in turn, with init() before and cleanup()
// after every test function and every data row.
QTEST_MAIN(SecondaryWindowsTest)
#include "secondary_windows_test.moc"
