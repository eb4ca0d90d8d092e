// The 错字本 window on a learner's record: the weak characters weakest first with their pictures, codes
// and keys, taking one out, the setting that takes them out, practising them in the main window, the
// export, the progress chart by its pixels, and how the main window opens it.
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include "tests/common/dictionary_fixture.h"
#include "tests/common/tutor_fixture.h"
#include "tests/common/tutor_probe.h"
#include "tests/window/shown_form.h"
#include "ui/fonts.h"
#include "ui/main_window.h"
#include "ui/mistake_book_window.h"
#include "ui/progress_chart.h"
#include "ui/secondary_windows.h"

using namespace orvane;

namespace {

// The colour of the one decomposition picture of the program folder, the picture of 我.
const QColor kPictureColour(0, 160, 80);

// Builds a time on the given day of a fixed month, with minute 0 by default; at(2, 9, 58) plus 120
// s is 10:00 on the same day.
QDateTime at(int day, int hour, int minute = 0) { return QDateTime(QDate(2026, 3, day), QTime(hour, minute)); }

// Objects handed to deleteLater are destroyed only when DeferredDelete events are delivered;
// sending them now lets a test find a closed window gone, or get a new one.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Every colour channel must lie within tolerance and alpha is ignored; with the default of 10, a
// green of 160 matches 150 to 170.
bool near(QColor got, QColor want, int tolerance = 10)
{
    return std::abs(got.red() - want.red()) <= tolerance && std::abs(got.green() - want.green()) <= tolerance
           && std::abs(got.blue() - want.blue()) <= tolerance;
}

// Builds the failure text for a pixel check, giving the colour and the point.
QByteArray describe(QColor c, QPointF p)
{
    return QStringLiteral("rgb(%1,%2,%3) at %4,%5").arg(c.red()).arg(c.green()).arg(c.blue()).arg(p.x()).arg(p.y()).toUtf8();
}

// Clips r to the image first, so a box reaching past an edge counts only real pixels; QRect's
// right and bottom are inclusive, hence <=, and each accepted pixel adds one.
int count(const QImage &image, QRect r, const std::function<bool(QColor)> &wanted)
{
    int n = 0;
    r &= image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += wanted(image.pixelColor(x, y));
    return n;
}

// One stretch of practice as the recorder keeps it.
Stretch stretch(const QString &text, const QDateTime &start, int seconds, int keystrokes, int right)
{
    // The end is the start plus the seconds, which are also stored as a double; 60 s with 30
    // keystrokes is 30 per minute.
    return Stretch{.text = text, .start = start, .end = start.addSecs(seconds), .seconds = double(seconds),
                   .keystrokes = keystrokes, .rightKeystrokes = right};
}

struct ExportCase {
    const char *name;
    QString chosen;    // relative to the test folder; empty = the dialog cancelled
    QString written;   // the file expected, relative to the test folder; empty = none
    bool reported;     // a message says how it went
    // Whether the export succeeded; a reported failure shows the chosen path instead of a written
    // one.
    bool worked;
};

struct UnavailableCase {
    const char *name;
    bool recordFolder;   // false: the tutor keeps no record at all
    QString reason;      // part of what the window says
};

} // namespace

// Lets QFETCH carry the two case structs as test data.
Q_DECLARE_METATYPE(ExportCase)
Q_DECLARE_METATYPE(UnavailableCase)

class MistakeBookWindowTest : public QObject, test::Fakes {
    Q_OBJECT

private:
    // Made afresh for each test in init: dir is the program folder, and records is the folder for
    // the learner record.
    std::unique_ptr<QTemporaryDir> dir, records;
    std::unique_ptr<MainWindow> form;
    std::unique_ptr<SecondaryWindows> windows;   // destroyed before the main window it serves

    QString path(const QString &relative) const { return dir->filePath(relative); }
    // Reaches the tutor's record through TutorProbe, so tests write mistakes and stretches
    // straight into the record the window reads.
    LearnerRecord &record() { return TutorProbe::record(form->tutor()); }

