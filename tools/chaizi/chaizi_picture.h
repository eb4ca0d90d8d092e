#pragma once
// Draws a decomposition picture: the character once per root, side by side, that root's strokes in a
// strong colour and the rest in light grey. Stroke outlines come from hanzi-writer-data JSON files.
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QTransform>
#include <QString>

namespace orvane::chaizi {

inline constexpr int kPictureWidth = 217;
inline constexpr int kPictureHeight = 52;

// One outline path per stroke, in the data's 1024-unit box (y up).
struct StrokeOutlines {
    QList<QPainterPath> strokes;
    QList<QPointF> starts;  // where each stroke begins (the first point of its median), when the data has them
    QString error;          // empty when read
};

// Parses the SVG path data of hanzi-writer-data (absolute and relative M L H V Q C Z).
bool parseSvgPath(const QString &data, QPainterPath *path);
StrokeOutlines parseStrokeJson(const QByteArray &json);
StrokeOutlines loadStrokeOutlines(const QString &path);

// Maps the data's 1024-unit box (y up, baseline at 900) onto a square of the given side at topLeft.
QTransform glyphTransform(QPointF topLeft, double side);

// groups[i] are the strokes filled in copy i.
QImage renderSplitPicture(const StrokeOutlines &outlines, const QList<QList<int>> &groups);

} // namespace orvane::chaizi
