// Any bytes as a decomposition picture: loading decides by content and either gives a picture
// or fails cleanly, never crashes.
#include <QGuiApplication>
#include <QImage>

#include "ui/qt_platform.h"
#include "tests/fuzz/fuzz_support.h"

using namespace orvane;

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int appArgc = 1;
    static char *appArgv[] = {(*argv)[0], nullptr};
    (void)argc;
    new QGuiApplication(appArgc, appArgv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = fuzz::scratchPath(QStringLiteral("拆.gif"));
    fuzz::writeFile(path, QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    QtPictureLoader loader;   // a fresh one: the loader keeps what it decoded by path
    const bool loaded = loader.load(path);
    const QImage image = loader.image(path);
    FUZZ_CHECK(loaded == !image.isNull());
    if (loaded)
        FUZZ_CHECK(image.width() > 0 && image.height() > 0);
    return 0;
}
