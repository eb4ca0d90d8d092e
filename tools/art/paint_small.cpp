#include "tools/art/painters.h"
#include "tools/art/root_glyph.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

namespace orvane::art {

namespace {

QImage canvas(const QSize &size, const QColor &ground)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(ground);
    return img;
}

void globe(QPainter &p, const QPointF &c, qreal r)
{
    QRadialGradient g(c + QPointF(-r * 0.35, -r * 0.4), r * 1.3);
    g.setColorAt(0, QColor(150, 210, 255));
    g.setColorAt(0.55, QColor(40, 120, 220));
    g.setColorAt(1, QColor(15, 55, 150));
    p.setPen(QPen(QColor(15, 50, 130), qMax(1.0, r / 12)));
    p.setBrush(g);
    p.drawEllipse(c, r, r);
    // land masses in green, then the grid
    p.save();
    QPainterPath clip;
    clip.addEllipse(c, r - 0.5, r - 0.5);
    p.setClipPath(clip);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 180, 90, 220));
    QPainterPath land;
    land.moveTo(c + QPointF(-r * 0.7, -r * 0.45));
    land.cubicTo(c + QPointF(-r * 0.2, -r * 0.8), c + QPointF(0.1 * r, -r * 0.3), c + QPointF(-r * 0.15, 0));
    land.cubicTo(c + QPointF(-r * 0.35, r * 0.3), c + QPointF(-r * 0.75, r * 0.1), c + QPointF(-r * 0.7, -r * 0.45));
    p.drawPath(land);
    QPainterPath land2;
    land2.moveTo(c + QPointF(r * 0.25, r * 0.15));
    land2.cubicTo(c + QPointF(r * 0.8, r * 0.0), c + QPointF(r * 0.85, r * 0.6), c + QPointF(r * 0.4, r * 0.75));
    land2.cubicTo(c + QPointF(r * 0.1, r * 0.6), c + QPointF(r * 0.05, r * 0.3), c + QPointF(r * 0.25, r * 0.15));
    p.drawPath(land2);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 120), qMax(0.8, r / 18)));
    p.drawEllipse(c, r * 0.45, r);
    p.drawLine(c + QPointF(0, -r), c + QPointF(0, r));
    for (qreal y : {-0.5, 0.0, 0.5}) {
        const qreal half = std::sqrt(1 - y * y) * r;
        p.drawLine(c + QPointF(-half, y * r), c + QPointF(half, y * r));
    }
    p.restore();
    // shine
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 90));
    p.drawEllipse(c + QPointF(-r * 0.4, -r * 0.5), r * 0.28, r * 0.18);
}

