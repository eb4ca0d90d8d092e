/*
 * Drives the main window through the fakes of test::Fakes, which are passed to the window as
 * *this. Each test builds a window on a temporary folder. Where a text is needed, it queues the
 * text's path for the fake open dialog and presses F10, types by sending input-method events, and
 * then checks labels, colours, counters, the learner record or rendered pixels. The window and the
 * test share the fakes, such as dialogs and clock, so a test sets them up before the key press or
 * commit that uses them. Font substitutions are installed once before any test, so sizes and pixel
 * checks rest on the same faces on every machine.
 */
#include <QAbstractButton>
#include <QFileDialog>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolTip>
#include <QTreeView>
#include <QtTest>

#include "engine/record/learner_record.h"
#include "tests/common/dictionary_fixture.h"
#include "tests/common/tutor_fixture.h"
#include "tests/window/shown_form.h"
#include "ui/app.h"
#include "ui/fonts.h"
#include "ui/main_window.h"

using namespace orvane;

// Inheriting test::Fakes gives the tests direct access to the same dialogs and clock fakes that
// showMainWindow hands the window through *this.
class MainWindowTest : public QObject, test::Fakes {
    Q_OBJECT

private:
    // Lives as long as the test object, so all tests share it and files written by one test stay
    // there for the next; openText always writes the same file under its 练习文件 folder.
    QTemporaryDir dir;

    // Each call gives a new window on the same folder, destroyed by the unique_ptr when the test
    // returns.
    std::unique_ptr<MainWindow> makeWindow() { return test::showMainWindow(dir.path(), *this); }
    // Writes the lines joined with CRLF into 练习文件/t.txt, queues that path for the fake open dialog
    // and presses F10, which is expected to take the queued path; a second call in one test
    // rewrites the same file.
    void openText(MainWindow &window, const QStringList &lines)
    {
        const QString file = dir.filePath(QStringLiteral("练习文件/t.txt"));
        test::writeText(file, test::crlf(lines));
        dialogs.opens.push_back(file);
        QTest::keyClick(&window, Qt::Key_F10);
    }
    // Sends a preedit event first and then a commit, so the box sees a composition under way
    // before the committed text arrives, as it would from a real input method.
    static void commit(QWidget *box, const QString &text)
    {
        QInputMethodEvent preedit(QStringLiteral("wq"), {});
        QCoreApplication::sendEvent(box, &preedit);
        QInputMethodEvent event;
        event.setCommitString(text);
        QCoreApplication::sendEvent(box, &event);
    }
    // Reads the text colour from the label's palette, which is what the window sets for each cell;
    // it does not look at painted pixels.
    static QColor textColour(QLabel *l) { return l->palette().color(QPalette::WindowText); }

private slots:
    // Runs once before every test, so the windows built later get the substituted faces that the
    // sizes and families below depend on.
    void initTestCase() { installFontSubstitutions(); }

    // With no text open the box is disabled, holds at most 24 characters, and the clock, speed and
    // accuracy labels show their zero values.
    void startsWithTheLayoutInItsStartState()
    {
        auto window = makeWindow();
        QCOMPARE(window->size(), QSize(794, 568));
        QVERIFY(window->windowTitle().startsWith(QStringLiteral("Orvane　Ver1.5")));
        QCOMPARE(window->label(QStringLiteral("lb1"))->geometry(), QRect(71, 158, 29, 29));
        QCOMPARE(window->label(QStringLiteral("lb2"))->x(), 98);
        QCOMPARE(window->label(QStringLiteral("lb24"))->x(), 691);
        QCOMPARE(window->label(QStringLiteral("lblianxi"))->pos(), QPoint(72, 159));
        QCOMPARE(window->inputBox()->geometry(), QRect(72, 200, 657, 41));
        QVERIFY(!window->inputBox()->isEnabled());
        QCOMPARE(window->inputBox()->maxLength(), 24);
        QCOMPARE(window->label(QStringLiteral("lbtime"))->text(), QStringLiteral("0:00:00"));
        QCOMPARE(window->label(QStringLiteral("lbshudu"))->text(), QStringLiteral("0"));
        QCOMPARE(window->label(QStringLiteral("lbZql"))->text(), QStringLiteral("100%"));
        QVERIFY(window->label(QStringLiteral("imghelphide"))->isVisible());
        // QVERIFY2 names the first of these labels that is found visible.
        for (const char *hidden : {"imgg", "imgn", "a", "y", "lbbmzi1", "lbshowno", "Image3", "imgcmd22"})
            QVERIFY2(!window->label(QString::fromLatin1(hidden))->isVisible(), hidden);
        // A cell not yet typed is white; the same white comes back after Backspace below.
        QCOMPARE(textColour(window->label(QStringLiteral("lb5"))), QColor(Qt::white));
        // The next character, where no picture can show it, in brush type.
        QCOMPARE(window->label(QStringLiteral("lbshowno"))->font().family(),
                 programFont(QStringLiteral("楷体_GB2312"), 42).family());
    }

