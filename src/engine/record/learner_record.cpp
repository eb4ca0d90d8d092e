#include "engine/record/learner_record.h"

#include "engine/exercise/exercise_figures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimeZone>
#include <QUuid>
#include <QVariant>
#include <atomic>
#include <cmath>
#include <sqlite3.h>
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace orvane {
namespace {

constexpr qint64 kApplicationId = 0x4F52564E;   // "ORVN"
// A mistake's weight halves in this many seconds.
constexpr double kHalfLife = 14.0 * 86400.0;
const QDateTime kEpoch(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
const QDate kUnixDay(1970, 1, 1);

// Text bound as text: a null QString would be bound as NULL.
QString notNull(const QString &s) { return s.isNull() ? QStringLiteral("") : s; }
QString newUid() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

// A time is stored as milliseconds since 1970 in UTC beside the offset from UTC of the learner's clock
// (seconds east), so that it is read back as the clock showed it and its day is the learner's day.
QVariant storedTime(const QDateTime &t) { return t.isValid() ? QVariant(t.toMSecsSinceEpoch()) : QVariant(QMetaType(QMetaType::LongLong)); }
QVariant storedOffset(const QDateTime &t) { return t.isValid() ? QVariant(t.offsetFromUtc()) : QVariant(QMetaType(QMetaType::Int)); }
QDateTime fromStored(const QVariant &utc, const QVariant &offset)
{
    if (utc.isNull())
        return {};
    const qint64 ms = utc.toLongLong();
    const int seconds = offset.toInt();
    QDateTime local = QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime);
    if (local.offsetFromUtc() == seconds)
        return local;
    return QDateTime::fromMSecsSinceEpoch(ms, QTimeZone(seconds));
}

// Version 1 times: the local time as text, without its offset. The offset is the one this machine's zone
// gives it; whichever it takes at a change of the clocks, the time reads back as it was written. Zones
// change on the hour, so the zone is asked once per hour of times (rows come in the order they were typed).
class Version1Times {
public:
    std::optional<std::pair<qint64, int>> operator()(const QString &text)
    {
        const QDateTime asUtc = QDateTime::fromString(text + QLatin1Char('Z'), Qt::ISODateWithMs);
        if (text.size() != 23 || !asUtc.isValid())
            return std::nullopt;
        const qint64 wall = asUtc.toMSecsSinceEpoch();
        if (const qint64 hour = wall / 3600000; hour != hour_) {
            offset_ = QDateTime::fromMSecsSinceEpoch(wall, Qt::LocalTime).offsetFromUtc();
            offset_ = QDateTime::fromMSecsSinceEpoch(wall - offset_ * 1000LL, Qt::LocalTime).offsetFromUtc();
            hour_ = hour;
        }
        return std::pair{wall - offset_ * 1000LL, offset_};
    }

private:
    qint64 hour_ = -1;
    int offset_ = 0;
};

// A mistake's age on a log scale: log2 of the weight it has at the epoch.
double halfLives(const QDateTime &t) { return double(kEpoch.secsTo(t)) / kHalfLife; }

// log2(2^a + 2^b), without leaving the range of a double however far apart a and b lie.
double log2Sum(double a, double b)
{
    const double hi = std::max(a, b), lo = std::min(a, b);
    return hi + std::log2(1.0 + std::exp2(lo - hi));
}

// Times: milliseconds since 1970 in UTC, and beside each its `_offset`, the learner's offset from UTC in
// seconds. `ended` is NULL until the stretch is first saved. `uid`: the row's own UUID, the same on every
// machine it reaches; `id` is this file's.
const char *const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS stretches(id INTEGER PRIMARY KEY, uid TEXT NOT NULL UNIQUE, text TEXT NOT NULL, "
    "started INTEGER NOT NULL, started_offset INTEGER NOT NULL, ended INTEGER, ended_offset INTEGER, "
    "seconds REAL NOT NULL, keystrokes INTEGER NOT NULL, right_keystrokes INTEGER NOT NULL)",
    "CREATE INDEX IF NOT EXISTS stretches_by_text ON stretches(text, started)",
    "CREATE TABLE IF NOT EXISTS mistakes(id INTEGER PRIMARY KEY, uid TEXT NOT NULL UNIQUE, due TEXT NOT NULL, "
    "typed TEXT NOT NULL, text TEXT NOT NULL, line INTEGER NOT NULL, at INTEGER NOT NULL, at_offset INTEGER NOT NULL)",
    // The book: one row per character ever missed; `weight` is log2 of its mistakes' weight at the epoch.
    "CREATE TABLE IF NOT EXISTS book(character TEXT PRIMARY KEY, wrong_count INTEGER NOT NULL, right_count INTEGER NOT NULL, "
    "right_in_row INTEGER NOT NULL, last_wrong INTEGER NOT NULL, last_wrong_offset INTEGER NOT NULL, "
    "weight REAL NOT NULL, in_book INTEGER NOT NULL) WITHOUT ROWID",
    "CREATE INDEX IF NOT EXISTS book_weakest ON book(in_book, weight)",
    "CREATE TABLE IF NOT EXISTS settings(name TEXT PRIMARY KEY, value) WITHOUT ROWID",
};

// Version 1 kept times as local time text and the stretch's figures as the window's captions. Its tables
// are set aside, the new ones made from kSchema and filled row by row (upgradeFromVersion1), then dropped.
const char *const kSetVersion1Aside[] = {
    "DROP INDEX stretches_by_text",
    "DROP INDEX book_weakest",
    "ALTER TABLE stretches RENAME TO stretches_v1",
    "ALTER TABLE mistakes RENAME TO mistakes_v1",
    "ALTER TABLE book RENAME TO book_v1",
};
const char *const kDropVersion1[] = {"DROP TABLE stretches_v1", "DROP TABLE mistakes_v1", "DROP TABLE book_v1"};

sqlite3 *sqliteHandle(const QString &connection)
{
    const QVariant handle = QSqlDatabase::database(connection, false).driver()->handle();
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3 *const *>(handle.constData());
    return nullptr;
}

// A CSV field: quoted when it must be; a leading formula character is neutralised so that a
// spreadsheet shows a text name as the name it is.
QString csvField(QString s)
{
    if (!s.isEmpty() && QStringLiteral("=+-@\t\r").contains(s.front()))
        s.prepend(QLatin1Char('\''));
    if (s.contains(QLatin1Char(',')) || s.contains(QLatin1Char('"')) || s.contains(QLatin1Char('\n'))
        || s.contains(QLatin1Char('\r')))
        return QLatin1Char('"') + s.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    return s;
}


} // namespace

QString Stretch::speedCaption() const
{
    return orvane::speedCaption(static_cast<std::int16_t>(keystrokes), static_cast<float>(seconds)).trimmed();
}

QString Stretch::accuracyCaption() const
{
    if (!end.isValid())
        return QString();
    if (keystrokes <= 0)
        return QStringLiteral("100%");
    return orvane::accuracyCaption(static_cast<std::int16_t>(rightKeystrokes), static_cast<std::int16_t>(keystrokes))
        .trimmed();
}

struct LearnerRecord::Statements {
    explicit Statements(const QSqlDatabase &db)
        : insertStretch(db), updateStretch(db), insertMistake(db), bookRow(db), putBookRow(db), right(db)
    {
        insertStretch.prepare(QStringLiteral(
            "INSERT INTO stretches(uid, text, started, started_offset, ended, ended_offset, seconds, keystrokes, "
            "right_keystrokes) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        updateStretch.prepare(QStringLiteral(
            "UPDATE stretches SET ended = ?, ended_offset = ?, seconds = ?, keystrokes = ?, right_keystrokes = ? "
            "WHERE id = ?"));
        insertMistake.prepare(QStringLiteral(
            "INSERT INTO mistakes(uid, due, typed, text, line, at, at_offset) VALUES(?, ?, ?, ?, ?, ?, ?)"));
        bookRow.prepare(QStringLiteral("SELECT weight, in_book FROM book WHERE character = ?"));
        putBookRow.prepare(QStringLiteral(
            "INSERT INTO book(character, wrong_count, right_count, right_in_row, last_wrong, last_wrong_offset, weight, "
            "in_book) VALUES(?, 1, 0, 0, ?, ?, ?, 1) ON CONFLICT(character) DO UPDATE SET wrong_count = wrong_count + 1, "
            "right_in_row = 0, last_wrong = excluded.last_wrong, last_wrong_offset = excluded.last_wrong_offset, "
            "weight = excluded.weight, in_book = 1"));
        right.prepare(QStringLiteral(
            "UPDATE book SET right_count = right_count + 1, right_in_row = right_in_row + 1, in_book = right_in_row + 1 < ? "
            "WHERE character = ? AND in_book = 1"));
    }
    QSqlQuery insertStretch, updateStretch, insertMistake, bookRow, putBookRow, right;
};

LearnerRecord::LearnerRecord(const QString &path) : path_(path)
{
    static std::atomic<int> serial{0};
    connection_ = QStringLiteral("orvane-record-%1").arg(serial++);
}

LearnerRecord::~LearnerRecord()
{
    if (open_ && stillTheFileOpened())
        checkpoint();
    close();
}

// Passive: copies what no reader still needs, and never waits for one. A checkpoint that cannot run now
// loses nothing; the next one copies it.
void LearnerRecord::checkpoint()
{
    if (sqlite3 *db = sqliteHandle(connection_))
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    logPages_ = 0;
}

void LearnerRecord::close()
{
    q_.reset();
    if (QSqlDatabase::contains(connection_)) {
        QSqlDatabase::database(connection_, false).close();
        QSqlDatabase::removeDatabase(connection_);
    }
    open_ = false;
}

bool LearnerRecord::fail(const QString &why)
{
    close();
    error_ = why;
    return false;
}

QString LearnerRecord::describe(const QSqlQuery &query) const
{
    const QString file = QDir::toNativeSeparators(path_);
    switch (query.lastError().nativeErrorCode().toInt() & 0xFF) {
    case 5:   // SQLITE_BUSY
    case 6:   // SQLITE_LOCKED
        return file + QStringLiteral(" 正被另一个程序占用。");
    case 11:  // SQLITE_CORRUPT
    case 26:  // SQLITE_NOTADB
        return file + QStringLiteral(" 不是 Orvane 的练习记录文件，或者已经损坏。");
    case 13:  // SQLITE_FULL
        return QStringLiteral("磁盘已满，无法写入 ") + file + QStringLiteral(" 。");
    default:
        return QStringLiteral("无法读写 ") + file + QStringLiteral(" 。");
    }
}

bool LearnerRecord::failOn(const QSqlQuery &query)
{
    return fail(describe(query));
}

std::optional<LearnerRecord::FileIdentity> LearnerRecord::identityOf(const QString &path)
{
#ifdef Q_OS_UNIX
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return FileIdentity{quint64(st.st_dev), quint64(st.st_ino)};
#else
    // No inode here: a file at the path, with a record's header, is taken to be the one opened.
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    return FileIdentity{};
#endif
}

bool LearnerRecord::stillTheFileOpened()
{
    if (!open_)
        return false;
    const QString file = QDir::toNativeSeparators(path_);
    const QString gone = file + QStringLiteral(" 在练习中被删除或被别的文件替换了。");
    const std::optional<FileIdentity> now = identityOf(path_);
    if (!now || *now != identity_)
        return fail(gone);
    // Overwritten in place: the header is no longer an SQLite file's, or names another program. The
    // application id reaches the file itself only at a checkpoint, so a zero there is still ours.
    QFile f(path_);
    if (!f.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("无法读写 ") + file + QStringLiteral(" 。"));
    const QByteArray header = f.read(72);
    if (header.size() < 72 || !header.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return abandonOverwritten(gone);
    const quint32 id = (quint32(quint8(header[68])) << 24) | (quint32(quint8(header[69])) << 16)
                       | (quint32(quint8(header[70])) << 8) | quint32(quint8(header[71]));
    if (id != 0 && id != kApplicationId)
        return abandonOverwritten(gone);
    return true;
}

// Closing would copy the pages still in the write-ahead log into the file that now lies there, and a
// log left beside it would be read into it at the next opening: neither happens to a file not ours.
bool LearnerRecord::abandonOverwritten(const QString &why)
{
    if (sqlite3 *db = sqliteHandle(connection_))
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    fail(why);
    QFile::remove(path_ + QStringLiteral("-wal"));
    QFile::remove(path_ + QStringLiteral("-shm"));
    return false;
}

bool LearnerRecord::exec(QSqlQuery &query)
{
    if (!stillTheFileOpened())
        return false;
    if (query.exec())
        return true;
    return failOn(query);
}

bool LearnerRecord::open()
{
    close();
    error_.clear();
    const bool existed = QFileInfo::exists(path_);
    // Opened in a function of its own, so that no handle on the connection is left when it closes.
    const QString why = openConnection();
    if (why.isEmpty())
        return true;
    fail(why);
    if (const QFileInfo made(path_); !existed && made.isFile() && made.size() == 0) {
        // The empty file this attempt made (on a full disk, say) is not left behind as a record.
        for (const char *suffix : {"", "-wal", "-shm", "-journal"})
            QFile::remove(path_ + QLatin1String(suffix));
    }
    return false;
}

QString LearnerRecord::openConnection()
{
    const QString file = QDir::toNativeSeparators(path_);
    const QFileInfo info(path_);
    if (info.isDir())
        return file + QStringLiteral(" 是一个文件夹，不是练习记录文件。");
    if (!QDir().mkpath(info.absolutePath()))
        return QStringLiteral("无法创建文件夹 ") + QDir::toNativeSeparators(info.absolutePath()) + QStringLiteral(" 。");

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    db.setDatabaseName(path_);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
    if (!db.open())
        return QStringLiteral("无法读写 ") + file + QStringLiteral(" 。");

    QSqlQuery q(db);
    auto pragma = [&q](const char *name, qint64 *value) {
        if (!q.exec(QStringLiteral("PRAGMA ") + QLatin1String(name)) || !q.next())
            return false;
        *value = q.value(0).toLongLong();
        return true;
    };
    qint64 applicationId = 0, version = 0, tables = 0;
    if (!pragma("application_id", &applicationId) || !pragma("user_version", &version))
        return describe(q);
    if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_schema")) || !q.next())
        return describe(q);
    tables = q.value(0).toLongLong();
    if (tables > 0 && applicationId != kApplicationId)
        return file + QStringLiteral(" 不是 Orvane 的练习记录文件，或者已经损坏。");
    if (version > kSchemaVersion)
        return file + QStringLiteral(" 由更新版本的 Orvane 写成，这个版本不能读写它。");

    // WAL lets a second window of the same learner read while this one writes; NORMAL syncs at
    // checkpoints only, and checkpoints come at the end of a line (updateStretch) and at closing, never
    // when a commit fills the log: so that a keystroke never waits for the disk.
    if (!q.exec(QStringLiteral("PRAGMA journal_mode = WAL")) || !q.exec(QStringLiteral("PRAGMA synchronous = NORMAL"))
        || !q.exec(QStringLiteral("PRAGMA wal_autocheckpoint = 0")))
        return describe(q);
    // Told the log's length after each commit; this takes the place of SQLite's own checkpoint.
    if (sqlite3 *handle = sqliteHandle(connection_)) {
        sqlite3_wal_hook(
            handle,
            [](void *pages, sqlite3 *, const char *, int length) {
                *static_cast<int *>(pages) = length;
                return SQLITE_OK;
            },
            &logPages_);
    }
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return describe(q);
    auto rollBack = [&q](const QString &why) {
        q.exec(QStringLiteral("ROLLBACK"));
        return why;
    };
    // Read again under the write lock: another window may have brought the record up meanwhile.
    if (!pragma("user_version", &version))
        return rollBack(describe(q));
    if (version == 1) {
        if (const QString why = upgradeFromVersion1(q); !why.isEmpty())
            return rollBack(why);
    }
    for (const char *statement : kSchema) {
        if (!q.exec(QLatin1String(statement)))
            return rollBack(describe(q));
    }
    if (!q.exec(QStringLiteral("PRAGMA application_id = %1").arg(kApplicationId))
        || !q.exec(QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion))
        || !q.exec(QStringLiteral("COMMIT")))
        return rollBack(describe(q));
    if (q.exec(QStringLiteral("SELECT value FROM settings WHERE name = 'leave_after'")) && q.next())
        leaveAfter_ = std::max(1, q.value(0).toInt());
    q.finish();
    const std::optional<FileIdentity> identity = identityOf(path_);
    if (!identity)
        return QStringLiteral("无法读写 ") + file + QStringLiteral(" 。");
    identity_ = *identity;
    q_ = std::make_unique<Statements>(db);
    open_ = true;
    return QString();
}

QString LearnerRecord::upgradeFromVersion1(QSqlQuery &q)
{
    const QString damaged = QDir::toNativeSeparators(path_) + QStringLiteral(" 不是 Orvane 的练习记录文件，或者已经损坏。");
    // A statement that does not fit the file (a table missing, say) means it is not the version it says.
    auto failed = [&](const QSqlQuery &query) {
        return (query.lastError().nativeErrorCode().toInt() & 0xFF) == 1 ? damaged : describe(query);
    };
    // Room for the new tables' pages while they are filled, rather than spilling them into the log.
    if (!q.exec(QStringLiteral("PRAGMA cache_size")) || !q.next())
        return describe(q);
    const qint64 cacheSize = q.value(0).toLongLong();
    if (!q.exec(QStringLiteral("PRAGMA cache_size = -32768")))
        return describe(q);
    for (const char *statement : kSetVersion1Aside)
        if (!q.exec(QLatin1String(statement)))
            return failed(q);
    for (const char *statement : kSchema)
        if (!q.exec(QLatin1String(statement)))
            return failed(q);

    const QSqlDatabase db = QSqlDatabase::database(connection_, false);
    QSqlQuery read(db), write(db);
    read.setForwardOnly(true);
    Version1Times fromVersion1Time;
    // A stretch never saved kept empty captions: its end stays unknown.
    write.prepare(QStringLiteral(
        "INSERT INTO stretches(id, uid, text, started, started_offset, ended, ended_offset, seconds, keystrokes, "
        "right_keystrokes) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    if (!read.exec(QStringLiteral(
            "SELECT id, text, started, ended, seconds, keystrokes, right_keystrokes, accuracy FROM stretches_v1")))
        return failed(read);
    while (read.next()) {
        const auto started = fromVersion1Time(read.value(2).toString());
        const bool saved = !read.value(7).toString().isEmpty();
        const auto ended = saved ? fromVersion1Time(read.value(3).toString()) : std::nullopt;
        if (!started || (saved && !ended))
            return damaged;
        write.bindValue(0, read.value(0));
        write.bindValue(1, newUid());
        write.bindValue(2, read.value(1));
        write.bindValue(3, started->first);
        write.bindValue(4, started->second);
        write.bindValue(5, ended ? QVariant(ended->first) : QVariant(QMetaType(QMetaType::LongLong)));
        write.bindValue(6, ended ? QVariant(ended->second) : QVariant(QMetaType(QMetaType::Int)));
        write.bindValue(7, read.value(4));
        write.bindValue(8, read.value(5));
        write.bindValue(9, read.value(6));
        if (!write.exec())
            return failed(write);
    }

    write.prepare(QStringLiteral(
        "INSERT INTO mistakes(id, uid, due, typed, text, line, at, at_offset) VALUES(?, ?, ?, ?, ?, ?, ?, ?)"));
    if (!read.exec(QStringLiteral("SELECT id, due, typed, text, line, at FROM mistakes_v1")))
        return failed(read);
    while (read.next()) {
        const auto at = fromVersion1Time(read.value(5).toString());
        if (!at)
            return damaged;
        write.bindValue(0, read.value(0));
        write.bindValue(1, newUid());
        for (int i = 1; i <= 4; ++i)
            write.bindValue(i + 1, read.value(i));
        write.bindValue(6, at->first);
        write.bindValue(7, at->second);
        if (!write.exec())
            return failed(write);
    }

    write.prepare(QStringLiteral(
        "INSERT INTO book(character, wrong_count, right_count, right_in_row, last_wrong, last_wrong_offset, weight, "
        "in_book) VALUES(?, ?, ?, ?, ?, ?, ?, ?)"));
    if (!read.exec(QStringLiteral(
            "SELECT character, wrong_count, right_count, right_in_row, last_wrong, weight, in_book FROM book_v1")))
        return failed(read);
    while (read.next()) {
        const auto lastWrong = fromVersion1Time(read.value(4).toString());
        if (!lastWrong)
            return damaged;
        for (int i = 0; i <= 3; ++i)
            write.bindValue(i, read.value(i));
        write.bindValue(4, lastWrong->first);
        write.bindValue(5, lastWrong->second);
        write.bindValue(6, read.value(5));
        write.bindValue(7, read.value(6));
        if (!write.exec())
            return failed(write);
    }
    read.finish();
    write.finish();

    for (const char *statement : kDropVersion1)
        if (!q.exec(QLatin1String(statement)))
            return failed(q);
    if (!q.exec(QStringLiteral("PRAGMA cache_size = %1").arg(cacheSize)))
        return describe(q);
    return QString();
}