void spanner(QPainter &p, const QPointF &from, const QPointF &to, qreal width)
{
    p.save();
    QPen shaft(QColor(230, 120, 20), width, Qt::SolidLine, Qt::RoundCap);
    p.setPen(QPen(QColor(140, 60, 0), width + 1.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from, to);
    p.setPen(shaft);
    p.drawLine(from, to);
    // open jaw at the `to` end
    const QLineF dir(from, to);
    const qreal a = -dir.angle() * M_PI / 180; // screen angle
    const QPointF u(std::cos(a), std::sin(a));
    const QPointF n(-u.y(), u.x());
    const qreal jaw = width * 1.35;
    p.setPen(QPen(QColor(140, 60, 0), 1));
    p.setBrush(QColor(240, 140, 30));
    p.drawEllipse(to, jaw, jaw);
    p.setPen(Qt::NoPen);
    p.setBrush(p.background());
    QPainterPath gap;
    gap.moveTo(to + u * (jaw * 0.1) + n * (jaw * 0.45));
    gap.lineTo(to + u * (jaw * 1.3) + n * (jaw * 0.45));
    gap.lineTo(to + u * (jaw * 1.3) - n * (jaw * 0.45));
    gap.lineTo(to + u * (jaw * 0.1) - n * (jaw * 0.45));
    gap.closeSubpath();
    p.drawPath(gap);
    p.restore();
}

void cube(QPainter &p, const QPointF &top, qreal s)
{
    // isometric cube: `top` is the top corner, `s` the edge length
    const QPointF r(s * 0.87, s * 0.5), l(-s * 0.87, s * 0.5), d(0, s);
    QPainterPath lid, left, right;
    lid.moveTo(top);
    lid.lineTo(top + r);
    lid.lineTo(top + r + l);
    lid.lineTo(top + l);
    lid.closeSubpath();
    left.moveTo(top + l);
    left.lineTo(top + l + r);
    left.lineTo(top + l + r + d);
    left.lineTo(top + l + d);
    left.closeSubpath();
    right.moveTo(top + r);
    right.lineTo(top + r + l);
    right.lineTo(top + r + l + d);
    right.lineTo(top + r + d);
    right.closeSubpath();
    p.setPen(QPen(QColor(20, 90, 30), qMax(0.8, s / 10), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(140, 225, 120));
    p.drawPath(lid);
    p.setBrush(QColor(60, 170, 60));
    p.drawPath(left);
    p.setBrush(QColor(30, 125, 40));
    p.drawPath(right);
}

} // namespace

QImage paintMarker(QChar letter)
{
    // The corners take the colour of the key the marker lies on, so the disc looks cut out.
    const KeyCap key = keyCap(letter);
    QImage img = canvas(QSize(kMarkerSize, kMarkerSize), regionFill(key.region));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(240, 190, 0), 3));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(1.5, 1.5, 26, 26));
    p.setPen(QColor(220, 0, 0));
    p.setFont(heavyFont(17));
    p.drawText(QRectF(0, 0.5, 29, 29), Qt::AlignCenter, QString(letter.toUpper()));
    p.end();
    return img;
}

QImage paintGlobe(const QSize &size)
{
    QImage img = canvas(size, kFrame);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal r = qMin(size.width(), size.height()) / 2.0 - 1.5;
    globe(p, QPointF(size.width() / 2.0, size.height() / 2.0), r);
    p.end();
    return img;
}

