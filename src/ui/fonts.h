#pragma once
// The program's fonts by the names it uses, mapped onto faces that Debian ships.
#include <QFont>

namespace orvane {

void installFontSubstitutions();
// A font of `name` at `points`, sized in pixels as at 96 dots per inch so that the 27-pixel
// character pitch of the practice line holds on any screen.
QFont programFont(const QString &name, double points);

} // namespace orvane
