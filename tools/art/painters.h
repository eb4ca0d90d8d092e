#pragma once
// Painters of the program's built-in pictures. Each returns the finished picture at its final size.
#include "tools/art/keyboard_layout.h"
#include "tools/art/root_table.h"

#include <QImage>
#include <QPainter>

namespace orvane::art {

// Shared by the background and the charts: one key face with its roots, letter and one-key character.
struct KeyCapStyle {
    bool showPosition = false; // region and position code ("11") at the bottom-left
    bool shadow = true;
    bool markerBox = true;   // keep the marker's whole box free for the letter
    qreal largestRoot = 13; // pixel size the other roots start from before they shrink to fit
};
// Largest pixel size (up to style.largestRoot) at which the roots other than the key-name root fit the key.
qreal fittingRootSize(const QRectF &rect, const QList<Root> &roots, const KeyCapStyle &style);
void drawKeyCap(QPainter &p, const QRectF &rect, const KeyCap &key, const QList<Root> &roots,
                const KeyCapStyle &style = {});
void drawHand(QPainter &p, const QList<QPointF> &fingerTips, const QPointF &thumbTip, bool leftHand);

QImage paintBackground(const RootTable &roots);
QImage paintRegionChart(Region region, const RootTable &roots);

QImage paintMarker(QChar letter);
QImage paintGlobe(const QSize &size);
QImage paintToolWindow(const QSize &size);
QImage paintCubes(const QSize &size);
QImage paintMistakeBook(const QSize &size);   // an exercise book with a red 错 on its label: the 错字本
QImage paintHelpBanner();
QImage paintPlain(const QSize &size, const QColor &colour);
QImage paintCourseButton(bool light, bool book);
QImage paintWindowIcon(int size, const RootTable &roots);

QImage paintDaisies();
QImage paintLivingRoom();

} // namespace orvane::art