QImage paintToolWindow(const QSize &size)
{
    QImage img = canvas(size, kFrame);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBackground(Qt::white); // the spanner's jaw opens over the white window
    const qreal w = size.width(), h = size.height();
    const QRectF win(1.5, 2.5, w - 5, h * 0.72);
    p.setPen(QPen(QColor(60, 80, 120), 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(win, 2, 2);
    const qreal bar = qMax(4.0, h * 0.16);
    QLinearGradient title(0, win.top(), 0, win.top() + bar);
    title.setColorAt(0, QColor(90, 150, 230));
    title.setColorAt(1, QColor(40, 90, 190));
    p.setBrush(title);
    p.drawRect(QRectF(win.left(), win.top(), win.width(), bar));
    const qreal gr = (win.height() - bar) * 0.36;
    globe(p, QPointF(win.left() + win.width() * 0.38, win.top() + bar + (win.height() - bar) / 2), gr);
    spanner(p, QPointF(w * 0.3, h - 3), QPointF(w * 0.78, h * 0.5), qMax(2.5, w / 9));
    p.end();
    return img;
}

QImage paintCubes(const QSize &size)
{
    QImage img = canvas(size, kFrame);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = size.width(), h = size.height();
    const QPointF c(w / 2, h / 2);
    const qreal rx = w / 2 - 1, ry = h / 2 - 1;
    QPolygonF hex;
    for (int i = 0; i < 6; ++i) {
        const qreal a = (90 + 60 * i) * M_PI / 180;
        hex << c + QPointF(rx * std::cos(a), ry * std::sin(a));
    }
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, QColor(200, 204, 210));
    g.setColorAt(1, QColor(150, 156, 166));
    p.setPen(QPen(QColor(100, 106, 116), 1));
    p.setBrush(g);
    p.drawPolygon(hex);
    const qreal s = w * 0.25;
    cube(p, QPointF(c.x(), h * 0.14), s);
    cube(p, QPointF(c.x() - s * 0.87, h * 0.14 + s * 1.5), s);
    cube(p, QPointF(c.x() + s * 0.87, h * 0.14 + s * 1.5), s);
    p.end();
    return img;
}

QImage paintMistakeBook(const QSize &size)
{
    // A school exercise book standing upright, rings down its left edge, with a red 错 on the white label
    // of its cover: a book of wrong characters, where a cross alone read as "delete".
    QImage img = canvas(size, kFrame);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const qreal w = size.width(), h = size.height();
    const QRectF book(w * 0.17, h * 0.04, w * 0.74, h * 0.9);
    // The pages show at the right and bottom edges, under the cover.
    p.setPen(QPen(QColor(120, 130, 150), 0.8));
    p.setBrush(Qt::white);
    p.drawRoundedRect(book.translated(w * 0.05, h * 0.04), 1.5, 1.5);
    QLinearGradient cover(book.topLeft(), book.bottomRight());
    cover.setColorAt(0, QColor(60, 130, 220));
    cover.setColorAt(1, QColor(25, 75, 170));
    p.setPen(QPen(QColor(15, 50, 130), 1));
    p.setBrush(cover);
    p.drawRoundedRect(book, 1.5, 1.5);
    // Rings through the left edge of the cover.
    const int rings = size.height() >= 34 ? 5 : 4;
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(95, 100, 112), qMax(1.2, w / 24)));
    for (int i = 0; i < rings; ++i) {
        const qreal y = book.top() + book.height() * (i + 0.5) / rings;
        p.drawArc(QRectF(book.left() - w * 0.09, y - h * 0.035, w * 0.18, h * 0.07), 90 * 16, 180 * 16);
    }
    // The label with 错 in red.
    const qreal side = book.width() * 0.72;
    const QRectF label(book.center().x() - side / 2 + w * 0.03, book.top() + book.height() * 0.22, side, side);
    p.setPen(QPen(QColor(200, 40, 30), 1));
    p.setBrush(Qt::white);
    p.drawRect(label);
    p.setPen(QColor(215, 0, 0));
    p.setFont(songFont(side * 0.92, true));
    p.drawText(label.adjusted(0, 0.5, 0, 0.5), Qt::AlignCenter, QStringLiteral("错"));
    p.end();
    return img;
}

