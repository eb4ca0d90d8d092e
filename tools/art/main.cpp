// Draws every built-in picture of the program from the Wubi root table.
// Usage: orvane_artgen --roots ROOTS.tsv --out DIR [--icons DIR]
#include "tools/art/painters.h"
#include "tools/art/root_glyph.h"
#include "tools/common/gif_writer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImageWriter>
#include <QTextStream>

using namespace orvane::art;

namespace {

// Every message of the tool, errors and notes alike, goes to standard error.
QTextStream err(stderr);

// Picks the writer from the name's last dot-separated part, lower-cased, so marker_a.gif goes to
// the GIF writer and background.jpg to QImageWriter with format jpg. A failure is printed with its
// reason and returns false rather than stopping, so main can still try the remaining pictures.
bool save(const QImage &img, const QString &dir, const QString &name)
{
    const QString path = dir + QLatin1Char('/') + name;
    const QString ext = name.section(QLatin1Char('.'), -1).toLower();
    if (ext == QLatin1String("gif")) {
        QString why;
        if (!orvane::tools::writeGif(img, path, &why)) {
            err << "orvane_artgen: " << why << Qt::endl;
            return false;
        }
        return true;
    }
    QImageWriter w(path, ext.toLatin1());
    if (ext == QLatin1String("jpg"))
        w.setQuality(93);
    // 24-bit BMP: Qt writes 24 bits a pixel for an opaque 32-bit picture
    const QImage out = ext == QLatin1String("png") ? img : img.convertToFormat(QImage::Format_RGB32);
    if (!w.write(out)) {
        err << "orvane_artgen: cannot write " << path << ": " << w.errorString() << Qt::endl;
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // Must be set before QGuiApplication is built; the offscreen platform lets the tool run
    // without a display, while a platform already chosen in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QString rootsPath, outDir, iconDir;
    const QStringList args = app.arguments();
    // Arguments are read as flag-value pairs: an unknown flag is skipped with its value, a later
    // repeat wins, and a stray word shifts the pairing, so "x --roots r" reads --roots as the
    // value of x and drops r.
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--roots"))
            rootsPath = args[i + 1];
        else if (args[i] == QLatin1String("--out"))
            outDir = args[i + 1];
        else if (args[i] == QLatin1String("--icons"))
            iconDir = args[i + 1];
    }
    // Exit code 2 marks bad usage; 1 marks an unreadable table or a failed write.
    if (rootsPath.isEmpty() || outDir.isEmpty()) {
        err << "usage: orvane_artgen --roots ROOTS.tsv --out DIR [--icons DIR]" << Qt::endl;
        return 2;
    }
    QElapsedTimer clock;
    clock.start();

    const RootTable roots = readRootTable(rootsPath);
    // A table that loads without error but holds no roots is refused as well.
    if (!roots.error.isEmpty() || roots.roots.isEmpty()) {
        err << "orvane_artgen: " << (roots.error.isEmpty() ? QStringLiteral("no roots in ") + rootsPath : roots.error)
            << Qt::endl;
        return 1;
    }
    for (const QString &s : roots.skipped)
        err << "orvane_artgen: skipped " << s << Qt::endl;
    // Checks the 25 letters a to y; a warning here does not change the exit code.
    for (QChar c = QLatin1Char('a'); c <= QLatin1Char('y'); c = QChar(c.unicode() + 1)) {
        const QList<Root> k = roots.ofKey(c);
        if (k.isEmpty() || k.first().kind != QLatin1String("key"))
            err << "orvane_artgen: warning: key " << c << " has no key-name root" << Qt::endl;
    }

    // Informational only: each root that is not drawn as a plain character is reported together
    // with how it will be drawn.
    for (const Root &r : roots.roots)
        if (rootForm(r.text) != RootForm::Character)
            err << "orvane_artgen: note: root " << r.text << " (" << r.key << ") is drawn "
                << (rootForm(r.text) == RootForm::Alias       ? "as its nearest character"
                    : rootForm(r.text) == RootForm::Strokes ? "from our stroke table"
                                                            : "as its stroke kinds")
                << Qt::endl;

    QDir().mkpath(outDir);
    // Results are combined with &= so one failed picture does not stop the others, and the exit
    // code is 1 if any failed.
    bool ok = true;
    ok &= save(paintBackground(roots), outDir, QStringLiteral("background.jpg"));
    // Each chart file name carries the letter of its region's position-1 key, for example imgg.jpg
    // for Heng's g.
    const struct {
        Region region;
        const char *name;
    } charts[] = {{Region::Zhe, "imgn.jpg"}, {Region::Pie, "imgt.jpg"}, {Region::Dian, "imgy.jpg"},
                  {Region::Shu, "imgh.jpg"}, {Region::Heng, "imgg.jpg"}};
    for (const auto &c : charts)
        ok &= save(paintRegionChart(c.region, roots), outDir, QString::fromLatin1(c.name));
    // One marker picture per letter, a to y.
    for (QChar c = QLatin1Char('a'); c <= QLatin1Char('y'); c = QChar(c.unicode() + 1))
        ok &= save(paintMarker(c), outDir, QStringLiteral("marker_%1.gif").arg(c));
    ok &= save(paintGlobe({36, 36}), outDir, QStringLiteral("imgcmd33.bmp"));
    ok &= save(paintToolWindow({36, 38}), outDir, QStringLiteral("imgcmd11.bmp"));
    ok &= save(paintCubes({36, 40}), outDir, QStringLiteral("imgcmd22.bmp"));
    ok &= save(paintCubes({28, 32}), outDir, QStringLiteral("imgcmd2.bmp"));
    ok &= save(paintToolWindow({27, 29}), outDir, QStringLiteral("imgcmd1.bmp"));
    ok &= save(paintGlobe({29, 29}), outDir, QStringLiteral("imgcmd3.bmp"));
    ok &= save(paintMistakeBook({29, 29}), outDir, QStringLiteral("imgcmd4.bmp"));
    ok &= save(paintMistakeBook({36, 36}), outDir, QStringLiteral("imgcmd44.bmp"));
    ok &= save(paintHelpBanner(), outDir, QStringLiteral("imghelphide.bmp"));
    ok &= save(paintPlain({109, 64}, Qt::white), outDir, QStringLiteral("imgbai.jpg"));
    ok &= save(paintPlain({217, 52}, Qt::white), outDir, QStringLiteral("img_ci.jpg"));
    ok &= save(paintCourseButton(true, false), outDir, QStringLiteral("Image4.bmp"));
    ok &= save(paintCourseButton(true, true), outDir, QStringLiteral("Image3.bmp"));
    ok &= save(paintCourseButton(false, false), outDir, QStringLiteral("Image2.bmp"));
    ok &= save(paintCourseButton(false, true), outDir, QStringLiteral("Image1.bmp"));
    ok &= save(paintWindowIcon(32, roots), outDir, QStringLiteral("icon.png"));
    ok &= save(paintDaisies(), outDir, QStringLiteral("daisies.jpg"));
    ok &= save(paintLivingRoom(), outDir, QStringLiteral("livingroom.jpg"));
    // The icon set in six sizes is drawn only when --icons is given.
    if (!iconDir.isEmpty()) {
        QDir().mkpath(iconDir);
        for (int size : {16, 32, 48, 64, 128, 256})
            ok &= save(paintWindowIcon(size, roots), iconDir, QStringLiteral("orvane-%1.png").arg(size));
    }
    err << "orvane_artgen: pictures drawn in " << clock.elapsed() << " ms" << Qt::endl;
    return ok ? 0 : 1;
}
