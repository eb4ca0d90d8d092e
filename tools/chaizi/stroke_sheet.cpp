// Review helper: draws characters large with every stroke in its own colour and numbered at its start,
// so a split's stroke groups can be written and checked by eye.
// Usage: chaizi_strokes --hanzi DIR --out SHEET.png [--size 340] [--columns 4] 拆国...
#include "tools/chaizi/chaizi_picture.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QPainter>

#include <cstdio>

using namespace orvane::chaizi;

int main(int argc, char **argv)
{
    // This must be set before QGuiApplication is built so that the tool runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser cli;
    cli.setApplicationDescription(QStringLiteral("Draws characters with numbered strokes"));
    cli.addHelpOption();
    cli.addOptions({{QStringLiteral("hanzi"), QStringLiteral("hanzi-writer-data folder"), QStringLiteral("dir")},
                    {QStringLiteral("out"), QStringLiteral("PNG to write"), QStringLiteral("file")},
                    {QStringLiteral("size"), QStringLiteral("cell size in pixels"), QStringLiteral("n"), QStringLiteral("340")},
                    {QStringLiteral("columns"), QStringLiteral("cells a row"), QStringLiteral("n"), QStringLiteral("4")}});
    cli.addPositionalArgument(QStringLiteral("characters"), QStringLiteral("the characters to draw"));
    cli.process(app);
    // The cell size never drops below 80 pixels, and text that is not a number gives 0 from toInt,
    // which becomes 80. There is always at least one column, so the row count below never divides
    // by zero.
    const int size = std::max(80, cli.value(QStringLiteral("size")).toInt());
    const int columns = std::max(1, cli.value(QStringLiteral("columns")).toInt());
    // The arguments are joined and then split by code point, so the characters may be given in one
    // argument or in several, and a character outside the BMP still fills one cell.
    const QList<uint> chars = cli.positionalArguments().join(QString()).toUcs4();
    if (!cli.isSet(QStringLiteral("hanzi")) || !cli.isSet(QStringLiteral("out")) || chars.isEmpty()) {
        std::fprintf(stderr, "chaizi_strokes: --hanzi, --out and at least one character are required\n");
        return 1;
    }

    // Rounds up: 9 characters in 4 columns give (9 + 3) / 4 = 3 rows.
    const int rows = (int(chars.size()) + columns - 1) / columns;
    QImage sheet(size * columns, size * rows, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor palette[] = {{220, 40, 40},  {30, 120, 220}, {20, 160, 60},  {200, 120, 0},
                              {150, 50, 200}, {0, 160, 160},  {120, 120, 0},  {230, 0, 150}};
    QFont font;
    // A 340-pixel cell gives a 340 / 22 = 15-pixel number font and a disc radius of 10.5; small
    // cells keep at least 10 pixels.
    font.setPixelSize(std::max(10, size / 22));
    font.setBold(true);
    p.setFont(font);
    const double r = font.pixelSize() * 0.7;  // radius of the number's disc
    int failed = 0;
    for (int k = 0; k < chars.size(); ++k) {
        const char32_t cp = chars[k];
        const QString ch = QString::fromUcs4(&cp, 1);
        const StrokeOutlines outlines =
            loadStrokeOutlines(cli.value(QStringLiteral("hanzi")) + QLatin1Char('/') + ch + QStringLiteral(".json"));
        // A character whose outline file fails is counted and skipped. Its cell stays blank and
        // unframed, and later characters keep their positions because k still advances.
        if (!outlines.error.isEmpty()) {
            std::fprintf(stderr, "chaizi_strokes: %s\n", qPrintable(outlines.error));
            ++failed;
            continue;
        }
        const QPoint origin((k % columns) * size, (k / columns) * size);
        // The glyph is placed 20 pixels right of and 10 pixels below the cell corner, with a side
        // of size - 40.
        const QTransform t = glyphTransform(QPointF(origin.x() + 20, origin.y() + 10), size - 40);
        for (int i = 0; i < outlines.strokes.size(); ++i) {
            // Colours repeat every eight strokes, so strokes 0 and 8 share one colour. Alpha 150
            // lets overlapping strokes show through each other.
            QColor c = palette[i % 8];
            c.setAlpha(150);
            p.fillPath(t.map(outlines.strokes[i]), c);
        }
        // The discs are drawn after all the fills so that none is hidden under a later stroke.
        // Their numbers are zero-based, the same numbering that group strings such as "0-2 3,5 7"
        // use.
        for (int i = 0; i < outlines.starts.size(); ++i) {
            const QPointF at = t.map(outlines.starts[i]);
            p.setPen(Qt::black);
            p.setBrush(QColor(255, 255, 200));
            p.drawEllipse(at, r, r);
            p.drawText(QRectF(at.x() - r, at.y() - r, 2 * r, 2 * r), Qt::AlignCenter, QString::number(i));
        }
        // The brush is cleared so the cell frame stays hollow.
        p.setBrush(Qt::NoBrush);
        p.drawText(origin.x() + 5, origin.y() + size - 8, ch);
        p.drawRect(origin.x(), origin.y(), size - 1, size - 1);
    }
    p.end();
    if (!sheet.save(cli.value(QStringLiteral("out")))) {
        std::fprintf(stderr, "chaizi_strokes: cannot write %s\n", qPrintable(cli.value(QStringLiteral("out"))));
        return 1;
    }
    // Returns 1 when any character was skipped, even though the sheet with the rest has been
    // written.
    return failed ? 1 : 0;
}