    // Measures five characters together rather than one, so per-glyph rounding would add up and
    // show in the comparison.
    void thePracticeLineKeepsStepWithItsCells()
    {
        // 27 pixels a character, so the k-th character stands over cell k.
        QFontMetrics metrics(programFont(QStringLiteral("宋体"), 20.25));
        QCOMPARE(metrics.horizontalAdvance(QStringLiteral("床前明月光")), 5 * 27);
    }

    void committedTextIsCheckedAndColoured()
    {
        auto window = makeWindow();
        openText(*window, {QStringLiteral("我们学习五笔")});
        QVERIFY(window->inputBox()->isEnabled());
        QVERIFY(window->inputBox()->hasFocus());
        QCOMPARE(window->label(QStringLiteral("lblianxi"))->text(), QStringLiteral("我们学习五笔"));
        commit(window->inputBox(), QStringLiteral("我门"));   // a word in one piece: each character checked
        // Two characters committed in one event count as two keystrokes; 门 where 们 was due turns
        // cell 2 red, while cell 1, typed right, turns grey.
        QCOMPARE(window->tutor().exercise().counters().keystrokes, 2);
        QCOMPARE(textColour(window->label(QStringLiteral("lb2"))), QColor(255, 0, 0));
        QCOMPARE(textColour(window->label(QStringLiteral("lb1"))), QColor(180, 180, 180));

        // Deleting the wrong character sets its cell back to white and leaves the right one before
        // it.
        QTest::keyClick(window->inputBox(), Qt::Key_Backspace);
        QCOMPARE(window->inputBox()->text(), QStringLiteral("我"));
        QCOMPARE(textColour(window->label(QStringLiteral("lb2"))), QColor(Qt::white));
        // The retyped 们 adds a third keystroke but only a second right one, because the earlier 门
        // stays counted.
        commit(window->inputBox(), QStringLiteral("们"));
        QCOMPARE(window->tutor().exercise().counters().keystrokes, 3);
        QCOMPARE(window->tutor().exercise().counters().rightKeystrokes, 2);
        QVERIFY(textColour(window->label(QStringLiteral("lb2"))) != QColor(Qt::white));

        // The colour shows around the glyph on screen.
        const QImage shot = window->grab().toImage();
        // Looks along a 25-pixel column 12 pixels left of cell 2's centre for the grey of a right
        // character, stopping at the first match.
        const QPoint cell2 = window->label(QStringLiteral("lb2"))->geometry().center();
        bool greyAround = false;
        for (int dy = -12; dy <= 12 && !greyAround; ++dy)
            greyAround = shot.pixelColor(cell2.x() - 12, cell2.y() + dy) == QColor(180, 180, 180);
        QVERIFY(greyAround);
    }