QImage paintHelpBanner()
{
    QImage img = canvas(QSize(670, 55), Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(QColor(222, 222, 222));
    p.setFont(songFont(24));
    p.drawText(img.rect(), Qt::AlignCenter, QStringLiteral("鼠标单击这里 / 按 F1 开关显示拆字示范"));
    p.end();
    return img;
}

QImage paintPlain(const QSize &size, const QColor &colour)
{
    return canvas(size, colour);
}

QImage paintCourseButton(bool light, bool book)
{
    QImage img = canvas(QSize(86, 23), kFrame);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF pill(0.5, 0.5, 85, 22);
    QLinearGradient g(0, 0, 0, 23);
    if (light) {
        g.setColorAt(0, QColor(140, 200, 250));
        g.setColorAt(1, QColor(70, 150, 230));
    } else {
        g.setColorAt(0, QColor(50, 100, 185));
        g.setColorAt(1, QColor(20, 60, 140));
    }
    p.setPen(QPen(light ? QColor(50, 120, 200) : QColor(15, 40, 100), 1));
    p.setBrush(g);
    p.drawRoundedRect(pill, 11, 11);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 50));
    p.drawRoundedRect(QRectF(6, 2, 74, 8), 4, 4);

    const QColor iconInk(255, 255, 255);
    if (book) {
        // an open book
        QPainterPath leftPage, rightPage;
        leftPage.moveTo(15, 7);
        leftPage.quadTo(11, 5, 7, 6.5);
        leftPage.lineTo(7, 16.5);
        leftPage.quadTo(11, 15, 15, 17);
        leftPage.closeSubpath();
        rightPage.moveTo(15, 7);
        rightPage.quadTo(19, 5, 23, 6.5);
        rightPage.lineTo(23, 16.5);
        rightPage.quadTo(19, 15, 15, 17);
        rightPage.closeSubpath();
        p.setPen(QPen(QColor(255, 255, 255), 1));
        p.setBrush(QColor(255, 246, 200));
        p.drawPath(leftPage);
        p.drawPath(rightPage);
        p.setPen(QPen(QColor(150, 150, 150), 0.7));
        for (qreal y : {9.5, 12.0})
            p.drawLine(QPointF(9, y), QPointF(13.5, y + 0.4)), p.drawLine(QPointF(16.5, y + 0.4), QPointF(21, y));
    } else {
        // hammer crossed with a screwdriver
        p.setPen(QPen(QColor(255, 246, 200), 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(9, 17), QPointF(19, 7));
        p.setPen(QPen(iconInk, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(8, 8), QPointF(18, 17));
        p.setPen(QPen(iconInk, 1.2));
        p.setBrush(iconInk);
        p.save();
        p.translate(19, 7);
        p.rotate(45);
        p.drawRoundedRect(QRectF(-5, -2, 10, 4), 1, 1);
        p.restore();
    }
    p.setPen(iconInk);
    p.setFont(songFont(book ? 12 : 13, true));
    p.drawText(QRectF(26, 0, 54, 23), Qt::AlignCenter, book ? QStringLiteral("课程选择") : QStringLiteral("课程"));
    p.end();
    return img;
}

QImage paintWindowIcon(int size, const RootTable &roots)
{
    // One purple key cap: the 已 key of the 折 region, drawn with its top face and its roots.
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const qreal s = size / 32.0;
    const QRectF base(1 * s, 2 * s, 30 * s, 29 * s);
    QLinearGradient side(0, base.top(), 0, base.bottom());
    side.setColorAt(0, QColor(120, 70, 190));
    side.setColorAt(1, QColor(70, 30, 130));
    p.setPen(QPen(QColor(50, 20, 100), qMax(1.0, s)));
    p.setBrush(side);
    p.drawRoundedRect(base, 5 * s, 5 * s);
    const QRectF top(3.5 * s, 3 * s, 25 * s, 23 * s);
    QLinearGradient face(0, top.top(), 0, top.bottom());
    face.setColorAt(0, QColor(232, 214, 255));
    face.setColorAt(1, QColor(200, 170, 245));
    p.setPen(Qt::NoPen);
    p.setBrush(face);
    p.drawRoundedRect(top, 4 * s, 4 * s);

    const QList<Root> keyRoots = roots.ofKey(QLatin1Char('n'));
    const QColor ink(80, 30, 150);
    const Root name = keyRoots.isEmpty() ? Root{QStringLiteral("已"), QLatin1Char('n'), QStringLiteral("key"), 3, {}}
                                         : keyRoots.first();
    if (size < 24) {
        drawRoot(p, top.topLeft() + QPointF(2 * s, 1 * s), name, songFont(19 * s, true), ink);
    } else {
        drawRoot(p, top.topLeft() + QPointF(1.5 * s, 1 * s), name, songFont(14 * s, true), ink);
        p.setFont(heavyFont(8 * s));
        p.setPen(QColor(90, 40, 170));
        p.drawText(QRectF(top.right() - 9.5 * s, top.top() + 1.5 * s, 8 * s, 9 * s), Qt::AlignCenter, QStringLiteral("N"));
        // three more roots of the key along the bottom
        const QFont small = songFont(6.5 * s);
        for (int i = 1; i < keyRoots.size() && i <= 3; ++i)
            drawRoot(p, QPointF(top.left() + 2 * s + (i - 1) * 7.5 * s, top.top() + 15.5 * s), keyRoots[i], small,
                     QColor(70, 35, 125));
    }
    p.end();
    return img;
}

} // namespace orvane::art
