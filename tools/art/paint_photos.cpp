#include "tools/art/painters.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>

namespace orvane::art {

namespace {

constexpr int kSuper = 4; // drawn large, then scaled down: soft edges like a photograph

QImage finish(const QImage &big, const QSize &size)
{
    return big.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
}

void daisy(QPainter &p, const QPointF &c, qreal r, qreal turn, QRandomGenerator &rng)
{
    const int petals = 16;
    for (int i = 0; i < petals; ++i) {
        p.save();
        p.translate(c);
        p.rotate(turn + i * 360.0 / petals + rng.bounded(6.0) - 3);
        QLinearGradient g(0, 0, r, 0);
        g.setColorAt(0, QColor(250, 236, 150));
        g.setColorAt(1, QColor(255, 250, 205));
        p.setPen(QPen(QColor(205, 180, 90), r * 0.03));
        p.setBrush(g);
        p.drawEllipse(QRectF(r * 0.15, -r * 0.11, r * (0.85 + rng.bounded(0.1)), r * 0.22));
        p.restore();
    }
    QRadialGradient centre(c - QPointF(r * 0.08, r * 0.08), r * 0.32);
    centre.setColorAt(0, QColor(250, 200, 60));
    centre.setColorAt(1, QColor(190, 120, 20));
    p.setPen(Qt::NoPen);
    p.setBrush(centre);
    p.drawEllipse(c, r * 0.28, r * 0.28);
    p.setBrush(QColor(140, 80, 10, 90));
    for (int i = 0; i < 14; ++i)
        p.drawEllipse(c + QPointF(rng.bounded(0.36) * r - 0.18 * r, rng.bounded(0.36) * r - 0.18 * r), r * 0.03,
                      r * 0.03);
}

} // namespace

QImage paintDaisies()
{
    const QSize size(53, 53);
    QImage big(size * kSuper, QImage::Format_RGB32);
    QRandomGenerator rng(53); // fixed seed: the same picture on every build
    QPainter p(&big);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(kSuper, kSuper);
    QRadialGradient ground(QPointF(20, 18), 50);
    ground.setColorAt(0, QColor(96, 140, 70));
    ground.setColorAt(1, QColor(28, 60, 30));
    p.fillRect(QRectF(0, 0, 53, 53), ground);
    // leaves and stems in the background
    for (int i = 0; i < 18; ++i) {
        p.save();
        p.translate(rng.bounded(53.0), rng.bounded(53.0));
        p.rotate(rng.bounded(360.0));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(50 + rng.bounded(50), 100 + rng.bounded(60), 40 + rng.bounded(30), 170));
        p.drawEllipse(QRectF(0, -2, 12 + rng.bounded(8.0), 4));
        p.restore();
    }
    daisy(p, QPointF(40, 12), 10, 10, rng);
    daisy(p, QPointF(9, 40), 11, 30, rng);
    daisy(p, QPointF(24, 24), 15, 0, rng);
    daisy(p, QPointF(45, 44), 9, 20, rng);
    p.end();
    return finish(big, size);
}

