// The main window's own ways of drawing, against what they stand in for: its caption labels against
// QLabel, pixel for pixel; its input box's flat panel; its day clock against Qt's local time.
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdlib>
#include <ctime>

#include "tests/common/tutor_fixture.h"
#include "tests/window/shown_form.h"
#include "ui/caption_label.h"
#include "ui/fonts.h"
#include "ui/main_window.h"
#include "ui/qt_platform.h"

using namespace orvane;

namespace {

// One label's appearance, applied whole by dress: name is only the failure message, font and
// points go to programFont, box picks a Box frame or none, and colour becomes the palette's
// WindowText.
struct Look {
    const char *name;
    QString caption;
    QString font;
    double points;
    Qt::Alignment alignment;
    bool box;
    QSize size;
    QColor colour;
};

// Gives a QLabel or a CaptionLabel (taken here as a QLabel&) the same look, so any pixel
// difference between the two comes from how they draw and not from how they were set up.
void dress(QLabel &l, const Look &look)
{
    l.setTextFormat(Qt::PlainText);
    l.setFont(programFont(look.font, look.points));
    l.setAlignment(look.alignment);
    l.setFrameShape(look.box ? QFrame::Box : QFrame::NoFrame);
    l.setFixedSize(look.size);
    // The label's own palette is copied and only WindowText is changed, so every other role stays
    // as the label had it.
    QPalette pal = l.palette();
    pal.setColor(QPalette::WindowText, look.colour);
    l.setPalette(pal);
    l.setText(look.caption);
}

// Both labels on one white parent, so that what each draws over is the same.
QImage drawn(QLabel &l)
{
    // The parent lives only for this call and owns the label just long enough to grab it.
    QWidget parent;
    parent.setAutoFillBackground(true);
    parent.setPalette(QPalette(Qt::white));
    l.setParent(&parent);
    // The label sits at the parent's origin, so sizing the parent to the label makes the picture
    // exactly the label's size, e.g. 33×41 for a hint box.
    parent.resize(l.size());
    const QImage picture = parent.grab().toImage();
    // Detached before the parent goes out of scope, since a QObject deletes its children and the
    // label belongs to the caller.
    l.setParent(nullptr);
    return picture;
}

// Returns -1 when the sizes differ, so a test expecting 0 fails; otherwise it counts unequal
// pixels, from 0 up to width×height (1353 for 33×41).
int differingPixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return -1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

} // namespace

class DrawingTest : public QObject, test::Fakes {
    Q_OBJECT

private:
    // Temporary folder whose path is handed to showMainWindow by the input box test.
    QTemporaryDir dir;

private slots:
    // Runs once, before any other slot.
    void initTestCase() { installFontSubstitutions(); }

    void captionLabelsDrawAsQLabelDraws()
    {
        // Cases: boxed and empty hint letters, a block cell, a full practice line, right-aligned
        // figures, text too wide to fit its label, a boxed caption aligned left and a two-line
        // caption.
        const Look looks[] = {
            {"a hint letter in its box", QStringLiteral("R"), QStringLiteral("Arial Black"), 15.75, Qt::AlignCenter,
             true, QSize(33, 41), QColor(255, 0, 0)},
            {"an empty hint box", QString(), QStringLiteral("Arial Black"), 15.75, Qt::AlignCenter, true,
             QSize(33, 41), QColor(255, 0, 0)},
            {"a character cell", QStringLiteral("█"), QStringLiteral("宋体"), 21.75, Qt::AlignLeft | Qt::AlignTop,
             false, QSize(29, 29), QColor(180, 180, 180)},
            {"the practice line", QStringLiteral("的一是了我不人在他有这个上们来到时大地为子中你"), QStringLiteral("宋体"), 20.25,
             Qt::AlignLeft | Qt::AlignTop, false, QSize(857, 33), QColor(0, 0, 0)},
            {"a figure aligned right", QStringLiteral("123 字/分"), QStringLiteral("宋体"), 10.5,
             Qt::AlignRight | Qt::AlignVCenter, false, QSize(57, 17), QColor(0, 0, 0)},
            {"a text too long for its label", QStringLiteral("/home/pupil/练习文件/a rather long name of a text.txt"),
             QStringLiteral("宋体"), 9, Qt::AlignLeft | Qt::AlignVCenter, false, QSize(120, 13), QColor(0, 0, 0)},
            {"a boxed caption aligned left, inset as QLabel insets it", QStringLiteral("G"), QStringLiteral("Arial Black"),
             15.75, Qt::AlignLeft | Qt::AlignTop, true, QSize(33, 41), QColor(0, 0, 255)},
            {"two lines, left to QLabel", QStringLiteral("第一行\n第二行"), QStringLiteral("宋体"), 10.5, Qt::AlignCenter,
             true, QSize(80, 40), QColor(0, 0, 0)},
        };
        for (const Look &look : looks) {
            QLabel plain;
            CaptionLabel caption(nullptr);
            dress(plain, look);
            dress(caption, look);
            const QImage want = drawn(plain);
            QVERIFY2(differingPixels(drawn(caption), want) == 0, look.name);
            // The same look with no text: a second check that the caption left ink, so two equally
            // blank drawings cannot pass as a match; the empty hint box skips it through isEmpty.
            Look blank = look;
            blank.caption.clear();
            QLabel empty;
            dress(empty, blank);
            QVERIFY2(look.caption.isEmpty() || drawn(empty) != want, look.name);   // the caption was drawn
        }
    }