std::optional<qint64> LearnerRecord::startStretch(const Stretch &s)
{
    if (!open_)
        return std::nullopt;
    QSqlQuery &q = q_->insertStretch;
    q.bindValue(0, newUid());
    q.bindValue(1, notNull(s.text));
    q.bindValue(2, storedTime(s.start));
    q.bindValue(3, storedOffset(s.start));
    q.bindValue(4, storedTime(s.end));
    q.bindValue(5, storedOffset(s.end));
    q.bindValue(6, s.seconds);
    q.bindValue(7, s.keystrokes);
    q.bindValue(8, s.rightKeystrokes);
    if (!exec(q))
        return std::nullopt;
    return q.lastInsertId().toLongLong();
}

bool LearnerRecord::updateStretch(qint64 id, const Stretch &s)
{
    if (!open_)
        return false;
    // Before the update, so that the update is the write that starts the log again from its beginning
    // (which syncs it): every wait for the disk falls here, at the end of a line, none within one.
    if (!stillTheFileOpened())
        return false;
    if (logPages_ >= kCheckpointPages)
        checkpoint();
    QSqlQuery &q = q_->updateStretch;
    q.bindValue(0, storedTime(s.end));
    q.bindValue(1, storedOffset(s.end));
    q.bindValue(2, s.seconds);
    q.bindValue(3, s.keystrokes);
    q.bindValue(4, s.rightKeystrokes);
    q.bindValue(5, id);
    return q.exec() || failOn(q);
}

