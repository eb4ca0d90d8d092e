#pragma once
// Colours and faces shared by every picture, so the window background, the charts and the small
// pictures that lie on it agree to the pixel where they meet.
#include <QColor>
#include <QFont>
#include <QString>

namespace orvane::art {

enum class Region { Heng, Shu, Pie, Dian, Zhe, None };

// The flat grey of the window frame; pictures that sit on the frame use it as their own ground.
inline const QColor kFrame(232, 235, 240);
inline const QColor kPanel(255, 255, 255);
inline const QColor kPanelEdge(196, 204, 214);
inline const QColor kBlueBand(46, 104, 180);
inline const QColor kPlainKey(210, 212, 216);

QColor regionFill(Region r);  // face colour of a key of the region
QColor regionInk(Region r);   // dark tone for text and outlines on that face
QColor regionTint(Region r);  // very light tone for large grounds
QString regionName(Region r); // 横 竖 撇 点 折

QFont songFont(qreal pixelSize, bool bold = false); // 宋体 as installed here
QFont kaiFont(qreal pixelSize);                     // 楷体, the brush face
QFont heavyFont(qreal pixelSize);                   // heavy sans for key letters

} // namespace orvane::art
