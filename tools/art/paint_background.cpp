/*
 * Paints the 797 x 607 window background onto an opaque image: frame grey, the rounded file-name
 * strip, the white hint and practice panels, the status row, the keyboard panel with its heading,
 * legend and key caps, and a blue band at the bottom. The rectangles below are fixed pixel places
 * of the window's controls, twips divided by 15, so the painted areas line up with the controls
 * only while these numbers match them. Key caps are measured in a first pass and drawn in a second
 * so that all share one root size.
 */
#include "tools/art/painters.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

namespace orvane::art {

namespace {

// Geometry of the areas that the window's controls lie on (pixels = twips / 15).
const QRect kFileStrip(40, 17, 492, 27);       // behind lbfilename (56,24 449x13)
const QRect kHintPanel(44, 54, 698, 89);       // behind the hint pictures (y 64..120) and code letters (y 109..150)
const QRect kPracticePanel(44, 148, 698, 104); // behind lblianxi (y 159..192) and txtInput (y 200..241)
const QRect kTimeBox(136, 266, 65, 26);        // lbtime 143,272 49x14
const QRect kSpeedBox(262, 266, 97, 26);       // lbshudu 269,272 57x17, then 字/分
const QRect kAccuracyBox(441, 266, 80, 26);    // lbZql 448,272 65x17
const QRect kKeyboardPanel(36, 303, 730, 259);
// The band runs from here to the image's last row, 42 px.
const int kBandTop = 565;

// The shadow is a translucent copy 2 px lower, drawn first so that only its lower edge shows; the
// face is then inset by half a pixel so the 1 px edge falls on pixel centres inside r.
void panel(QPainter &p, const QRectF &r, qreal radius, const QColor &fill)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 22));
    p.drawRoundedRect(r.translated(0, 2), radius, radius);
    p.setPen(QPen(kPanelEdge, 1));
    p.setBrush(fill);
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

void statusBox(QPainter &p, const QRect &r)
{
    p.setPen(QPen(QColor(170, 180, 194), 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    // a faint inner shadow along the top reads as a sunken field
    p.setPen(QPen(QColor(0, 0, 0, 28), 1));
    p.drawLine(QPointF(r.left() + 3, r.top() + 1.5), QPointF(r.right() - 3, r.top() + 1.5));
}

// A clock face of radius 8.5 centred on c, lit from 3 px up and to the left, with one hand at
// twelve and one toward four.
void clockIcon(QPainter &p, const QPointF &c)
{
    QRadialGradient g(c + QPointF(-3, -3), 11);
    g.setColorAt(0, QColor(120, 180, 255));
    g.setColorAt(1, QColor(30, 90, 200));
    p.setPen(QPen(QColor(20, 60, 150), 1));
    p.setBrush(g);
    p.drawEllipse(c, 8.5, 8.5);
    p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c, c + QPointF(0, -5.5));
    p.drawLine(c, c + QPointF(4, 1.5));
}

// Drawn in a box about 18 x 20 from o. The five petals sit 72 degrees apart on a circle of radius
// 3 about (9, 3.5): petal 0 at (9, 0.5), petal 1 near (11.9, 2.6). The rim is drawn after the pot
// so it covers the pot's top edge.
void flowerPotIcon(QPainter &p, const QPointF &o)
{
    p.setPen(QPen(QColor(40, 120, 40), 1.4));
    p.drawLine(o + QPointF(9, 12), o + QPointF(9, 5));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(80, 170, 70));
    p.drawEllipse(QRectF(o + QPointF(9, 7), QSizeF(6, 3.5)));
    p.setBrush(QColor(240, 110, 150));
    for (int i = 0; i < 5; ++i) {
        const qreal a = i * 72 * M_PI / 180;
        p.drawEllipse(o + QPointF(9 + 3 * std::sin(a), 3.5 - 3 * std::cos(a)), 2.2, 2.2);
    }
    p.setBrush(QColor(255, 220, 60));
    p.drawEllipse(o + QPointF(9, 3.5), 1.6, 1.6);
    QPainterPath pot;
    pot.moveTo(o + QPointF(3, 12));
    pot.lineTo(o + QPointF(15, 12));
    pot.lineTo(o + QPointF(13, 20));
    pot.lineTo(o + QPointF(5, 20));
    pot.closeSubpath();
    p.setPen(QPen(QColor(150, 70, 30), 1));
    p.setBrush(QColor(214, 110, 60));
    p.drawPath(pot);
    p.drawRect(QRectF(o + QPointF(2, 11), QSizeF(14, 3)));
}

// The two white bars cross at (9.5, 10.5), the centre of the red box, so the cross sits square in
// it.
void firstAidIcon(QPainter &p, const QPointF &o)
{
    p.setPen(QPen(QColor(120, 20, 20), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(o + QPointF(6, 0.5), QSizeF(7, 4)), 1.5, 1.5);
    p.setBrush(QColor(226, 40, 40));
    p.setPen(QPen(QColor(150, 20, 20), 1));
    p.drawRoundedRect(QRectF(o + QPointF(0.5, 3.5), QSizeF(18, 14)), 2.5, 2.5);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(o + QPointF(7.5, 6), QSizeF(4, 9)));
    p.drawRect(QRectF(o + QPointF(5, 8.5), QSizeF(9, 4)));
}

