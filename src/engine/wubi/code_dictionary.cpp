#include "engine/wubi/code_dictionary.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <atomic>

namespace orvane {

namespace {

// SQLite's rtrim() drops trailing blanks only and NOCASE folds ASCII letters only: exactly the matching rule.
// The dictionary builder indexes this same expression, so the search does not scan the table.
const QString kCandidates = QStringLiteral(
    "SELECT name, email FROM ppl WHERE rtrim(name) COLLATE NOCASE = rtrim(?) ORDER BY rowid");

QString nextConnectionName()
{
    static std::atomic<unsigned> counter{0};
    return QStringLiteral("orvane.ciku.%1").arg(++counter);
}

} // namespace

std::array<QString, 4> codeLetters(const QString &code)
{
    const QString upper = code.toUpper();
    std::array<QString, 4> letters;
    for (int k = 0; k < 4 && k < upper.size(); ++k)
        letters[k] = QString(upper.at(k));
    return letters;
}

CodeDictionary::CodeDictionary() : connection_(nextConnectionName()) {}

CodeDictionary::~CodeDictionary()
{
    close();
}

void CodeDictionary::close()
{
    candidates_.reset();
    remembered_.clear();
    if (QSqlDatabase::contains(connection_)) {
        QSqlDatabase::database(connection_, false).close();
        QSqlDatabase::removeDatabase(connection_);
    }
}

bool CodeDictionary::open(const QString &path)
{
    close();
    error_.clear();
    const QFileInfo info(path);
    if (!info.exists()) {
        error_ = QStringLiteral("The code dictionary %1 does not exist.").arg(path);
        return false;
    }
    if (!info.isFile()) {
        error_ = QStringLiteral("The code dictionary %1 is not a file.").arg(path);
        return false;
    }
    if (info.size() == 0) {
        error_ = QStringLiteral("The code dictionary %1 is empty.").arg(path);
        return false;
    }
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE"))) {
        error_ = QStringLiteral("Qt's SQLite driver QSQLITE is not installed (Debian package libqt6sql6-sqlite).");
        return false;
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open()) {
            error_ = QStringLiteral("The code dictionary %1 cannot be opened: %2").arg(path, db.lastError().text());
        } else {
            // Preparing reads the schema: a damaged file or a missing table ppl fails here.
            auto query = std::make_unique<QSqlQuery>(db);
            query->setForwardOnly(true);
            if (query->prepare(kCandidates))
                candidates_ = std::move(query);
            else
                error_ = QStringLiteral("The code dictionary %1 has no readable table ppl (name, email): %2")
                             .arg(path, query->lastError().text());
        }
    }
    if (!candidates_) {
        close();
        return false;
    }
    return true;
}

LookupResult CodeDictionary::lookup(const QString &q) const
{
    LookupResult result;
    if (!candidates_) {
        result.error = QStringLiteral("The code dictionary is not open.");
        return result;
    }
    if (const auto kept = remembered_.constFind(q); kept != remembered_.constEnd())
        return *kept;
    QSqlQuery &query = *candidates_;
    // A null QString would bind as SQL NULL, which equals nothing; the empty query is an empty text.
    query.bindValue(0, q.isNull() ? QStringLiteral("") : q);
    if (!query.exec()) {
        result.error = query.lastError().text();
        return result;
    }
    bool candidate = false;
    while (query.next()) {
        candidate = true;
        if (query.value(0).toString() == q) {
            result.outcome = LookupOutcome::Found;
            result.code = query.value(1).toString();
            break;
        }
    }
    if (result.outcome != LookupOutcome::Found) {
        if (query.lastError().isValid()) {   // next() stopped on a read error, not at the end
            result.error = query.lastError().text();
            query.finish();
            return result;
        }
        result.outcome = candidate ? LookupOutcome::NearOnly : LookupOutcome::Absent;
    }
    query.finish();
    result.ok = true;
    if (remembered_.size() >= kRemembered)
        remembered_.clear();
    remembered_.insert(q, result);
    return result;
}

} // namespace orvane