QImage paintLivingRoom()
{
    const QSize size(112, 233);
    QImage big(size * kSuper, QImage::Format_RGB32);
    QPainter p(&big);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(kSuper, kSuper);

    // wall and floor
    QLinearGradient wall(0, 0, 0, 160);
    wall.setColorAt(0, QColor(226, 210, 180));
    wall.setColorAt(1, QColor(244, 232, 206));
    p.fillRect(QRectF(0, 0, 112, 160), wall);
    QLinearGradient floor(0, 160, 0, 233);
    floor.setColorAt(0, QColor(150, 100, 60));
    floor.setColorAt(1, QColor(110, 70, 40));
    p.fillRect(QRectF(0, 160, 112, 73), floor);
    p.setPen(QPen(QColor(90, 55, 30, 120), 0.6));
    for (qreal y = 166; y < 233; y += 9)
        p.drawLine(QPointF(0, y), QPointF(112, y + 2));
    p.setPen(QPen(QColor(250, 246, 236), 3));
    p.drawLine(QPointF(0, 159), QPointF(112, 159)); // skirting board

    // window with curtains, top right
    p.setPen(QPen(QColor(250, 250, 250), 2));
    QLinearGradient sky(0, 18, 0, 78);
    sky.setColorAt(0, QColor(150, 200, 240));
    sky.setColorAt(1, QColor(215, 235, 250));
    p.setBrush(sky);
    p.drawRect(QRectF(60, 18, 40, 60));
    p.drawLine(QPointF(80, 18), QPointF(80, 78));
    p.drawLine(QPointF(60, 48), QPointF(100, 48));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(170, 60, 60));
    QPainterPath curtain;
    curtain.moveTo(54, 12);
    curtain.lineTo(66, 12);
    curtain.quadTo(62, 50, 68, 88);
    curtain.lineTo(54, 88);
    curtain.closeSubpath();
    p.drawPath(curtain);
    p.drawPath(QTransform().translate(160, 0).scale(-1, 1).map(curtain));
    p.setBrush(QColor(120, 80, 40));
    p.drawRect(QRectF(50, 9, 60, 3));

    // picture frame, top left
    p.setBrush(QColor(140, 100, 50));
    p.drawRect(QRectF(12, 30, 30, 24));
    p.setBrush(QColor(200, 225, 200));
    p.drawRect(QRectF(15, 33, 24, 18));
    p.setBrush(QColor(90, 150, 90));
    QPainterPath hill;
    hill.moveTo(15, 51);
    hill.quadTo(24, 38, 39, 46);
    hill.lineTo(39, 51);
    hill.closeSubpath();
    p.drawPath(hill);

    // wooden cabinet with drawers, left
    const QRectF cab(4, 120, 46, 58);
    QLinearGradient wood(cab.left(), 0, cab.right(), 0);
    wood.setColorAt(0, QColor(150, 92, 45));
    wood.setColorAt(1, QColor(120, 70, 35));
    p.setPen(QPen(QColor(80, 45, 20), 0.8));
    p.setBrush(wood);
    p.drawRect(cab);
    p.setBrush(QColor(165, 105, 55));
    p.drawRect(QRectF(2, 117, 50, 4));
    for (int i = 0; i < 3; ++i) {
        const QRectF drawer(7, 125 + i * 17, 40, 14);
        p.setBrush(QColor(160, 100, 50));
        p.drawRect(drawer);
        p.setBrush(QColor(220, 190, 110));
        p.drawEllipse(drawer.center(), 1.6, 1.2);
    }
    p.setBrush(QColor(80, 45, 20));
    p.drawRect(QRectF(6, 178, 3, 5));
    p.drawRect(QRectF(45, 178, 3, 5));

    // table lamp on the cabinet, with a warm glow
    QRadialGradient glow(QPointF(27, 88), 34);
    glow.setColorAt(0, QColor(255, 230, 150, 150));
    glow.setColorAt(1, QColor(255, 230, 150, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(QPointF(27, 88), 34, 34);
    p.setBrush(QColor(120, 90, 60));
    p.drawRect(QRectF(25.5, 96, 3, 16));
    p.setBrush(QColor(90, 130, 150));
    p.drawEllipse(QRectF(18, 104, 18, 13));
    QPainterPath shade;
    shade.moveTo(19, 76);
    shade.lineTo(35, 76);
    shade.lineTo(41, 97);
    shade.lineTo(13, 97);
    shade.closeSubpath();
    QLinearGradient shadeFill(13, 0, 41, 0);
    shadeFill.setColorAt(0, QColor(255, 236, 190));
    shadeFill.setColorAt(1, QColor(235, 200, 140));
    p.setPen(QPen(QColor(190, 150, 90), 0.6));
    p.setBrush(shadeFill);
    p.drawPath(shade);

    // striped sofa with cushions, right, running out of the picture
    const QRectF back(46, 122, 80, 36);
    p.save();
    QPainterPath sofa;
    sofa.addRoundedRect(back, 6, 6);
    sofa.addRoundedRect(QRectF(42, 150, 84, 30), 5, 5);
    p.setClipPath(sofa.simplified());
    p.fillRect(QRectF(40, 118, 90, 66), QColor(70, 110, 150));
    for (qreal x = 40; x < 130; x += 8)
        p.fillRect(QRectF(x, 118, 4, 66), QColor(236, 232, 220));
    p.fillRect(QRectF(40, 150, 90, 34), QColor(0, 0, 0, 40));
    p.restore();
    p.setPen(QPen(QColor(40, 60, 90), 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(back, 6, 6);
    p.drawRoundedRect(QRectF(42, 150, 84, 30), 5, 5);
    // armrest and legs
    p.setBrush(QColor(60, 95, 135));
    p.drawRoundedRect(QRectF(40, 138, 10, 42), 4, 4);
    p.setBrush(QColor(70, 45, 25));
    p.drawRect(QRectF(45, 180, 3, 6));
    p.drawRect(QRectF(104, 180, 3, 6));
    // cushions
    auto cushion = [&](const QRectF &r, const QColor &c, qreal angle) {
        p.save();
        p.translate(r.center());
        p.rotate(angle);
        QRadialGradient g(QPointF(-r.width() * 0.2, -r.height() * 0.2), r.width());
        g.setColorAt(0, c.lighter(130));
        g.setColorAt(1, c);
        p.setPen(QPen(c.darker(150), 0.7));
        p.setBrush(g);
        p.drawRoundedRect(QRectF(-r.width() / 2, -r.height() / 2, r.width(), r.height()), 5, 5);
        p.restore();
    };
    cushion(QRectF(56, 133, 22, 19), QColor(230, 150, 60), -8);
    cushion(QRectF(82, 134, 22, 18), QColor(190, 70, 70), 6);

    // rug
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(190, 160, 120));
    p.drawEllipse(QRectF(10, 196, 96, 26));
    p.setBrush(QColor(205, 180, 140));
    p.drawEllipse(QRectF(20, 200, 76, 18));
    p.end();
    return finish(big, size);
}

} // namespace orvane::art