bool LearnerRecord::recordMistake(const QString &due, const QString &typed, const QString &text, int line,
                                  const QDateTime &at)
{
    if (!stillTheFileOpened())
        return false;
    QSqlQuery begin(QSqlDatabase::database(connection_, false));
    if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return failOn(begin);
    auto rollBack = [&](const QSqlQuery &failed) {
        const QString why = describe(failed);
        begin.exec(QStringLiteral("ROLLBACK"));
        return fail(why);
    };

    QSqlQuery &m = q_->insertMistake;
    m.bindValue(0, newUid());
    m.bindValue(1, due);
    m.bindValue(2, notNull(typed));
    m.bindValue(3, notNull(text));
    m.bindValue(4, line);
    m.bindValue(5, storedTime(at));
    m.bindValue(6, storedOffset(at));
    if (!m.exec())
        return rollBack(m);

    // A character that left the book comes back with only this mistake's weight.
    QSqlQuery &row = q_->bookRow;
    row.bindValue(0, due);
    if (!row.exec())
        return rollBack(row);
    double weight = halfLives(at);
    if (row.next() && row.value(1).toBool())
        weight = log2Sum(row.value(0).toDouble(), weight);
    row.finish();

    QSqlQuery &put = q_->putBookRow;
    put.bindValue(0, due);
    put.bindValue(1, storedTime(at));
    put.bindValue(2, storedOffset(at));
    put.bindValue(3, weight);
    if (!put.exec())
        return rollBack(put);
    if (!begin.exec(QStringLiteral("COMMIT")))
        return rollBack(begin);
    return true;
}

