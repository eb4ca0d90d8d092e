#pragma once
// Writes a QImage as a GIF file with giflib (Qt reads GIF but cannot write it).
#include <QImage>
#include <QString>

namespace orvane::tools {

// Pictures of up to 256 colours keep them exactly; others are reduced to a 256-colour palette.
bool writeGif(const QImage &image, const QString &path, QString *error = nullptr);

} // namespace orvane::tools
