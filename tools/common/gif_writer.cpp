/*
 * Converts the image to an 8-bit indexed palette and writes it through giflib into a temporary
 * file beside the target, and only after the whole GIF has been written and closed does it replace
 * the target and widen its permissions. Each failure returns false and reports a message through
 * the optional error pointer.
 */
#include "tools/common/gif_writer.h"

#include <QFile>
#include <gif_lib.h>

#include <vector>

namespace orvane::tools {

bool writeGif(const QImage &image, const QString &path, QString *error)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (image.isNull())
        return fail(QStringLiteral("empty picture"));

    // Pixels are mapped to the colour table without dithering.
    QImage indexed = image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    const QList<QRgb> table = indexed.colorTable();
    // A GIF colour map has a power-of-two size, so a 5-colour table gives bits = 3 and a map of 8
    // entries; the three unused entries stay zeroed.
    int bits = 1;
    while ((1 << bits) < table.size())
        ++bits;
    std::vector<GifColorType> colours(1u << bits);
    for (int i = 0; i < table.size(); ++i)
        colours[i] = {static_cast<GifByteType>(qRed(table[i])), static_cast<GifByteType>(qGreen(table[i])),
                      static_cast<GifByteType>(qBlue(table[i]))};

    const QByteArray tmp = QFile::encodeName(path + QStringLiteral(".tmp"));
    int code = 0;
    GifFileType *gif = EGifOpenFileName(tmp.constData(), false, &code);
    if (!gif)
        return fail(QString::fromUtf8(GifErrorString(code)));
    ColorMapObject *map = GifMakeMapObject(1 << bits, colours.data());
    // The && chain stops at the first failing call, and a null map skips every write, so ok stays
    // false.
    bool ok = map && EGifPutScreenDesc(gif, indexed.width(), indexed.height(), bits, 0, map) == GIF_OK
              && EGifPutImageDesc(gif, 0, 0, indexed.width(), indexed.height(), false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < indexed.height(); ++y)
        ok = EGifPutLine(gif, const_cast<GifPixelType *>(indexed.constScanLine(y)), indexed.width()) == GIF_OK;
    // The map is freed and the file closed on every path, so a failed write leaves no open handle;
    // a failing close also counts as a failure.
    GifFreeMapObject(map);
    if (EGifCloseFile(gif, &code) != GIF_OK)
        ok = false;
    if (!ok) {
        // The partial temporary file is removed, and the target is not touched.
        QFile::remove(QString::fromLocal8Bit(tmp));
        return fail(QStringLiteral("cannot write %1").arg(path));
    }
    QFile::remove(path);
    if (!QFile::rename(QFile::decodeName(tmp), path))
        return fail(QStringLiteral("cannot rename into %1").arg(path));
    // giflib makes its files readable for their owner only; a picture is for every learner.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                    | QFileDevice::ReadOther);
    return true;
}

} // namespace orvane::tools
