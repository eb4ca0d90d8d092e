/*
 * Maps each keyboard region to a fixed face colour, ink colour, light tint and stroke name, and
 * builds the three font faces the painters draw with. Region::None falls through every switch to a
 * neutral answer: the plain key grey, a mid grey ink, or an empty name.
 */
#include "tools/art/art_style.h"

namespace orvane::art {

QColor regionFill(Region r)
{
    switch (r) {
    case Region::Heng: return {255, 190, 186};
    case Region::Shu: return {255, 224, 150};
    case Region::Pie: return {184, 230, 172};
    case Region::Dian: return {176, 212, 250};
    case Region::Zhe: return {214, 194, 246};
    case Region::None: break;
    }
    return kPlainKey;
}

QColor regionInk(Region r)
{
    switch (r) {
    case Region::Heng: return {160, 30, 30};
    case Region::Shu: return {140, 80, 0};
    case Region::Pie: return {30, 110, 40};
    case Region::Dian: return {20, 70, 150};
    case Region::Zhe: return {95, 50, 160};
    case Region::None: break;
    }
    return {110, 112, 118};
}

// Mixes each channel of the face colour one part to three parts white, with integer division, so
// Heng's (255, 190, 186) becomes (255, 238, 237).
QColor regionTint(Region r)
{
    const QColor f = regionFill(r);
    return QColor((f.red() + 3 * 255) / 4, (f.green() + 3 * 255) / 4, (f.blue() + 3 * 255) / 4);
}

QString regionName(Region r)
{
    switch (r) {
    case Region::Heng: return QStringLiteral("横");
    case Region::Shu: return QStringLiteral("竖");
    case Region::Pie: return QStringLiteral("撇");
    case Region::Dian: return QStringLiteral("点");
    case Region::Zhe: return QStringLiteral("折");
    case Region::None: break;
    }
    return {};
}

// Every face goes through here so that size, antialiasing and hinting match; the pixel size is
// rounded and kept at least 1, so 0.4 gives 1.
static QFont makeFont(const QString &family, qreal px, int weight)
{
    QFont f(family);
    f.setPixelSize(qMax(1, qRound(px)));
    f.setWeight(QFont::Weight(weight));
    f.setStyleStrategy(QFont::PreferAntialias);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QFont songFont(qreal px, bool bold)
{
    return makeFont(QStringLiteral("AR PL UMing CN"), px, bold ? QFont::Bold : QFont::Normal);
}

QFont kaiFont(qreal px)
{
    return makeFont(QStringLiteral("AR PL UKai CN"), px, QFont::Normal);
}

QFont heavyFont(qreal px)
{
    return makeFont(QStringLiteral("Lato"), px, QFont::Black);
}

} // namespace orvane::art