    // What a keystroke gives the record waits for its frame; none of it is lost when the window closes
    // before the event loop comes round, nor when a new line starts first.
    void theRecordIsWrittenAfterTheFrame()
    {
        auto window = makeWindow();
        // The record's path is taken before typing, so the lambda below reads the same file the
        // tutor writes.
        const QString recordPath = window->tutor().record().path();
        const QString text = dir.filePath(QStringLiteral("练习文件/record.txt"));   // a progress file of its own
        test::writeText(text, test::crlf({QStringLiteral("我们"), QStringLiteral("学习")}));
        dialogs.opens.push_back(text);
        QTest::keyClick(window.get(), Qt::Key_F10);
        // Opens the record afresh on each call, so it counts only what has reached the file, and
        // asks for the book at a fixed later time; if the file cannot be opened it returns 99,
        // which no check below expects.
        auto mistakes = [&recordPath] {
            LearnerRecord reader(recordPath);
            return reader.open() ? reader.book(QDateTime(QDate(2026, 3, 3), QTime(0, 0))).size() : size_t(99);
        };
        // 找 in place of 我 is the first mistake.
        commit(window->inputBox(), QStringLiteral("找"));
        QCOMPARE(mistakes(), size_t(0));   // not yet: the frame comes first
        // The write is pending right after the commit, and QTRY_VERIFY turns the event loop until
        // the tutor has done it.
        QVERIFY(window->tutor().hasRecordsToWrite());
        QTRY_VERIFY(!window->tutor().hasRecordsToWrite());
        QCOMPARE(mistakes(), size_t(1));

        commit(window->inputBox(), QStringLiteral("门"));   // the line's second place, wrong; PageDown skips to the next
        QTest::keyClick(window->inputBox(), Qt::Key_PageDown);
        QCOMPARE(window->label(QStringLiteral("lblianxi"))->text(), QStringLiteral("学习"));
        commit(window->inputBox(), QStringLiteral("字"));
        commit(window->inputBox(), QStringLiteral("刁"));   // the new line's second place: not the old line's
        window->close();   // before the loop runs again
        // Four mistakes in all: 找 and 门 on the first line, then 字 and 刁 on the second; the last
        // two must be written by close itself, since no loop turn came between.
        QCOMPARE(mistakes(), size_t(4));
    }

    void eachKeyActsOnce()
    {
        auto window = makeWindow();
        openText(*window, {QStringLiteral("一"), QStringLiteral("二")});
        // Forgets the open call made by openText's F10, so only the next F10 is counted.
        dialogs.openCalls.clear();
        QTest::keyClick(window->inputBox(), Qt::Key_F10);
        QCOMPARE(dialogs.openCalls.size(), size_t(1));
        // Left pressed in the box shows imgg and switches chartChoice to Horizontal; the cursor
        // stays at 0 in the empty box.
        QTest::keyClick(window->inputBox(), Qt::Key_Left);
        QVERIFY(window->label(QStringLiteral("imgg"))->isVisible());
        QCOMPARE(window->tutor().chartChoice(), ChartChoice::Horizontal);   // toggled once, not twice
        QCOMPARE(window->inputBox()->cursorPosition(), 0);
        // Escape hides imgg again.
        QTest::keyClick(window->inputBox(), Qt::Key_Escape);
        QVERIFY(!window->label(QStringLiteral("imgg"))->isVisible());
        // Shift+PageDown moves to the second line, and Shift+F12 goes back to the first.
        QTest::keyClick(window->inputBox(), Qt::Key_PageDown, Qt::ShiftModifier);
        QCOMPARE(window->label(QStringLiteral("lblianxi"))->text(), QStringLiteral("二"));
        QTest::keyClick(window->inputBox(), Qt::Key_F12, Qt::ShiftModifier);
        QCOMPARE(window->label(QStringLiteral("lblianxi"))->text(), QStringLiteral("一"));
    }

    // F9 and Up act on the window while the input box is still disabled.
    void windowKeysWorkBeforeAText()
    {
        auto window = makeWindow();
        QTest::keyClick(window.get(), Qt::Key_F9);
        QVERIFY(window->label(QStringLiteral("imgn"))->isVisible());
        QTest::keyClick(window.get(), Qt::Key_Up);
        QVERIFY(window->label(QStringLiteral("imgt"))->isVisible());
        QVERIFY(!window->label(QStringLiteral("imgn"))->isVisible());
        // Clicking the cover with no text open turns no hints on and leaves the cover visible.
        QTest::mouseClick(window->label(QStringLiteral("imghelphide")), Qt::LeftButton);
        QVERIFY(!window->tutor().hintModes().hintsShown);   // no text: the cover stays
        QVERIFY(window->label(QStringLiteral("imghelphide"))->isVisible());
    }

