#include <QInputMethodEvent>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

#include "shell/fonts.h"
#include "shell/form1.h"
#include "tests/core/harness.h"
#include "tests/window/shown_form.h"

using namespace orvane;

class Form1Test : public QObject, test::Fakes {
    Q_OBJECT

private:
    QTemporaryDir dir;

    std::unique_ptr<Form1> makeForm() { return test::showForm(dir.path(), *this); }
    void openText(Form1 &form, const QStringList &lines)
    {
        const QString file = dir.filePath(QStringLiteral("练习文件/t.txt"));
        test::writeText(file, test::crlf(lines));
        dialogs.opens.push_back(file);
        QTest::keyClick(&form, Qt::Key_F10);
    }
    static void commit(QWidget *box, const QString &text)
    {
        QInputMethodEvent preedit(QStringLiteral("wq"), {});
        QCoreApplication::sendEvent(box, &preedit);
        QInputMethodEvent event;
        event.setCommitString(text);
        QCoreApplication::sendEvent(box, &event);
    }
    static QColor textColour(QLabel *l) { return l->palette().color(QPalette::WindowText); }

private slots:
    void initTestCase() { installFontSubstitutions(); }

    void startsWithTheLayoutInItsStartState()
    {
        auto form = makeForm();
        QCOMPARE(form->size(), QSize(794, 568));
        QVERIFY(form->windowTitle().startsWith(QStringLiteral("Orvane　Ver1.5")));
        QCOMPARE(form->label(QStringLiteral("lb1"))->geometry(), QRect(71, 158, 29, 29));
        QCOMPARE(form->label(QStringLiteral("lb2"))->x(), 98);
        QCOMPARE(form->label(QStringLiteral("lb24"))->x(), 691);
        QCOMPARE(form->label(QStringLiteral("lblianxi"))->pos(), QPoint(72, 159));
        QCOMPARE(form->txtInput()->geometry(), QRect(72, 200, 657, 41));
        QVERIFY(!form->txtInput()->isEnabled());
        QCOMPARE(form->txtInput()->maxLength(), 24);
        QCOMPARE(form->label(QStringLiteral("lbtime"))->text(), QStringLiteral("0:00:00"));
        QCOMPARE(form->label(QStringLiteral("lbshudu"))->text(), QStringLiteral("0"));
        QCOMPARE(form->label(QStringLiteral("lbZql"))->text(), QStringLiteral("100%"));
        QVERIFY(form->label(QStringLiteral("imghelphide"))->isVisible());
        for (const char *hidden : {"imgg", "imgn", "a", "y", "lbbmzi1", "lbshowno", "Image3", "imgcmd22"})
            QVERIFY2(!form->label(QString::fromLatin1(hidden))->isVisible(), hidden);
        QCOMPARE(textColour(form->label(QStringLiteral("lb5"))), QColor(Qt::white));
    }

    void thePracticeLineKeepsStepWithItsCells()
    {
        // 27 pixels a character, so the k-th character stands over cell k.
        QFontMetrics metrics(programFont(QStringLiteral("宋体"), 20.25));
        QCOMPARE(metrics.horizontalAdvance(QStringLiteral("床前明月光")), 5 * 27);
    }

    void committedTextIsCheckedAndColoured()
    {
        auto form = makeForm();
        openText(*form, {QStringLiteral("我们学习五笔")});
        QVERIFY(form->txtInput()->isEnabled());
        QVERIFY(form->txtInput()->hasFocus());
        QCOMPARE(form->label(QStringLiteral("lblianxi"))->text(), QStringLiteral("我们学习五笔"));
        commit(form->txtInput(), QStringLiteral("我门"));
        QCOMPARE(form->core().Types, 1);
        QCOMPARE(textColour(form->label(QStringLiteral("lb2"))), QColor(255, 0, 0));
        QCOMPARE(textColour(form->label(QStringLiteral("lb1"))), QColor(Qt::white));

        QTest::keyClick(form->txtInput(), Qt::Key_Backspace);
        QCOMPARE(form->txtInput()->text(), QStringLiteral("我"));
        QCOMPARE(textColour(form->label(QStringLiteral("lb2"))), QColor(Qt::white));
        commit(form->txtInput(), QStringLiteral("们"));
        QCOMPARE(form->core().Types, 2);
        QCOMPARE(form->core().RightTypes, 1);
        QVERIFY(textColour(form->label(QStringLiteral("lb2"))) != QColor(Qt::white));

        // The colour shows around the glyph on screen.
        const QImage shot = form->grab().toImage();
        const QPoint cell2 = form->label(QStringLiteral("lb2"))->geometry().center();
        bool greyAround = false;
        for (int dy = -12; dy <= 12 && !greyAround; ++dy)
            greyAround = shot.pixelColor(cell2.x() - 12, cell2.y() + dy) == QColor(180, 180, 180);
        QVERIFY(greyAround);
    }

    void eachKeyActsOnce()
    {
        auto form = makeForm();
        openText(*form, {QStringLiteral("一"), QStringLiteral("二")});
        dialogs.openCalls.clear();
        QTest::keyClick(form->txtInput(), Qt::Key_F10);
        QCOMPARE(dialogs.openCalls.size(), size_t(1));
        QTest::keyClick(form->txtInput(), Qt::Key_Left);
        QVERIFY(form->label(QStringLiteral("imgg"))->isVisible());
        QCOMPARE(form->core().BigHelp, QStringLiteral("横"));   // toggled once, not twice
        QCOMPARE(form->txtInput()->cursorPosition(), 0);
        QTest::keyClick(form->txtInput(), Qt::Key_Escape);
        QVERIFY(!form->label(QStringLiteral("imgg"))->isVisible());
        QTest::keyClick(form->txtInput(), Qt::Key_PageDown, Qt::ShiftModifier);
        QCOMPARE(form->label(QStringLiteral("lblianxi"))->text(), QStringLiteral("二"));
        QTest::keyClick(form->txtInput(), Qt::Key_F12, Qt::ShiftModifier);
        QCOMPARE(form->label(QStringLiteral("lblianxi"))->text(), QStringLiteral("一"));
    }

    void windowKeysWorkBeforeAText()
    {
        auto form = makeForm();
        QTest::keyClick(form.get(), Qt::Key_F9);
        QVERIFY(form->label(QStringLiteral("imgn"))->isVisible());
        QTest::keyClick(form.get(), Qt::Key_Up);
        QVERIFY(form->label(QStringLiteral("imgt"))->isVisible());
        QVERIFY(!form->label(QStringLiteral("imgn"))->isVisible());
        QTest::mouseClick(form->label(QStringLiteral("imghelphide")), Qt::LeftButton);
        QCOMPARE(form->core().Showhelp, QString());
    }

    void theClockTicksOnceASecond()
    {
        auto form = makeForm();
        openText(*form, {QStringLiteral("一二")});
        clock.now = 100.0f;
        commit(form->txtInput(), QStringLiteral("一"));
        clock.now = 101.0f;
        QTRY_COMPARE_WITH_TIMEOUT(form->label(QStringLiteral("lbtime"))->text(), QStringLiteral(" 0:00:01"), 2500);
        QCOMPARE(form->label(QStringLiteral("lbshudu"))->text(), QStringLiteral("60"));
    }
};

QTEST_MAIN(Form1Test)
#include "main_window_test.moc"
