/*
 * Builds each key's rectangle, region, position and single-key character from two tables: marker
 * positions in twips and region letter strings. keyCap turns a marker's twips into pixels by
 * dividing by 15 and grows the key face around it; the four keys without a marker (z ; , .) copy a
 * neighbour's face and move it along the row. regionLetters and keyboardKeys reuse these lookups
 * for ordering.
 */
#include "tools/art/keyboard_layout.h"

namespace orvane::art {

namespace {

struct Marker {
    char letter;
    int left;
    int top;
};

// The window's key markers (twips from the client area's top-left corner).
constexpr Marker kMarkers[] = {
    {'q', 1240, 5400}, {'w', 2280, 5400}, {'e', 3310, 5400}, {'r', 4350, 5400}, {'t', 5400, 5400},
    {'y', 6440, 5400}, {'u', 7470, 5400}, {'i', 8500, 5400}, {'o', 9540, 5400}, {'p', 10560, 5400},
    {'a', 1560, 6460}, {'s', 2600, 6460}, {'d', 3600, 6460}, {'f', 4630, 6460}, {'g', 5680, 6460},
    {'h', 6720, 6460}, {'j', 7760, 6460}, {'k', 8800, 6460}, {'l', 9850, 6460},
    {'x', 3080, 7500}, {'c', 4130, 7500}, {'v', 5160, 7500}, {'b', 6200, 7500}, {'n', 7230, 7500},
    {'m', 8300, 7500},
};

struct RegionKeys {
    Region region;
    const char *letters; // position 1 first
};

// Each string lists a region's letters by position, so a letter's index plus one is its position;
// no letter appears in two strings.
constexpr RegionKeys kRegions[] = {
    {Region::Heng, "gfdsa"}, {Region::Shu, "hjklm"}, {Region::Pie, "trewq"},
    {Region::Dian, "yuiop"}, {Region::Zhe, "nbvcx"},
};

// The two strings pair by index, so 'q' at index 0 gives 我; letters not listed, such as z and the
// punctuation keys, give an empty string.
QString oneKeyOf(QChar letter)
{
    static const QString letters = QStringLiteral("qwertyuiopasdfghjklxcvbnm");
    static const QString chars = QStringLiteral("我人有的和主产不为这工要在地一上是中国经以发了民同");
    const int i = letters.indexOf(letter);
    return i < 0 ? QString() : QString(chars.at(i));
}

// For q the marker is 29 x 29 at (83, 360) with right edge 111, so the key runs x 51..114 and y
// 357..419.
QRect keyAroundMarker(const QRect &marker)
{
    const int right = marker.right() + kMarkerInset;
    return QRect(right - kKeyWidth + 1, marker.top() - kMarkerInset, kKeyWidth, kKeyHeight);
}

} // namespace

QPoint markerTwips(QChar letter)
{
    for (const Marker &m : kMarkers)
        if (QLatin1Char(m.letter) == letter)
            return {m.left, m.top};
    return {-1, -1};
}

Region regionOf(QChar letter)
{
    for (const RegionKeys &r : kRegions)
        if (QString::fromLatin1(r.letters).contains(letter))
            return r.region;
    return Region::None;
}

QString regionLetters(Region region)
{
    for (const RegionKeys &r : kRegions)
        if (r.region == region) {
            // Sorting by row first, then by left edge, turns Heng's gfdsa into asdfg and keeps
            // Shu's M after L.
            QString s = QString::fromLatin1(r.letters);
            // keyboard order: sort by the markers' left edge (rows never mix inside a region but Shu's M)
            std::sort(s.begin(), s.end(), [](QChar a, QChar b) {
                const QPoint pa = markerTwips(a), pb = markerTwips(b);
                return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
            });
            return s;
        }
    return {};
}

KeyCap keyCap(QChar letter)
{
    KeyCap k;
    k.letter = letter;
    k.region = regionOf(letter);
    // Letters outside every region keep position 0.
    for (const RegionKeys &r : kRegions) {
        const int i = QString::fromLatin1(r.letters).indexOf(letter);
        if (i >= 0)
            k.position = i + 1;
    }
    k.oneKey = oneKeyOf(letter);
    const QPoint tw = markerTwips(letter);
    if (tw.x() >= 0) {
        k.marker = QRect(qRound(tw.x() / 15.0), qRound(tw.y() / 15.0), kMarkerSize, kMarkerSize);
        k.rect = keyAroundMarker(k.marker);
        return k;
    }
    // Keys without a marker continue their row at the pitch of their neighbours.
    auto shifted = [](QChar from, int keys) {
        QRect r = keyCap(from).rect;
        r.translate(keys * 69, 0);
        return r;
    };
    if (letter == QLatin1Char('z'))
        k.rect = shifted(QLatin1Char('x'), -1);
    else if (letter == QLatin1Char(';'))
        k.rect = shifted(QLatin1Char('l'), 1);
    else if (letter == QLatin1Char(','))
        k.rect = shifted(QLatin1Char('m'), 1);
    else if (letter == QLatin1Char('.'))
        k.rect = shifted(QLatin1Char('m'), 2);
    // Any other letter without a marker keeps a default rectangle and a null marker.
    return k;
}

QList<KeyCap> keyboardKeys()
{
    QList<KeyCap> keys;
    for (QChar c : QStringLiteral("qwertyuiopasdfghjkl;zxcvbnm,."))
        keys.append(keyCap(c));
    return keys;
}

} // namespace orvane::art
