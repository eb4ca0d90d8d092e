#pragma once
// Draws one Wubi root in a square box. A root that is a character is set in the given face;
// a root known only by its name ("两竖", "左框", ...) is drawn from a small table of strokes, or shown
// as the nearest character when one exists.
#include "tools/art/root_table.h"

#include <QColor>
#include <QFont>
#include <QPainter>

namespace orvane::art {

enum class RootForm { Character, Alias, Strokes, StrokeKinds };

RootForm rootForm(const QString &text);
// Width the root takes when set in `font` (a drawn root takes one em).
qreal rootAdvance(const Root &root, const QFont &font);
// Draws the root with its em box's top-left corner at `topLeft`. A root that is neither a character
// of our faces nor a known name is drawn as its strokes' kinds, the last resort.
void drawRoot(QPainter &p, const QPointF &topLeft, const Root &root, const QFont &font, const QColor &ink);

} // namespace orvane::art