    // A hint picture is scaled once and kept: drawn as a label that scales its contents draws it,
    // also when the picture comes back after another.
    void aHintPictureLooksAsAScalingLabelShowsIt()
    {
        // A program folder of its own, with a dictionary and pictures for the two characters of the text.
        QTemporaryDir own;
        // Both characters of the text get codes in the dictionary of this folder.
        test::writeTable(own.filePath(QStringLiteral("CiKu.db")), {{QStringLiteral("甲"), QStringLiteral("lhnh")},
                                                                   {QStringLiteral("乙"), QStringLiteral("nnll")}});
        // Writes a 97 by 23 picture in which a pixel takes the first colour when (7x + 3y) mod 5
        // is 0 or 1: (0,0) gets 'from' and (1,0), with 7 mod 5 = 2, gets 'to'. Since the colour
        // changes from pixel to pixel, any scaling other than the label's shows in the comparison.
        auto pictureFile = [&own](const QString &character, QColor from, QColor to) {
            QImage image(97, 23, QImage::Format_RGB32);
            for (int x = 0; x < image.width(); ++x)
                for (int y = 0; y < image.height(); ++y)
                    image.setPixelColor(x, y, (x * 7 + y * 3) % 5 < 2 ? from : to);
            const QString path = own.filePath(QStringLiteral("拆字图/") + character + QStringLiteral(".gif"));
            QDir().mkpath(QFileInfo(path).absolutePath());
            image.save(path, "PNG");   // the loader goes by content
            return path;
        };
        const QString first = pictureFile(QStringLiteral("甲"), Qt::darkRed, Qt::white);
        const QString second = pictureFile(QStringLiteral("乙"), Qt::blue, Qt::yellow);
        // The window runs on this folder, not the shared one, so it finds these pictures and this
        // dictionary.
        auto window = test::showMainWindow(own.path(), *this);
        const QString text = own.filePath(QStringLiteral("练习文件/t.txt"));
        test::writeText(text, test::crlf({QStringLiteral("甲乙甲")}));
        dialogs.opens.push_back(text);
        QTest::keyClick(window.get(), Qt::Key_F10);
        QTest::keyClick(window->inputBox(), Qt::Key_F2);   // the pictures shown after every change
        QLabel *shown = window->label(QStringLiteral("img_ci1"));
        // A plain label that scales its contents, sized like img_ci1, gives the expected pixels
        // for each picture.
        QLabel scaling;
        scaling.setScaledContents(true);
        scaling.resize(shown->size());
        // The first picture needs no typing, since the text starts with 甲; typing 甲 moves on to 乙,
        // and typing 乙 moves back to 甲, so the first picture returns after the second.
        const QString typed[] = {QString(), QStringLiteral("甲"), QStringLiteral("乙")};
        int k = 0;
        for (const QString &path : {first, second, first}) {
            if (!typed[k].isEmpty())
                commit(window->inputBox(), typed[k]);
            ++k;
            // The model names the file for the current character, and the reference label is fed
            // the window's own loaded image of that file.
            QCOMPARE(window->tutor().model().characterPicture.picture, path);
            scaling.setPixmap(QPixmap::fromImage(window->pictures().image(path)));
            // Both grabs are converted to RGB32, so only pixel values are compared, not image
            // formats.
            QCOMPARE(shown->grab().toImage().convertToFormat(QImage::Format_RGB32),
                     scaling.grab().toImage().convertToFormat(QImage::Format_RGB32));
        }
    }

    // The four picture buttons say what they do under the pointer, their normal pictures as their lit twins.
    void everyPictureButtonSaysWhatItDoes()
    {
        auto window = makeWindow();
        const struct {
            const char *normal, *lit;
            QString tip;
        } buttons[] = {
            {"imgcmd1", "imgcmd11", QStringLiteral("功能键与设置")},
            {"imgcmd2", "imgcmd22", QStringLiteral("拆字方法、编码查询")},
            {"imgcmd3", "imgcmd33", QStringLiteral("关于")},
            {"imgcmd4", "imgcmd44", QStringLiteral("错字本（Insert）")},
        };
        // The expected tip is read from the lit twin, while the help event goes to the normal
        // label, so the tip shown over the normal label must equal its twin's.
        for (const auto &b : buttons) {
            QLabel *normal = window->label(QString::fromLatin1(b.normal));
            QCOMPARE(window->label(QString::fromLatin1(b.lit))->toolTip(), b.tip);
            QVERIFY2(normal->isVisible(), b.normal);
            QHelpEvent ask(QEvent::ToolTip, normal->rect().center(), normal->mapToGlobal(normal->rect().center()));
            QCoreApplication::sendEvent(normal, &ask);
            QTRY_COMPARE(QToolTip::text(), b.tip);
            // Hidden after each button, so the next QTRY_COMPARE waits for a fresh tip rather than
            // seeing the previous one.
            QToolTip::hideText();
        }
    }