bool LearnerRecord::recordRight(const QString &due)
{
    if (!open_)
        return false;
    QSqlQuery &q = q_->right;
    q.bindValue(0, leaveAfter_);
    q.bindValue(1, due);
    return exec(q);
}

bool LearnerRecord::setLeaveAfter(int times)
{
    if (!open_ || times < 1)
        return false;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.prepare(QStringLiteral("INSERT INTO settings(name, value) VALUES('leave_after', ?) "
                             "ON CONFLICT(name) DO UPDATE SET value = excluded.value"));
    q.addBindValue(times);
    if (!exec(q))
        return false;
    leaveAfter_ = times;
    return true;
}

std::vector<WeakCharacter> LearnerRecord::book(const QDateTime &now) const
{
    std::vector<WeakCharacter> characters;
    if (!open_)
        return characters;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT character, wrong_count, right_count, right_in_row, last_wrong, last_wrong_offset, "
                               "weight FROM book WHERE in_book = 1 ORDER BY weight DESC, character")))
        return characters;
    const double nowHalfLives = halfLives(now);
    while (q.next()) {
        characters.push_back(WeakCharacter{.character = q.value(0).toString(),
                                           .wrong = q.value(1).toInt(),
                                           .right = q.value(2).toInt(),
                                           .rightInRow = q.value(3).toInt(),
                                           .lastWrong = fromStored(q.value(4), q.value(5)),
                                           .weight = std::exp2(q.value(6).toDouble() - nowHalfLives)});
    }
    return characters;
}

