#pragma once
// Small code dictionaries written by tests: table ppl in the given record order, indexed as the
// dictionary builder indexes it.
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace orvane::test {

using Rows = std::vector<std::pair<QString, QString>>;

// Writes table ppl with the rows in the given record order, indexed as the dictionary builder does.
inline void writeTable(const QString &path, const Rows &rows, bool withTable = true)
{
    const QString name = QStringLiteral("fixture-") + path;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
        QSqlQuery q(db);
        if (withTable) {
            ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE ppl (name TEXT, email TEXT)")));
            ASSERT_TRUE(db.transaction());
            ASSERT_TRUE(q.prepare(QStringLiteral("INSERT INTO ppl (name, email) VALUES (?, ?)")));
            for (const auto &[n, e] : rows) {
                q.bindValue(0, n);
                q.bindValue(1, e);
                ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
            }
            ASSERT_TRUE(db.commit());
            ASSERT_TRUE(q.exec(QStringLiteral("CREATE INDEX ppl_name_nocase ON ppl (rtrim(name) COLLATE NOCASE)")));
        } else {
            ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE words (name TEXT, email TEXT)")));
        }
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace orvane::test
