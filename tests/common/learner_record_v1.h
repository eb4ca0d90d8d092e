#pragma once
// A learner's record as version 1 of the record wrote it (times as local text, figures as captions), kept
// in tests/core/data as SQL with the CSV that version exported from it.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <sqlite3.h>

namespace orvane::test {

inline QByteArray version1Data(const char *name)
{
    QFile f(QStringLiteral(ORVANE_TEST_DATA "/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes the version 1 record to `path`, then runs `change` (SQL) on it; false when either fails.
inline bool writeVersion1Record(const QString &path, const QByteArray &change = {})
{
    const QByteArray sql = version1Data("learner_record_v1.sql");
    sqlite3 *db = nullptr;
    bool written = !sql.isEmpty() && sqlite3_open(QFile::encodeName(path).constData(), &db) == SQLITE_OK
                   && sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK
                   && (change.isEmpty() || sqlite3_exec(db, change.constData(), nullptr, nullptr, nullptr) == SQLITE_OK);
    return sqlite3_close(db) == SQLITE_OK && written;
}

} // namespace orvane::test
