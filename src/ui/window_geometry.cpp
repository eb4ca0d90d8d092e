#include "ui/window_geometry.h"

#include <QImageReader>
#include <cmath>

#include "ui/built_in_pictures.h"

namespace orvane {

int px(int twips)
{
    return static_cast<int>(std::lround(twips / 15.0));
}

QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(px(left), px(top), px(width), px(height));
}

QPixmap builtInPicture(const QString &resource, QSize size, QColor standIn)
{
    initBuiltInPictures();
    QImageReader reader(resource);
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    if (!image.isNull())
        return QPixmap::fromImage(image);
    QPixmap plain(size);
    plain.fill(standIn);
    return plain;
}

} // namespace orvane