bool LearnerRecord::takeOut(const QString &character)
{
    if (!open_)
        return false;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.prepare(QStringLiteral("UPDATE book SET in_book = 0 WHERE character = ?"));
    q.addBindValue(character);
    return exec(q);
}

bool LearnerRecord::putBack(const QString &character)
{
    if (!open_)
        return false;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.prepare(QStringLiteral("UPDATE book SET in_book = 1 WHERE character = ?"));
    q.addBindValue(character);
    return exec(q) && q.numRowsAffected() == 1;
}

QStringList LearnerRecord::texts() const
{
    QStringList names;
    if (!open_)
        return names;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.setForwardOnly(true);
    if (q.exec(QStringLiteral("SELECT DISTINCT text FROM stretches ORDER BY text")))
        while (q.next())
            names << q.value(0).toString();
    return names;
}

std::vector<DayFigures> LearnerRecord::days(const QString &text) const
{
    std::vector<DayFigures> figures;
    if (!open_)
        return figures;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.setForwardOnly(true);
    // Grouped by the learner's day: the days since 1970 on the learner's clock.
    q.prepare(QStringLiteral("SELECT (started + started_offset * 1000) / 86400000, sum(keystrokes), sum(right_keystrokes), "
                             "sum(seconds) FROM stretches WHERE keystrokes > 0 AND (? = '' OR text = ?) GROUP BY 1 ORDER BY 1"));
    q.addBindValue(notNull(text));
    q.addBindValue(notNull(text));
    if (!q.exec())
        return figures;
    while (q.next()) {
        const int keystrokes = q.value(1).toInt();
        const double seconds = q.value(3).toDouble();
        figures.push_back(DayFigures{.day = kUnixDay.addDays(q.value(0).toLongLong()),
                                     .speed = seconds > 0 ? keystrokes * 60.0 / seconds : 0.0,
                                     .accuracy = 100.0 * q.value(2).toDouble() / keystrokes,
                                     .keystrokes = keystrokes});
    }
    return figures;
}