    // Qt's own dialogs speak Chinese once start-up has loaded Qt's translations: the open dialog of F10 as
    // the program shows it, the error it gives for a file that is not there, and its columns shown whole.
    void qtsOwnDialogsSpeakChinese()
    {
        // Fails at once if Qt's translations could not be installed into the application.
        QVERIFY(installQtTranslations(*qApp));
        auto window = makeWindow();
        // The window is handed over as a callback, which is read when a dialog is shown.
        QtFileDialogs fileDialogs([&window] { return window.get(); });
        QStringList english, cut;
        QString missingFileError;
        // Any run of two or more Latin letters counts as English.
        const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
        // showOpen below runs a modal loop, so the checks are queued to run inside it once the
        // dialog is the active modal widget.
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog && QTest::qWaitForWindowExposed(dialog));
            QStringList said;
            for (const QLabel *label : dialog->findChildren<QLabel *>())
                said << label->text();
            for (const QAbstractButton *button : dialog->findChildren<QAbstractButton *>())
                said << button->text() << button->toolTip();
            auto *files = dialog->findChild<QTreeView *>();
            QVERIFY(files && files->isVisible());
            // Each column at least as wide as its title and what it shows, once the folder (read in the
            // background) shows its text.
            auto cutColumns = [files] {
                QStringList cut;
                for (int column = 0; column < files->header()->count(); ++column) {
                    const int width = files->header()->sectionSize(column);
                    if (!files->isColumnHidden(column)
                        && (width < files->header()->sectionSizeHint(column)
                            || width < static_cast<QAbstractItemView *>(files)->sizeHintForColumn(column)))
                        cut << files->model()->headerData(column, Qt::Horizontal).toString();
                }
                return cut;
            };
            // Waits until the model has rows under the root, since the folder is read in the
            // background.
            QVERIFY(QTest::qWaitFor([files] { return files->model()->rowCount(files->rootIndex()) > 0; }));
            // Gives the columns up to a second to settle; the result is not checked here but read
            // again into cut.
            QTest::qWaitFor([&cutColumns] { return cutColumns().isEmpty(); }, 1000);
            cut = cutColumns();
            for (int column = 0; column < files->header()->count(); ++column)
                said << files->model()->headerData(column, Qt::Horizontal).toString();
            for (const QString &text : said)
                if (text.contains(word))
                    english << text;
            // A name typed that is not there: the dialog says so itself.
            QTimer::singleShot(0, [&] {
                // Runs inside the error box's own modal loop: it keeps the box's text, closes the
                // box, then queues the dialog's reject, so showOpen returns an empty name.
                auto *error = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                QVERIFY(error);
                missingFileError = error->text();
                error->reject();
                QTimer::singleShot(0, dialog, &QDialog::reject);
            });
            dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("不存在.txt"));
            // Calls accept by name; because the typed file does not exist, the dialog shows its
            // error box instead of closing.
            QMetaObject::invokeMethod(dialog, "accept");
        });
        // A long file name in the folder gives the name column wide content to fit.
        test::writeText(dir.filePath(QStringLiteral("练习文件/一篇名字很长很长很长的练习文本.txt")), test::crlf({QStringLiteral("一")}));
        const QString chosen = fileDialogs.showOpen(FileDialogSettings{.initDir = dir.filePath(QStringLiteral("练习文件")),
                                                                       .filter = QStringLiteral("文本文件(*.txt)|*.txt")});
        QVERIFY(chosen.isEmpty());
        QVERIFY2(english.isEmpty(), qPrintable(english.join(QStringLiteral(" | "))));
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(" | "))));
        // The message must mention 文件 and, with the typed name removed from a copy, hold no
        // English word.
        QVERIFY2(missingFileError.contains(QStringLiteral("文件")) && !QString(missingFileError).remove(QStringLiteral("不存在.txt")).contains(word),
                 qPrintable(missingFileError));
    }

    void theClockTicksOnceASecond()
    {
        auto window = makeWindow();
        openText(*window, {QStringLiteral("一二")});
        // The fake clock reads 100 s at the first keystroke; setting it to 101 s afterwards makes
        // one second pass.
        clock.now = 100.0f;
        commit(window->inputBox(), QStringLiteral("一"));
        clock.now = 101.0f;
        // Waits up to 2.5 s, so at least one real tick of the once-a-second timer falls inside;
        // the running time is shown with a leading space.
        QTRY_COMPARE_WITH_TIMEOUT(window->label(QStringLiteral("lbtime"))->text(), QStringLiteral(" 0:00:01"), 2500);
        // One character in one second gives 60 per minute.
        QCOMPARE(window->label(QStringLiteral("lbshudu"))->text(), QStringLiteral("60"));
    }
};

// Creates the application the widgets need and runs each private slot as a test.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
