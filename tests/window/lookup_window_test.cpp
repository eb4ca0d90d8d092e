/*
 * Checks the character lookup window against a two-entry dictionary and one picture file written
 * into a temporary folder: setting the character box's text fills the code letter labels and shows
 * either the decomposition picture or the not-found label. Escape or Return hides the window.
 * initTestCase writes the files once, and each test opens its own WubiData over that folder.
 */
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include "tests/common/dictionary_fixture.h"
#include "tests/common/tutor_fixture.h"
#include "ui/fonts.h"
#include "ui/lookup_window.h"

using namespace orvane;

class LookupWindowTest : public QObject, test::Fakes {
    Q_OBJECT

private:
    QTemporaryDir dir;

private slots:
    void initTestCase()
    {
        installFontSubstitutions();
        // 中 has the three-letter code khk and 们 has wun; the labels show them in capitals, one
        // letter per label.
        test::writeTable(dir.filePath(QStringLiteral("CiKu.db")),
                         {{QStringLiteral("中"), QStringLiteral("khk")}, {QStringLiteral("们"), QStringLiteral("wun")}});
        // Only 们 gets a picture file, so looking up 中 shows the not-found label.
        test::writeBytes(dir.filePath(QStringLiteral("拆字图/们.gif")), "GIF89a");
    }

    void looksUpTheLastCharacterAndClosesOnEscape()
    {
        WubiData wubi(dir.path(), pictures);
        QVERIFY(wubi.openDictionary());
        QtPictureLoader shown;
        LookupWindow w(CharacterLookup(wubi), shown, &messages);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral("汉字拆分方法与编码查询（2500常用字/1000次常用字）"));
        // Before anything is typed, the window shows its built-in example.
        QCOMPARE(w.label(QStringLiteral("lbbm1"))->text(), QStringLiteral("R"));
        QCOMPARE(w.label(QStringLiteral("imgfind"))->pixmap().size(), QSize(217, 52));   // the built-in example of 拆
        // The timeout is longer than the one-second timer, so focus has time to arrive.
        QTRY_VERIFY_WITH_TIMEOUT(w.characterBox()->hasFocus(), 2500);   // the one-second focus timer

        // Only the last character, 中, is looked up: its first letter K appears, and the fourth
        // label is empty because khk has three letters.
        w.characterBox()->setText(QStringLiteral("我中"));
        QCOMPARE(w.label(QStringLiteral("lbbm1"))->text(), QStringLiteral("K"));
        QCOMPARE(w.label(QStringLiteral("lbbm4"))->text(), QString());
        QVERIFY(w.label(QStringLiteral("lbnotfind"))->isVisible());
        QVERIFY(!w.label(QStringLiteral("imgfind"))->isVisible());

        w.characterBox()->setText(QStringLiteral("们"));
        // wun gives N as its third letter, and 们's picture file is found.
        QCOMPARE(w.label(QStringLiteral("lbbm3"))->text(), QStringLiteral("N"));
        QVERIFY(!w.label(QStringLiteral("lbnotfind"))->isVisible());
        QVERIFY(w.label(QStringLiteral("imgfind"))->isVisible());

        QTest::keyClick(w.characterBox(), Qt::Key_Escape);
        QVERIFY(!w.isVisible());
    }

    void enterClosesToo()
    {
        WubiData wubi(dir.path(), pictures);
        QVERIFY(wubi.openDictionary());
        QtPictureLoader shown;
        LookupWindow w(CharacterLookup(wubi), shown, &messages);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Focus is set by hand here rather than waiting for the timer.
        w.characterBox()->setFocus();
        QTest::keyClick(w.characterBox(), Qt::Key_Return);
        QVERIFY(!w.isVisible());
    }
};

QTEST_MAIN(LookupWindowTest)
#include "lookup_window_test.moc"