    // A new main window on dir with the given record folder, and a SecondaryWindows over it that
    // uses the fixture's message and dialog fakes.
    void showForm(const QString &dataFolder)
    {
        form = test::showMainWindow(dir->path(), *this, dataFolder);
        windows = std::make_unique<SecondaryWindows>(*form, &messages, &dialogs);
    }
    // Gives null if the window shown is not a MistakeBookWindow; a window that is not exposed only
    // logs a warning, so the checks after it still run.
    MistakeBookWindow *openBook()
    {
        auto *book = qobject_cast<MistakeBookWindow *>(windows->show(SecondaryWindow::MistakeBook));
        if (book && !QTest::qWaitForWindowExposed(book))
            qWarning("book not exposed");
        return book;
    }
    static QAbstractItemModel *rows(MistakeBookWindow *book) { return book->table()->model(); }
    // Reads through the model, not the view, so it does not depend on drawing or scrolling.
    static QString cell(MistakeBookWindow *book, int row, int column, int role = Qt::DisplayRole)
    {
        return rows(book)->data(rows(book)->index(row, column), role).toString();
    }
    // Column 1 holds the character of each row.
    static QStringList characters(MistakeBookWindow *book)
    {
        QStringList shown;
        for (int row = 0; row < rows(book)->rowCount(); ++row)
            shown << cell(book, row, 1);
        return shown;
    }
    // Null when no control has that name or it is of another type, so a test then fails on the
    // null pointer.
    template <typename W>
    static W *control(MistakeBookWindow *book, const char *name)
    {
        return qobject_cast<W *>(book->control(QString::fromLatin1(name)));
    }
    // Commits text with no preedit before it.
    static void commit(QWidget *box, const QString &text)
    {
        QInputMethodEvent event;
        event.setCommitString(text);
        QCoreApplication::sendEvent(box, &event);
    }
    // 中 missed three times, 我 twice, 们 once and a day earlier.
    void missThreeCharacters()
    {
        // Three misses a minute apart from 9:58, so the last falls at 10:00, the time that row 0
        // shows.
        for (int k = 0; k < 3; ++k)
            QVERIFY(record().recordMistake(QStringLiteral("中"), QStringLiteral("钟"), QStringLiteral("课文.txt"), 1, at(2, 9, 58).addSecs(60 * k)));
        // Two misses from 9:29, the last at 9:30.
        for (int k = 0; k < 2; ++k)
            QVERIFY(record().recordMistake(QStringLiteral("我"), QStringLiteral("找"), QStringLiteral("课文.txt"), 2, at(2, 9, 29).addSecs(60 * k)));
        // One miss at 8:15 on the day before.
        QVERIFY(record().recordMistake(QStringLiteral("们"), QStringLiteral("门"), QStringLiteral("课文.txt"), 3, at(1, 8, 15)));
    }

private slots:
    void initTestCase() { installFontSubstitutions(); }
    // Before each test: fresh folders, cleared fakes, a three-entry dictionary and one picture,
    // for 我 only.
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        records = std::make_unique<QTemporaryDir>();
        messages.shown.clear();
        dialogs.saves.clear();
        dialogs.saveCalls.clear();
        pictures.loaded.clear();
        test::writeTable(path(QStringLiteral("CiKu.db")), {{QStringLiteral("中"), QStringLiteral("khk")},
                                                           {QStringLiteral("我"), QStringLiteral("trnt")},
                                                           {QStringLiteral("们"), QStringLiteral("wun")}});
        QDir(dir->path()).mkpath(QStringLiteral("拆字图"));
        QDir(dir->path()).mkpath(QStringLiteral("练习进度"));
        QImage picture(217, 52, QImage::Format_RGB32);
        picture.fill(kPictureColour);
        QVERIFY(picture.save(path(QStringLiteral("拆字图/我.gif")), "PNG"));   // the loader goes by content
    }
    // Secondary windows go before the main window they serve; other top-level windows left by a
    // test are closed and their deletions run, so none reaches the next test.
    void cleanup()
    {
        windows.reset();
        form.reset();
        for (QWidget *w : QApplication::topLevelWidgets())
            w->close();
        flushDeletes();
    }

    void listsTheWeakestFirstWithPictureCodeAndKeys()
    {
        showForm(records->path());
        missThreeCharacters();
        MistakeBookWindow *book = openBook();
        QVERIFY(book);
        QCOMPARE(book->objectName(), QStringLiteral("frmCuozi"));
        // The title counts the three characters.
        QCOMPARE(book->windowTitle(), QStringLiteral("错字本（3 个字）"));
        // Most mistakes first: 3, then 2, then 1.
        QCOMPARE(characters(book), (QStringList{QStringLiteral("中"), QStringLiteral("我"), QStringLiteral("们")}));
        const struct {
            int row;
            QString code, keys, wrong, lastWrong;
        } expected[] = {
            {0, QStringLiteral("khk"), QStringLiteral("K H K 空格"), QStringLiteral("3"), QStringLiteral("2026-03-02 10:00")},
            {1, QStringLiteral("trnt"), QStringLiteral("T R N T"), QStringLiteral("2"), QStringLiteral("2026-03-02 09:30")},
            {2, QStringLiteral("wun"), QStringLiteral("W U N 空格"), QStringLiteral("1"), QStringLiteral("2026-03-01 08:15")},
        };
        for (const auto &e : expected) {
            QCOMPARE(cell(book, e.row, 2), e.code);
            QCOMPARE(cell(book, e.row, 3), e.keys);
            QCOMPARE(cell(book, e.row, 4), e.wrong);
            // Column 5 shows 0 for every row, since no right tries were recorded.
            QCOMPARE(cell(book, e.row, 5), QStringLiteral("0"));
            QCOMPARE(cell(book, e.row, 6), e.lastWrong);
        }
        QVERIFY(control<QLabel>(book, "lblCount")->text().contains(QStringLiteral("3 个字")));
        QVERIFY(!control<QLabel>(book, "lblUnavailable")->isVisible());

        // On screen: the picture of 我 in its row, and 中, which has none, drawn as a large character.
        QTableView *table = book->table();
        const QImage shot = table->viewport()->grab().toImage();
        const QRect withPicture = table->visualRect(rows(book)->index(1, 0));
        // The centre of 我's picture cell has the picture's colour.
        QVERIFY2(near(shot.pixelColor(withPicture.center()), kPictureColour), describe(shot.pixelColor(withPicture.center()), withPicture.center()));
        const QRect without = table->visualRect(rows(book)->index(0, 0));
        // 中's cell has no pixel even loosely (within 40) like the picture colour.
        QVERIFY(count(shot, without, [](QColor c) { return near(c, kPictureColour, 40); }) == 0);
        // Counts pixels darker than grey 100 in that cell; more than 60 means a large character
        // was drawn.
        const int ink = count(shot, without, [](QColor c) { return qGray(c.rgb()) < 100; });
        QVERIFY2(ink > 60, QByteArray::number(ink));   // a character of about 28 pixels, not a small one
        QCOMPARE(rows(book)->data(rows(book)->index(0, 0), Qt::FontRole).value<QFont>().family(), QStringLiteral("楷体_GB2312"));
    }

    // Punctuation and letters that an earlier version put into the book are not shown, nor practised.
    void holdsOnlyChineseCharacters()
    {
        showForm(records->path());
        missThreeCharacters();
        // A comma, a letter and a digit, each recorded as a mistake; the list and the title count
        // still hold only the three characters.
        for (const char *other : {"，", "a", "1"})
            QVERIFY(record().recordMistake(QString::fromUtf8(other), QStringLiteral("x"), QStringLiteral("课文.txt"), 3, at(2, 9, 59)));
        MistakeBookWindow *book = openBook();
        QCOMPARE(characters(book), (QStringList{QStringLiteral("中"), QStringLiteral("我"), QStringLiteral("们")}));
        QCOMPARE(book->windowTitle(), QStringLiteral("错字本（3 个字）"));
    }

    // The main window's faces and colours: 宋体 for every control (the table's character columns keep
    // their larger print and brush faces), the grey frame, white panels, blue course-button buttons.
    void looksLikeTheMainWindow()
    {
        showForm(records->path());
        missThreeCharacters();
        MistakeBookWindow *book = openBook();
        // The & marks C as the button's shortcut letter.
        QCOMPARE(control<QPushButton>(book, "cmdOK")->text(), QStringLiteral("关闭(&C)"));
        const QFont song = programFont(QStringLiteral("宋体"), 10.5);
        // Every visible child is compared with 宋体 at 10.5 by family and pixel size, and hidden
        // ones are skipped.
        for (QWidget *w : book->findChildren<QWidget *>()) {
            if (!w->isVisible())
                continue;
            const QByteArray what = w->metaObject()->className() + QByteArray(" ") + w->objectName().toUtf8();
            QVERIFY2(w->font().family() == song.family() && w->font().pixelSize() == song.pixelSize(), what);
        }
        const QImage shot = book->grab().toImage();
        // Four pixels up and left of the count label lies the frame's colour.
        const QPoint frame = control<QLabel>(book, "lblCount")->geometry().topLeft() - QPoint(4, 4);
        QCOMPARE(shot.pixelColor(frame), QColor(232, 235, 240));
        const QRect table = book->table()->geometry();
        // 12 pixels inside the table's bottom-right corner is white, within 2 per channel.
        QVERIFY(near(shot.pixelColor(table.bottomRight() - QPoint(12, 12)), Qt::white, 2));
        for (const char *name : {"cmdPractise", "cmdExport", "cmdOK"}) {
            const QRect button = control<QPushButton>(book, name)->geometry();
            // A pixel counts as blue when its blue exceeds its red by more than 60, and over half
            // of each button's area must be blue.
            const int blue = count(shot, button, [](QColor c) { return c.blue() > c.red() + 60; });
            QVERIFY2(blue > button.width() * button.height() / 2, name);
        }
    }

    // Only the rows on screen look up their pictures; the others when scrolled to.
    void looksUpOnlyTheRowsShown()
    {
        // The record is filled before any window opens, in the file the tutor opens from the
        // records folder.
        LearnerRecord filled(records->path() + QStringLiteral("/history.db"));
        QVERIFY(filled.open());
        constexpr int kCharacters = 1000;
        // 1000 characters from U+4E00 onward, one second apart, each its own row.
        for (int k = 0; k < kCharacters; ++k)
            QVERIFY(filled.recordMistake(QString(QChar(0x4E00 + k)), QStringLiteral("x"), QStringLiteral("t.txt"), 1,
                                                 at(2, 9).addSecs(k)));
        // A Tutor built directly, with no main window.
        Tutor tutor(dir->path(), platform(), records->path());
        tutor.windowShown();   // opens the record, as the main window does once it is on screen
        QVERIFY(tutor.record().isOpen());
        // The counts below are read from the fixture's pictures.loaded.
        QtPictureLoader shown;
        MistakeBookWindow book(tutor.mistakeBook(), shown, {}, {.messages = &messages, .dialogs = &dialogs});
        book.show();
        QVERIFY(QTest::qWaitForWindowExposed(&book));
        QCOMPARE(book.table()->model()->rowCount(), kCharacters);
        // Fewer than 40 look-ups for the rows on screen, but at least one.
        QVERIFY2(pictures.loaded.size() < 40, QByteArray::number(pictures.loaded.size()));
        QVERIFY(!pictures.loaded.isEmpty());
        const QString last = book.table()->model()->index(kCharacters - 1, 1).data().toString();
        QVERIFY(!pictures.loaded.join(QString()).contains(last));
        // repaint draws at once, so the bottom rows are looked up before the next check.
        book.table()->scrollToBottom();
        book.table()->viewport()->repaint();
        QVERIFY(pictures.loaded.join(QString()).contains(last));
        // Under 80 in all: the rows scrolled past were not looked up.
        QVERIFY2(pictures.loaded.size() < 80, QByteArray::number(pictures.loaded.size()));
    }

    void takesTheSelectedCharacterOut()
    {
        showForm(records->path());
        missThreeCharacters();
        MistakeBookWindow *book = openBook();
        auto *takeOut = control<QPushButton>(book, "cmdTakeOut");
        QVERIFY(!takeOut->isEnabled());   // nothing chosen yet
        book->table()->selectRow(1);
        QVERIFY(takeOut->isEnabled());
        // Takes 我, in row 1, out of the book.
        QTest::mouseClick(takeOut, Qt::LeftButton);
        QCOMPARE(characters(book), (QStringList{QStringLiteral("中"), QStringLiteral("们")}));
        // The record, read at 10:00, holds the two left.
        const auto left = record().book(at(2, 10));
        QCOMPARE(left.size(), size_t(2));
        QVERIFY(std::none_of(left.begin(), left.end(), [](const WeakCharacter &c) { return c.character == QStringLiteral("我"); }));
        // The next one is chosen, ready to be taken out too.
        QCOMPARE(book->table()->selectionModel()->selectedRows().value(0).row(), 1);
        // Two more clicks empty the book, so after each click a row must still be chosen.
        QTest::mouseClick(takeOut, Qt::LeftButton);
        QTest::mouseClick(takeOut, Qt::LeftButton);
        QCOMPARE(characters(book), QStringList());
        QVERIFY(!takeOut->isEnabled());
        QVERIFY(!control<QPushButton>(book, "cmdPractise")->isEnabled());
        QVERIFY(control<QLabel>(book, "lblCount")->text().contains(QStringLiteral("还没有字")));
    }

    // A character taken out comes back with its counts as they were, the last one taken out first.
    void takingOutCanBeUndone()
    {
        showForm(records->path());
        missThreeCharacters();
        // One right try for 我 before the book opens, so its row shows a right count of 1 that must
        // come back after undo.
        QVERIFY(record().recordRight(QStringLiteral("我")));
        MistakeBookWindow *book = openBook();
        auto *takeOut = control<QPushButton>(book, "cmdTakeOut");
        auto *undo = control<QPushButton>(book, "cmdUndo");
        QVERIFY(!undo->isEnabled());   // nothing taken out yet
        const QStringList before = characters(book);
        QStringList rowOfWo;
        // Columns 2 to 6 of 我's row, kept for comparison after the undo.
        for (int column = 2; column < 7; ++column)
            rowOfWo << cell(book, 1, column);

        book->table()->selectRow(1);
        QTest::mouseClick(takeOut, Qt::LeftButton);   // 我
        QTest::mouseClick(takeOut, Qt::LeftButton);   // then 们, chosen after it
        QCOMPARE(characters(book), QStringList{QStringLiteral("中")});
        QVERIFY(undo->isEnabled());
        // The tooltip names the character that the next undo brings back, the last one taken out.
        QVERIFY2(undo->toolTip().contains(QStringLiteral("们")), qPrintable(undo->toolTip()));

        QTest::mouseClick(undo, Qt::LeftButton);
        QCOMPARE(characters(book), (QStringList{QStringLiteral("中"), QStringLiteral("们")}));
        QVERIFY2(undo->toolTip().contains(QStringLiteral("我")), qPrintable(undo->toolTip()));
        QTest::mouseClick(undo, Qt::LeftButton);
        QCOMPARE(characters(book), before);
        // The row brought back is chosen again.
        QCOMPARE(book->table()->selectionModel()->selectedRows().value(0).row(), 1);   // 我, chosen again
        QStringList rowNow;
        for (int column = 2; column < 7; ++column)
            rowNow << cell(book, 1, column);
        QCOMPARE(rowNow, rowOfWo);
        const auto kept = record().book(at(2, 10));
        const auto wo = std::find_if(kept.begin(), kept.end(), [](const WeakCharacter &c) { return c.character == QStringLiteral("我"); });
        QVERIFY(wo != kept.end());
        // The counts in the record are as they were before 我 was taken out.
        QCOMPARE(wo->wrong, 2);
        QCOMPARE(wo->right, 1);
        QCOMPARE(wo->rightInRow, 1);
        QVERIFY(!undo->isEnabled());
    }

    void theRightTriesThatTakeOneOutAreKept()
    {
        showForm(records->path());
        MistakeBookWindow *book = openBook();
        auto *times = control<QSpinBox>(book, "spnLeaveAfter");
        QCOMPARE(times->value(), LearnerRecord::kDefaultLeaveAfter);
        QCOMPARE(times->minimum(), 1);
        QCOMPARE(times->maximum(), 20);
        QVERIFY(times->text().contains(QStringLiteral("连续打对")) && times->text().contains(QStringLiteral("次自动移出")));
        times->setValue(5);
        // The value reaches the record at once.
        QCOMPARE(record().leaveAfter(), 5);
        // A second reader on the same file sees 5, so the value was saved to the file.
        LearnerRecord again(record().path());
        QVERIFY(again.open());
        QCOMPARE(again.leaveAfter(), 5);
        // A window opened afresh shows it.
        book->close();
        flushDeletes();
        // A book opened after the old one was destroyed reads the saved value.
        QCOMPARE(control<QSpinBox>(openBook(), "spnLeaveAfter")->value(), 5);
    }

    void practisingOpensTheTextInTheMainWindow()
    {
        showForm(records->path());
        missThreeCharacters();
        MistakeBookWindow *book = openBook();
        // Waits for the book to be active, so the click lands on a focused window.
        QTRY_COMPARE(QApplication::activeWindow(), book);
        QTest::mouseClick(control<QPushButton>(book, "cmdPractise"), Qt::LeftButton);
        // The main window's exercise is the tutor's mistake practice file.
        QCOMPARE(form->tutor().exercise().textPath(), form->tutor().mistakePracticePath());
        const QString line = form->label(QStringLiteral("lblianxi"))->text();
        QVERIFY2(line.startsWith(QStringLiteral("中")), qPrintable(line));   // shown, not only opened
        QVERIFY(form->inputBox()->isEnabled());
        // The main window takes focus while the book stays open.
        QTRY_COMPARE(QApplication::activeWindow(), form.get());
        QVERIFY(book->isVisible());
    }

    void exportsTheRecord_data()
    {
        QTest::addColumn<ExportCase>("c");
        const ExportCase cases[] = {
            {.name = "extension added", .chosen = QStringLiteral("进度"), .written = QStringLiteral("进度.csv"), .reported = true, .worked = true},
            {.name = "own extension kept", .chosen = QStringLiteral("进度.CSV"), .written = QStringLiteral("进度.CSV"), .reported = true, .worked = true},
            {.name = "cancelled", .chosen = QString(), .written = QString(), .reported = false, .worked = false},
            {.name = "folder missing", .chosen = QStringLiteral("无此文件夹/进度.csv"), .written = QString(), .reported = true, .worked = false},
        };
        for (const ExportCase &c : cases)
            QTest::newRow(c.name) << c;
    }
    // Each row queues a save path (or an empty one for a cancel), clicks 导出 and checks the dialog
    // call, the message and the files written.
    void exportsTheRecord()
    {
        QFETCH(ExportCase, c);
        showForm(records->path());
        // One stretch, 27 right of 30, so there is something to export.
        QVERIFY(record().startStretch(stretch(QStringLiteral("课文.txt"), at(1, 10), 60, 30, 27)));
        MistakeBookWindow *book = openBook();
        dialogs.saves.push_back(c.chosen.isEmpty() ? QString() : path(c.chosen));
        QTest::mouseClick(control<QPushButton>(book, "cmdExport"), Qt::LeftButton);

        // One save dialog, whatever the outcome, with the CSV filter and the default name.
        QCOMPARE(dialogs.saveCalls.size(), size_t(1));
        QCOMPARE(dialogs.saveCalls[0].filter, QStringLiteral("CSV 文件(*.csv)|*.csv"));
        QCOMPARE(dialogs.saveCalls[0].fileName, QStringLiteral("练习记录.csv"));
        QCOMPARE(messages.shown.size(), size_t(c.reported ? 1 : 0));
        if (c.reported) {
            // A failure shows the chosen path, while a success shows the written one, which may
            // have gained .csv.
            const QString shownPath = QDir::toNativeSeparators(path(c.worked ? c.written : c.chosen));
            // The whole path on a line of its own, and no space before a full stop.
            QVERIFY2(messages.shown[0].text.split(QLatin1Char('\r')).contains(shownPath), qPrintable(messages.shown[0].text));
            QVERIFY2(!messages.shown[0].text.contains(QStringLiteral(" 。")), qPrintable(messages.shown[0].text));
            QVERIFY(messages.shown[0].text.contains(c.worked ? QStringLiteral("已导出") : QStringLiteral("无法写入")));
            QCOMPARE(messages.shown[0].icon, c.worked ? MsgIcon::Information : MsgIcon::Exclamation);
        }
        // Only files at the top of the test folder are listed, without the dictionary, so nothing
        // is written for a cancel or a missing folder.
        QStringList files = QDir(dir->path()).entryList(QDir::Files);
        files.removeOne(QStringLiteral("CiKu.db"));
        QCOMPARE(files, c.written.isEmpty() ? QStringList() : QStringList{c.written});
        if (!c.written.isEmpty()) {
            const QByteArray csv = test::readBytes(path(c.written));
            // The file starts with the UTF-8 byte order mark.
            QVERIFY(csv.startsWith("\xEF\xBB\xBF"));
            // The stretch's text and its start time appear as a CSV row.
            QVERIFY(QString::fromUtf8(csv).contains(QStringLiteral("课文.txt,2026-03-01 10:00:00")));
        }
    }

    // Two days of known figures: 30 字/分 at 80% on 03-01 (text A), 60 字/分 at 95% on 03-02 (text B).
    void theChartDrawsTheFiguresOfEachDay()
    {
        showForm(records->path());
        // 30 keystrokes in 60 s with 24 right: 30 per minute at 80%.
        QVERIFY(record().startStretch(stretch(QStringLiteral("A.txt"), at(1, 10), 60, 30, 24)));
        // 60 in 60 s with 57 right: 60 per minute at 95%.
        QVERIFY(record().startStretch(stretch(QStringLiteral("B.txt"), at(2, 9), 60, 60, 57)));
        MistakeBookWindow *book = openBook();
        ProgressChart *chart = book->chart();
        auto *text = control<QComboBox>(book, "cboText");
        // One item for all texts and one for each text practised.
        QCOMPARE(text->count(), 3);
        QCOMPARE(text->itemText(0), QStringLiteral("全部文本"));
        QCOMPARE(text->itemText(1), QStringLiteral("A.txt"));
        QCOMPARE(chart->days().size(), size_t(2));

        using S = ProgressChart::Series;
        const QRectF plot = chart->plotRect();
        const QPointF speed0 = chart->pointOf(0, S::Speed), speed1 = chart->pointOf(1, S::Speed);
        const QPointF accuracy0 = chart->pointOf(0, S::Accuracy), accuracy1 = chart->pointOf(1, S::Accuracy);
        // Placed as the figures say: later to the right, twice the speed twice as high, the better accuracy higher.
        for (const QPointF &p : {speed0, speed1, accuracy0, accuracy1})
            QVERIFY2(plot.adjusted(0, -1, 0, 1).contains(p), describe(Qt::black, p));
        // With two days, the second point lies more than half the plot's width to the right.
        QVERIFY(speed1.x() > speed0.x() + plot.width() / 2);
        QCOMPARE(speed0.x(), accuracy0.x());
        // Day 2's speed stands twice as high above the floor as day 1's, within 1.5 pixels.
        QVERIFY(std::abs((plot.bottom() - speed1.y()) - 2 * (plot.bottom() - speed0.y())) < 1.5);
        QVERIFY(accuracy1.y() < accuracy0.y() - 10);
        // 60 字/分 tops an axis of five steps of 12; accuracy runs from 75% (the lowest day is 80%) to 100%.
        QVERIFY(std::abs(speed1.y() - plot.top()) < 1.5);
        // 80% is 5 of the axis's 25 points, 0.2 of the height, and 95% is 20 of 25, 0.8.
        QVERIFY(std::abs((plot.bottom() - accuracy0.y()) - 0.2 * plot.height()) < 1.5);
        QVERIFY(std::abs((plot.bottom() - accuracy1.y()) - 0.8 * plot.height()) < 1.5);

        QImage shot = chart->grab().toImage();
        // The pixel under each point has its series colour.
        for (const auto &[point, colour] : {std::pair{speed0, ProgressChart::kSpeedColour}, std::pair{speed1, ProgressChart::kSpeedColour},
                                            std::pair{accuracy0, ProgressChart::kAccuracyColour},
                                            std::pair{accuracy1, ProgressChart::kAccuracyColour}}) {
            const QPoint p = point.toPoint();
            QVERIFY2(near(shot.pixelColor(p), colour), describe(shot.pixelColor(p), p));
        }
        // Day labels under the points.
        const auto dark = [](QColor c) { return qGray(c.rgb()) < 140; };
        // More than 10 dark pixels in a 32 by 16 box under the first day's point.
        QVERIFY(count(shot, QRect(int(speed0.x()) - 16, int(plot.bottom()) + 4, 32, 16), dark) > 10);

        // Text A alone: one day, in the middle; the second day is gone.
        text->setCurrentIndex(1);
        QCOMPARE(chart->days().size(), size_t(1));
        shot = chart->grab().toImage();
        const QPoint alone = chart->pointOf(0, S::Speed).toPoint();
        // A single day sits at the horizontal centre, within a pixel.
        QVERIFY(std::abs(alone.x() - plot.center().x()) <= 1);
        QVERIFY2(near(shot.pixelColor(alone), ProgressChart::kSpeedColour), describe(shot.pixelColor(alone), alone));
        const QPoint gone = speed1.toPoint();
        // Where day 2's points were, nothing is even loosely (within 60) in the series colours.
        QVERIFY2(!near(shot.pixelColor(gone), ProgressChart::kSpeedColour, 60), describe(shot.pixelColor(gone), gone));
        const QPoint goneAccuracy = accuracy1.toPoint();
        QVERIFY(!near(shot.pixelColor(goneAccuracy), ProgressChart::kAccuracyColour, 60));
    }

    // One day at 90%, 75% or 50%: the accuracy axis starts below it, so that its point never lies on
    // the floor of the chart.
    void noDayLiesOnTheFloorOfTheChart_data()
    {
        // Of 40 keystrokes, 36, 30 and 20 right give 90%, 75% and 50%; a day at 75% still gets a
        // floor of 50, below its point.
        QTest::addColumn<int>("rightOfForty");
        QTest::addColumn<double>("bottom");
        QTest::newRow("90%") << 36 << 75.0;
        QTest::newRow("75%") << 30 << 50.0;
        QTest::newRow("50%") << 20 << 0.0;
    }
    void noDayLiesOnTheFloorOfTheChart()
    {
        QFETCH(int, rightOfForty);
        QFETCH(double, bottom);
        showForm(records->path());
        QVERIFY(record().startStretch(stretch(QStringLiteral("A.txt"), at(1, 10), 60, 40, rightOfForty)));
        ProgressChart *chart = openBook()->chart();
        QCOMPARE(chart->accuracyAxisBottom(), bottom);
        const QPointF point = chart->pointOf(0, ProgressChart::Series::Accuracy);
        // The point lies more than 10 pixels above the floor.
        QVERIFY2(point.y() < chart->plotRect().bottom() - 10, describe(Qt::black, point));
    }

    void anEmptyRecordSaysSo()
    {
        showForm(records->path());
        MistakeBookWindow *book = openBook();
        QVERIFY(book->chart()->days().empty());
        // An empty record gives the empty notice, with no points drawn.
        QCOMPARE(book->chart()->notice(), ProgressChart::kEmptyNotice);
        const QImage shot = book->chart()->grab().toImage();
        // No pixel even loosely in the speed colour.
        QCOMPARE(count(shot, shot.rect(), [](QColor c) { return near(c, ProgressChart::kSpeedColour, 30); }), 0);
        // The middle third of the chart must hold dark pixels of the notice's text.
        const QRect middle(shot.width() / 4, shot.height() / 3, shot.width() / 2, shot.height() / 3);
        QVERIFY(count(shot, middle, [](QColor c) { return qGray(c.rgb()) < 140; }) > 20);   // 还没有练习记录
        QVERIFY(control<QLabel>(book, "lblCount")->text().contains(QStringLiteral("还没有字")));
    }

    void anUnusableRecordIsExplained_data()
    {
        QTest::addColumn<UnavailableCase>("c");
        const UnavailableCase cases[] = {
            {.name = "record is a folder", .recordFolder = true, .reason = QStringLiteral("是一个文件夹")},
            {.name = "no record kept", .recordFolder = false, .reason = QStringLiteral("没有保存练习记录的文件夹")},
        };
        for (const UnavailableCase &c : cases)
            QTest::newRow(c.name) << c;
    }
    void anUnusableRecordIsExplained()
    {
        QFETCH(UnavailableCase, c);
        // history.db made as a folder, so the file the tutor looks for cannot be opened as a
        // record.
        QVERIFY(QDir(records->path()).mkpath(QStringLiteral("history.db")));
        // A Tutor with no record folder at all for the second row.
        Tutor tutor(dir->path(), platform(), c.recordFolder ? records->path() : QString());
        tutor.windowShown();
        messages.shown.clear();   // the main window's message, not the 错字本's
        QtPictureLoader shown;
        MistakeBookWindow book(tutor.mistakeBook(), shown, {}, {.messages = &messages, .dialogs = &dialogs});
        book.show();
        QVERIFY(QTest::qWaitForWindowExposed(&book));
        auto *reason = control<QLabel>(&book, "lblUnavailable");
        QVERIFY(reason->isVisible());
        QVERIFY2(reason->text().contains(c.reason), qPrintable(reason->text()));
        QVERIFY(!book.table()->isVisible());
        // Every control that uses the record is disabled; only cmdOK stays enabled.
        for (const char *name : {"cmdTakeOut", "cmdUndo", "cmdPractise", "cmdExport", "spnLeaveAfter", "cboText"})
            QVERIFY2(!book.control(QString::fromLatin1(name))->isEnabled(), name);
        QVERIFY(book.control(QStringLiteral("cmdOK"))->isEnabled());
        // The chart says that the record is unavailable, not that nothing was practised.
        QCOMPARE(book.chart()->notice(), ProgressChart::kUnavailableNotice);
        QCOMPARE(ProgressChart::kUnavailableNotice, QStringLiteral("练习记录无法使用"));
    }

    // A wrong character typed in the main window is in the book that Insert opens; a typed '-', whose
    // key code is Insert's, stays a character of the box.
    void insertOpensTheBookOfWhatWasTyped()
    {
        showForm(records->path());
        test::writeText(path(QStringLiteral("练习文件/t.txt")), test::crlf({QStringLiteral("我们学习")}));
        dialogs.opens.push_back(path(QStringLiteral("练习文件/t.txt")));
        QTest::keyClick(form.get(), Qt::Key_F10);
        // 门 where 们 is due is the one mistake.
        commit(form->inputBox(), QStringLiteral("我门"));
        QTest::keyClick(form->inputBox(), Qt::Key_Insert);
        auto *book = qobject_cast<MistakeBookWindow *>(windows->window(SecondaryWindow::MistakeBook));
        QVERIFY(book && book->isVisible());
        // The book opened by Insert holds 们 alone, with its keys.
        QCOMPARE(characters(book), QStringList{QStringLiteral("们")});
        QCOMPARE(cell(book, 0, 3), QStringLiteral("W U N 空格"));
        QCOMPARE(form->inputBox()->text(), QStringLiteral("我门"));   // Insert went no further

        // Closing and running the deletions destroys the book, so any later window would be a new
        // one.
        book->close();
        flushDeletes();
        form->activateWindow();
        form->inputBox()->setFocus();
        // The minus key is pressed in the box once the book is gone.
        QTest::keyClick(form->inputBox(), Qt::Key_Minus);
        QCOMPARE(form->inputBox()->text(), QStringLiteral("我门-"));
        // No book window was opened by '-'.
        QVERIFY(!windows->window(SecondaryWindow::MistakeBook));
    }

    // The book shown stays open while the learner practises; coming back to it shows the new mistakes.
    void comingBackShowsTheBookAsItIsNow()
    {
        showForm(records->path());
        missThreeCharacters();
        MistakeBookWindow *book = openBook();
        QTRY_COMPARE(QApplication::activeWindow(), book);
        form->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), form.get());
        // Five more misses on 们 while the main window is active make it the weakest, with 6
        // against 中's 3.
        for (int k = 0; k < 5; ++k)
            QVERIFY(record().recordMistake(QStringLiteral("们"), QStringLiteral("门"), QStringLiteral("课文.txt"), 3, at(2, 10)));
        // The open book still shows the old order until it is activated.
        QCOMPARE(characters(book).size(), 3);
        QCOMPARE(characters(book).front(), QStringLiteral("中"));
        book->activateWindow();
        // QTRY waits for the activation to refresh the list.
        QTRY_COMPARE(characters(book).front(), QStringLiteral("们"));
    }
};

// Creates the application and runs each private slot, with init and cleanup around every one.
QTEST_MAIN(MistakeBookWindowTest)
#include "mistake_book_window_test.moc"