std::vector<Stretch> LearnerRecord::stretches() const
{
    std::vector<Stretch> all;
    if (!open_)
        return all;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT text, started, started_offset, ended, ended_offset, seconds, keystrokes, "
                               "right_keystrokes FROM stretches ORDER BY started, id")))
        return all;
    while (q.next())
        all.push_back(Stretch{.text = q.value(0).toString(),
                              .start = fromStored(q.value(1), q.value(2)),
                              .end = fromStored(q.value(3), q.value(4)),
                              .seconds = q.value(5).toDouble(),
                              .keystrokes = q.value(6).toInt(),
                              .rightKeystrokes = q.value(7).toInt()});
    return all;
}

bool LearnerRecord::exportCsv(const QString &path) const
{
    if (!open_)
        return false;
    QString csv = QStringLiteral("文本,开始,结束,用时,击键数,正确击键数,速度（字/分）,正确率\r\n");
    const QString format = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    for (const Stretch &s : stretches()) {
        // A stretch never saved ends, as far as the record knows, where it started.
        const QDateTime end = s.end.isValid() ? s.end : s.start;
        csv += QStringList{csvField(s.text), s.start.toString(format), end.toString(format), elapsedCaption(float(s.seconds)).trimmed(),
                           QString::number(s.keystrokes), QString::number(s.rightKeystrokes), s.speedCaption(),
                           s.accuracyCaption()}
                   .join(QLatin1Char(','))
               + QStringLiteral("\r\n");
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write("\xEF\xBB\xBF");
    file.write(csv.toUtf8());
    return file.commit();
}

} // namespace orvane