void statusRow(QPainter &p)
{
    p.setFont(songFont(13));
    const QColor word(60, 66, 78);
    clockIcon(p, QPointF(79, 279));
    p.setPen(word);
    p.drawText(QRectF(92, 266, 40, 26), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("时间"));
    statusBox(p, kTimeBox);

    flowerPotIcon(p, QPointF(206, 269));
    p.setPen(word);
    p.drawText(QRectF(228, 266, 32, 26), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("速度"));
    statusBox(p, kSpeedBox);
    // The unit is set smaller in the box's right end, x 330..357; the font goes back to 13 px
    // before the next label.
    p.setFont(songFont(11));
    p.setPen(QColor(70, 76, 88));
    p.drawText(QRectF(kSpeedBox.right() - 28, kSpeedBox.top(), 27, kSpeedBox.height()), Qt::AlignCenter,
               QStringLiteral("字/分"));

    firstAidIcon(p, QPointF(369, 270));
    p.setFont(songFont(13));
    p.setPen(word);
    p.drawText(QRectF(391, 266, 46, 26), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("正确率"));
    statusBox(p, kAccuracyBox);
}

void keyboardHeading(QPainter &p)
{
    p.setPen(QColor(50, 70, 110));
    p.setFont(kaiFont(20));
    p.drawText(QRectF(54, 308, 360, 40), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("五笔字型字根键盘（86 版）"));
    // region legend, from 横 to 折
    const Region regions[] = {Region::Heng, Region::Shu, Region::Pie, Region::Dian, Region::Zhe};
    const QString names[] = {QStringLiteral("横区"), QStringLiteral("竖区"), QStringLiteral("撇区"),
                             QStringLiteral("点捺区"), QStringLiteral("折区")};
    qreal x = 418;
    p.setFont(songFont(13));
    for (int i = 0; i < 5; ++i) {
        // Slots are 62 px wide, 74 for the longer 点捺区, and each chip is 8 px narrower to leave a
        // gap, so the chips start at x 418, 480, 542, 604 and 678.
        const qreal w = i == 3 ? 74 : 62;
        const QRectF chip(x, 318, w - 8, 22);
        p.setPen(QPen(regionInk(regions[i]).lighter(140), 1));
        p.setBrush(regionFill(regions[i]));
        p.drawRoundedRect(chip, 5, 5);
        p.setPen(regionInk(regions[i]));
        p.drawText(chip, Qt::AlignCenter, names[i]);
        x += w;
    }
}

} // namespace

QImage paintBackground(const RootTable &roots)
{
    QImage img(797, 607, QImage::Format_RGB32);
    img.fill(kFrame);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // the file-name strip with round ends
    QLinearGradient strip(0, kFileStrip.top(), 0, kFileStrip.bottom());
    strip.setColorAt(0, QColor(214, 219, 227));
    strip.setColorAt(1, QColor(200, 206, 216));
    p.setPen(QPen(QColor(178, 186, 198), 1));
    p.setBrush(strip);
    // A radius of half the height, 13.5 px, makes the ends fully round.
    p.drawRoundedRect(QRectF(kFileStrip).adjusted(0.5, 0.5, -0.5, -0.5), kFileStrip.height() / 2.0,
                      kFileStrip.height() / 2.0);

    panel(p, kHintPanel, 10, kPanel);
    panel(p, kPracticePanel, 12, kPanel);
    statusRow(p);

    // keyboard
    panel(p, kKeyboardPanel, 12, QColor(246, 248, 251));
    keyboardHeading(p);
    const QList<KeyCap> keys = keyboardKeys();
    KeyCapStyle style;
    // Keys without a region (z and the punctuation) have no roots and take no part in the sizing;
    // the rest can only lower the style's starting size.
    for (const KeyCap &k : keys)
        if (k.region != Region::None)
            style.largestRoot = qMin(style.largestRoot, fittingRootSize(k.rect, roots.ofKey(k.letter), style));
    style.largestRoot = qMax(style.largestRoot, 11.0); // one crowded key must not shrink all the others
    for (const KeyCap &k : keys)
        drawKeyCap(p, k.rect, k, k.region == Region::None ? QList<Root>() : roots.ofKey(k.letter), style);

    QLinearGradient band(0, kBandTop, 0, 607);
    band.setColorAt(0, kBlueBand.lighter(115));
    band.setColorAt(1, kBlueBand.darker(120));
    p.setPen(Qt::NoPen);
    p.setBrush(band);
    p.drawRect(0, kBandTop, 797, 607 - kBandTop);
    // The painter is ended before the image is returned, so no painting is still open on it.
    p.end();
    return img;
}

} // namespace orvane::art
