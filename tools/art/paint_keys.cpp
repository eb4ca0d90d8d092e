#include "tools/art/painters.h"
#include "tools/art/root_glyph.h"

#include <QPainterPath>
#include <QPainterPathStroker>

namespace orvane::art {

namespace {

QColor mix(const QColor &a, const QColor &b, qreal t)
{
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t);
}

struct Placed {
    Root root;
    QPointF at;
};

// Lays the roots out in rows from `top` down to `bottom`, keeping clear of the boxes in `avoid`.
bool flowRoots(const QList<Root> &roots, const QRectF &area, const QList<QRectF> &avoid, const QFont &font,
               QList<Placed> *out)
{
    const qreal em = font.pixelSize();
    const qreal gap = qMax(1.0, em * 0.12);
    out->clear();
    int i = 0;
    for (qreal y = area.top(); i < roots.size() && y + em <= area.bottom() + 0.5; y += em + gap * 0.5) {
        qreal x = area.left();
        qreal right = area.right();
        // glyphs leave a little air inside their em box, so a row may brush past a neighbour's edge
        const QRectF band(area.left(), y + em * 0.15, area.width(), em * 0.7);
        for (const QRectF &a : avoid)
            if (a.intersects(band)) {
                if (a.left() <= area.left() + 1)
                    x = qMax(x, a.right() + gap);
                else
                    right = qMin(right, a.left() - gap);
            }
        while (i < roots.size()) {
            const qreal w = rootAdvance(roots[i], font);
            if (x + w > right + 0.5)
                break;
            out->append({roots[i], QPointF(x, y)});
            x += w + gap;
            ++i;
        }
    }
    return i == roots.size();
}

struct CapGeometry {
    qreal u;
    QRectF letterBox, chipBox, codeBox, area;
    QList<QRectF> avoid;
    QFont keyFont;
};

CapGeometry capGeometry(const QRectF &r, const QList<Root> &roots, const KeyCapStyle &style)
{
    CapGeometry g;
    const qreal u = g.u = qMin(r.width(), r.height()) / 63.0; // one unit of the 64 x 63 background key
    // The letter sits where the window lays the key's marker, so the marker covers it exactly.
    g.letterBox = style.markerBox ? QRectF(r.right() - (kMarkerInset + kMarkerSize) * u, r.top() + kMarkerInset * u,
                                           kMarkerSize * u, kMarkerSize * u)
                                  : QRectF(r.right() - 22 * u, r.top() + 2 * u, 19 * u, 20 * u);
    g.keyFont = songFont(20 * u, true);
    const qreal chip = 17 * u;
    g.chipBox = QRectF(r.right() - 2.5 * u - chip, r.bottom() - 2.5 * u - chip, chip, chip);
    g.codeBox = QRectF(g.letterBox.left(), g.letterBox.bottom(), g.letterBox.width(), 11 * u);
    g.area = QRectF(r.left() + 3 * u, r.top() + 22.5 * u, r.width() - 6 * u, r.height() - 24 * u);
    g.avoid = {g.letterBox.adjusted(-u, 0, 0, u), g.chipBox.adjusted(-u, -u, 0, 0)};
    if (!style.markerBox && !roots.isEmpty()) {
        // without a marker to leave room for, the roots may start beside the key-name root
        g.avoid.append(QRectF(r.left() + 3 * u, r.top() + 2 * u, rootAdvance(roots.first(), g.keyFont) + u, 21 * u));
        g.area.setTop(r.top() + 4 * u);
    }
    if (style.showPosition)
        g.avoid.append(g.codeBox.adjusted(-u, 0, 0, 0));
    return g;
}

} // namespace

qreal fittingRootSize(const QRectF &r, const QList<Root> &roots, const KeyCapStyle &style)
{
    const CapGeometry g = capGeometry(r, roots, style);
    const QList<Root> others = roots.mid(1);
    QList<Placed> placed;
    qreal px = style.largestRoot;
    while (px > 7 * g.u && !flowRoots(others, g.area, g.avoid, songFont(px), &placed))
        px -= 0.5;
    return px;
}

