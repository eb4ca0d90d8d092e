#pragma once
// What the fuzz targets share: a scratch folder for the files a reader needs, and a check that
// stops the run (so libFuzzer keeps the input) when a promise of the code is broken.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace orvane::fuzz {

inline const QTemporaryDir &scratch()
{
    static QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "fuzz: no temporary folder\n");
        std::abort();
    }
    return dir;
}

inline QString scratchPath(const QString &name)
{
    return scratch().filePath(name);
}

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "fuzz: cannot write %s\n", qPrintable(path));
        std::abort();
    }
}

inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

[[noreturn]] inline void broken(const char *what, const char *file, int line)
{
    std::fprintf(stderr, "fuzz: broken promise at %s:%d: %s\n", file, line, what);
    std::abort();
}

} // namespace orvane::fuzz

#define FUZZ_CHECK(cond) \
    do { if (!(cond)) ::orvane::fuzz::broken(#cond, __FILE__, __LINE__); } while (0)
