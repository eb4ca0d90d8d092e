// Writes the GB18030 tables the Windows build carries, read from this machine's Qt converter (ICU).
// usage: orvane_gb18030_tables OUTPUT
#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <cstdio>

#include "engine/text/gb18030_tables.h"

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT\n", argv[0]);
        return 2;
    }
    const std::optional<orvane::Gb18030Tables> tables = orvane::Gb18030Tables::fromConverter();
    if (!tables) {
        std::fprintf(stderr, "this Qt has no GB18030 converter\n");
        return 1;
    }
    QSaveFile out(QFile::decodeName(argv[1]));
    if (!out.open(QIODevice::WriteOnly) || out.write(tables->toBytes()) < 0 || !out.commit()) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
