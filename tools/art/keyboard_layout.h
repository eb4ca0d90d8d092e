#pragma once
// Where each key of the letter keyboard lies in the window background. The window places a
// 29 x 29 marker per letter at fixed twips; each key is built around its marker, which sits in
// the key's top-right corner, so the marker always covers the key's own printed letter.
#include "tools/art/art_style.h"

#include <QList>
#include <QRect>
#include <QString>

namespace orvane::art {

struct KeyCap {
    QChar letter;      // lower case; ';' ',' '.' for the punctuation keys
    Region region = Region::None;
    int position = 0;  // 1..5 inside the region, counted from the keyboard's middle
    QString oneKey;    // character typed by this key alone, empty for keys without roots
    QRect rect;        // key face in background pixels
    QRect marker;      // the marker's box in background pixels (empty for keys without one)
};

inline constexpr int kMarkerSize = 29;
inline constexpr int kKeyWidth = 64;
inline constexpr int kKeyHeight = 63;
inline constexpr int kMarkerInset = 3; // gap between the marker and the key's top and right edges

// Marker position in twips as the window lays it out; (-1, -1) for a letter without a marker.
QPoint markerTwips(QChar letter);
// The 25 root keys and Z ; , . in keyboard order: upper row, home row, lower row.
QList<KeyCap> keyboardKeys();
KeyCap keyCap(QChar letter);
// The five keys of a region in keyboard order, left to right.
QString regionLetters(Region r);
Region regionOf(QChar letter);

} // namespace orvane::art
