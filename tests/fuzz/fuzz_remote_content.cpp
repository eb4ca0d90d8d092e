// Any bytes as 远程内容.ini: the path line, its prefix test and the configured path, then the
// settings window's loading, which may replace only a configuration it cannot read.
#include <QDir>

#include "engine/sources/shared_text_config.h"
#include "engine/sources/shared_text_settings.h"
#include "tests/fuzz/fuzz_support.h"

using namespace orvane;

namespace {

class NoMessages : public MessageBoxes {
public:
    MsgResult show(const QString &, MsgIcon, MsgButtons) override { ++shown; return MsgResult::Ok; }
    int shown = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString folder = fuzz::scratch().path();
    const QString ini = folder + QStringLiteral("/远程内容.ini");
    fuzz::writeFile(ini, bytes);

    const std::optional<QString> line = readPathLine(ini);
    if (line) {
        FUZZ_CHECK(line->size() <= 4096);
        FUZZ_CHECK(!line->contains(u'\r') && !line->contains(u'\n'));
        const QString path = configuredPath(*line);
        if (line->size() > 12)
            FUZZ_CHECK(path == line->mid(5) && !path.isEmpty());
        else
            FUZZ_CHECK(path.isEmpty());
        FUZZ_CHECK(hasPathPrefix(*line) == (line->startsWith(QStringLiteral("path=")) || line->startsWith(QStringLiteral("Path="))
                                            || line->startsWith(QStringLiteral("PATH="))));
    }

    NoMessages messages;
    SharedTextSettings settings(folder, messages);
    settings.load();
    FUZZ_CHECK(messages.shown == 0);   // the scratch folder is writable
    if (line) {
        // A configuration that reads is the teacher's: it is shown, never rewritten.
        FUZZ_CHECK(fuzz::readFile(ini) == bytes);
        FUZZ_CHECK(settings.model().sharedPath == (hasPathPrefix(*line) ? configuredPath(*line) : QString()));
    } else {
        FUZZ_CHECK(readPathLine(ini) == std::optional<QString>(QStringLiteral("Path=")));
        FUZZ_CHECK(settings.model().sharedPath.isEmpty());
    }
    return 0;
}