    void aCaptionLabelFollowsItsCaptionFontAndColour()
    {
        // A caption shown before, another, then the first again: each as QLabel would draw it now.
        Look look{"", QStringLiteral("R"), QStringLiteral("Arial Black"), 15.75, Qt::AlignCenter, true, QSize(33, 41),
                  QColor(255, 0, 0)};
        // One CaptionLabel is dressed again at every step, so what it held from an earlier
        // caption, font or colour must not show in its next drawing.
        CaptionLabel caption(nullptr);
        dress(caption, look);
        const QImage firstR = drawn(caption);
        // Captureless lambdas convert to plain function pointers, which is what lets them sit in
        // this array.
        const struct {
            const char *name;
            void (*change)(Look &);
        } steps[] = {
            {"another letter", [](Look &l) { l.caption = QStringLiteral("G"); }},
            {"the first letter again", [](Look &l) { l.caption = QStringLiteral("R"); }},
            {"another colour", [](Look &l) { l.colour = QColor(0, 128, 0); }},
            {"a larger font", [](Look &l) { l.points = 20; }},
            {"another face", [](Look &l) { l.font = QStringLiteral("宋体"); }},
        };
        for (const auto &step : steps) {
            // Changes pile up: each step starts from the look left by the one before.
            step.change(look);
            dress(caption, look);
            QLabel plain;
            dress(plain, look);
            QVERIFY2(differingPixels(drawn(caption), drawn(plain)) == 0, step.name);
        }
        // By the end the caption is R again but green, 20 points and in 宋体, so its drawing must
        // differ from the first one.
        QVERIFY(drawn(caption) != firstR);
    }

    void aDisabledCaptionLabelDrawsAsQLabel()
    {
        const Look look{"", QStringLiteral("R"), QStringLiteral("Arial Black"), 15.75, Qt::AlignCenter, true,
                        QSize(33, 41), QColor(255, 0, 0)};
        QLabel plain;
        CaptionLabel caption(nullptr);
        dress(plain, look);
        dress(caption, look);
        plain.setEnabled(false);
        caption.setEnabled(false);
        QCOMPARE(differingPixels(drawn(caption), drawn(plain)), 0);
    }

    void theInputBoxIsAWhiteBoxInAThinBorder()
    {
        // The test object itself is passed as the fakes the window uses.
        auto window = test::showMainWindow(dir.path(), *this);
        QLineEdit *box = window->inputBox();
        box->setEnabled(true);
        box->setFocus();
        // qWaitFor polls until the box has focus or its default five-second timeout runs out.
        QVERIFY(QTest::qWaitFor([box] { return box->hasFocus(); }));
        const QImage shot = window->grab().toImage();
        const QRect r = box->geometry();
        // A focused box's border is expected in the palette's Highlight colour, checked at the
        // four corners and at the middle of the top and left edges.
        const QColor focused = box->palette().color(QPalette::Highlight);
        // The border all round, corners included, and white inside it: nothing of the window shows through.
        for (const QPoint p : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight(), QPoint(r.center().x(), r.top()),
                               QPoint(r.left(), r.center().y())})
            QCOMPARE(shot.pixelColor(p), focused);
        // One pixel in from two opposite corners, and at the centre.
        for (const QPoint p : {r.topLeft() + QPoint(1, 1), r.bottomRight() - QPoint(1, 1), r.center()})
            QCOMPARE(shot.pixelColor(p), QColor(Qt::white));
    }

    void theDayClockAgreesWithLocalTimeInEveryZone()
    {
        // isNull tells an unset TZ from one set to an empty value, so the end of the test can
        // restore whichever it was.
        const QByteArray saved = qgetenv("TZ");
        // Zones east and west of Greenwich, with half and three-quarter hours, and UTC itself.
        for (const char *zone : {"UTC", "Asia/Shanghai", "America/St_Johns", "Asia/Kathmandu", "Pacific/Kiritimati",
                                 "Pacific/Pago_Pago"}) {
            qputenv("TZ", zone);
            // tzset makes the C library read the new TZ before a fresh clock is made for this
            // zone.
            tzset();
            QtDayClock clock;
            const double want = QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
            double got = clock.secondsSinceMidnight();
            // Readings straddling midnight are pulled back together, e.g. want 86399.9 and got
            // 0.2: want minus got exceeds 43200, so got becomes 86400.2 and the gap is 0.3.
            if (got - want > 43200)
                got -= 86400;   // midnight passed between the two readings
            else if (want - got > 43200)
                got += 86400;
            QVERIFY2(std::abs(got - want) < 1.0, zone);
        }
        // Puts TZ back as it was, then tzset again so later code sees the restored zone.
        if (saved.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", saved);
        tzset();
    }
};

QTEST_MAIN(DrawingTest)
#include "drawing_test.moc"