void drawKeyCap(QPainter &p, const QRectF &r, const KeyCap &key, const QList<Root> &roots, const KeyCapStyle &style)
{
    const qreal u = qMin(r.width(), r.height()) / 63.0; // one unit of the 64 x 63 background key
    const QColor fill = regionFill(key.region);
    const QColor ink = regionInk(key.region);
    const qreal radius = 6 * u;

    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (style.shadow) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 40));
        p.drawRoundedRect(r.translated(0, 1.5 * u), radius, radius);
    }
    p.setPen(QPen(mix(fill, ink, 0.45), qMax(1.0, u)));
    p.setBrush(fill);
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);

    const CapGeometry g = capGeometry(r, roots, style);
    p.setFont(heavyFont(15 * u));
    p.setPen(mix(ink, fill, 0.25));
    p.drawText(g.letterBox, Qt::AlignCenter, QString(key.letter.toUpper()));

    if (roots.isEmpty()) {
        p.restore();
        return;
    }

    // Key-name root in the top-left corner.
    drawRoot(p, r.topLeft() + QPointF(3 * u, 2 * u), roots.first(), g.keyFont, ink);

    // One-key character on a white chip in the bottom-right corner.
    if (!key.oneKey.isEmpty()) {
        p.setPen(QPen(mix(fill, ink, 0.35), qMax(1.0, 0.8 * u)));
        p.setBrush(QColor(255, 255, 255));
        p.drawRoundedRect(g.chipBox, 4 * u, 4 * u);
        p.setPen(QColor(40, 40, 44));
        p.setFont(songFont(14 * u, true));
        p.drawText(g.chipBox.adjusted(0, 0.5 * u, 0, 0), Qt::AlignCenter, key.oneKey);
    }
    if (style.showPosition) {
        p.setPen(mix(ink, fill, 0.35));
        p.setFont(heavyFont(10 * u));
        const int zone = int(key.region) + 1;
        p.drawText(g.codeBox, Qt::AlignCenter, QStringLiteral("%1%2").arg(zone).arg(key.position));
    }
    // The caller passes the size that fits every key of the picture, so all keys match;
    // a key that still overflows shrinks on its own.
    const QList<Root> others = roots.mid(1);
    QList<Placed> placed;
    qreal px = style.largestRoot;
    while (!flowRoots(others, g.area, g.avoid, songFont(px), &placed) && px > 7 * u)
        px -= 0.5;
    const QFont f = songFont(px);
    const QColor rootInk = mix(QColor(30, 30, 34), ink, 0.35);
    for (const Placed &pl : placed)
        drawRoot(p, pl.at, pl.root, f, rootInk);
    p.restore();
}

void drawHand(QPainter &p, const QList<QPointF> &tips, const QPointF &thumbTip, bool leftHand)
{
    // tips: index, middle, ring, little. The palm hangs below the knuckles.
    if (tips.size() != 4)
        return;
    QPointF centre(0, 0);
    for (const QPointF &t : tips)
        centre += t;
    centre /= 4;
    const qreal span = QLineF(tips.first(), tips.last()).length();
    const qreal fingerW = span * 0.2;
    const QPointF palmCentre = centre + QPointF(0, span * 0.95);
    const qreal palmW = span * 1.15, palmH = span * 0.95;

    QPainterPath shape;
    shape.addRoundedRect(QRectF(palmCentre.x() - palmW / 2, palmCentre.y() - palmH / 2, palmW, palmH), palmW * 0.35,
                         palmH * 0.4);
    QPainterPathStroker stroker;
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    for (int i = 0; i < 4; ++i) {
        const qreal w = fingerW * (i == 3 ? 0.82 : 1.0);
        stroker.setWidth(w);
        const qreal bx = palmCentre.x() + (leftHand ? 1 : -1) * palmW * (0.32 - 0.215 * i);
        QPainterPath finger;
        finger.moveTo(bx, palmCentre.y() - palmH * 0.25);
        finger.lineTo(tips[i] + QPointF(0, w * 0.35));
        shape = shape.united(stroker.createStroke(finger));
    }
    stroker.setWidth(fingerW * 1.1);
    QPainterPath thumb;
    const QPointF thumbBase = palmCentre + QPointF((leftHand ? 1 : -1) * palmW * 0.38, palmH * 0.1);
    thumb.moveTo(thumbBase);
    thumb.quadTo(QPointF(thumbBase.x(), thumbTip.y() + fingerW), thumbTip);
    shape = shape.united(stroker.createStroke(thumb)).simplified();

    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(196, 130, 90), 1.4));
    p.setBrush(QColor(255, 214, 180, 175));
    p.drawPath(shape);
    // finger nails: a touch of detail that reads as a hand even when small
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 240, 228, 220));
    for (int i = 0; i < 4; ++i)
        p.drawEllipse(tips[i] + QPointF(0, fingerW * 0.45), fingerW * 0.26, fingerW * 0.3);
    p.restore();
}

} // namespace orvane::art
