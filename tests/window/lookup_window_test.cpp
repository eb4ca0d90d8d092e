#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include "shell/fonts.h"
#include "tests/common/dictionary_fixture.h"
#include "tests/core/harness.h"
#include "wubi/findit.h"

using namespace orvane;

class FinditTest : public QObject, test::Fakes {
    Q_OBJECT

private:
    QTemporaryDir dir;

private slots:
    void initTestCase()
    {
        installFontSubstitutions();
        test::writeTable(dir.filePath(QStringLiteral("CiKu.db")),
                         {{QStringLiteral("中"), QStringLiteral("khk")}, {QStringLiteral("们"), QStringLiteral("wun")}});
        test::writeBytes(dir.filePath(QStringLiteral("拆字图/们.gif")), "GIF89a");
    }

    void looksUpTheLastCharacterAndClosesOnEscape()
    {
        MainWindow core(dir.path(), platform());
        Findit f(core);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QCOMPARE(f.windowTitle(), QStringLiteral("汉字拆分方法与编码查询（2500常用字/1000次常用字）"));
        QCOMPARE(f.label(QStringLiteral("lbbm1"))->text(), QStringLiteral("R"));
        QCOMPARE(f.label(QStringLiteral("imgfind"))->pixmap().size(), QSize(217, 52));   // the built-in example of 拆
        QTRY_VERIFY_WITH_TIMEOUT(f.txtfindit()->hasFocus(), 2500);   // the one-second focus timer

        f.txtfindit()->setText(QStringLiteral("我中"));
        QCOMPARE(f.label(QStringLiteral("lbbm1"))->text(), QStringLiteral("K"));
        QCOMPARE(f.label(QStringLiteral("lbbm4"))->text(), QString());
        QVERIFY(f.label(QStringLiteral("lbnotfind"))->isVisible());
        QVERIFY(!f.label(QStringLiteral("imgfind"))->isVisible());

        f.txtfindit()->setText(QStringLiteral("们"));
        QCOMPARE(f.label(QStringLiteral("lbbm3"))->text(), QStringLiteral("N"));
        QVERIFY(!f.label(QStringLiteral("lbnotfind"))->isVisible());
        QVERIFY(f.label(QStringLiteral("imgfind"))->isVisible());

        QTest::keyClick(f.txtfindit(), Qt::Key_Escape);
        QVERIFY(!f.isVisible());
    }

    void enterClosesToo()
    {
        MainWindow core(dir.path(), platform());
        Findit f(core);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        f.txtfindit()->setFocus();
        QTest::keyClick(f.txtfindit(), Qt::Key_Return);
        QVERIFY(!f.isVisible());
    }
};

QTEST_MAIN(FinditTest)
#include "lookup_window_test.moc"
