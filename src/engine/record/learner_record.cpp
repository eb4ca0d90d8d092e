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
const QString kTimeFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz");
// A mistake's weight halves in this many seconds.
constexpr double kHalfLife = 14.0 * 86400.0;
const QDateTime kEpoch(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);

// Text bound as text: a null QString would be bound as NULL.
QString notNull(const QString &s) { return s.isNull() ? QStringLiteral("") : s; }
QString stored(const QDateTime &t) { return notNull(t.toString(kTimeFormat)); }
QDateTime fromStored(const QString &s) { return QDateTime::fromString(s, Qt::ISODateWithMs); }

// A mistake's age on a log scale: log2 of the weight it has at the epoch.
double halfLives(const QDateTime &t) { return double(kEpoch.secsTo(t)) / kHalfLife; }

// log2(2^a + 2^b), without leaving the range of a double however far apart a and b lie.
double log2Sum(double a, double b)
{
    const double hi = std::max(a, b), lo = std::min(a, b);
    return hi + std::log2(1.0 + std::exp2(lo - hi));
}

const char *const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS stretches(id INTEGER PRIMARY KEY, text TEXT NOT NULL, started TEXT NOT NULL, "
    "ended TEXT NOT NULL, seconds REAL NOT NULL, keystrokes INTEGER NOT NULL, right_keystrokes INTEGER NOT NULL, "
    "speed TEXT NOT NULL, accuracy TEXT NOT NULL)",
    "CREATE INDEX IF NOT EXISTS stretches_by_text ON stretches(text, started)",
    "CREATE TABLE IF NOT EXISTS mistakes(id INTEGER PRIMARY KEY, due TEXT NOT NULL, typed TEXT NOT NULL, "
    "text TEXT NOT NULL, line INTEGER NOT NULL, at TEXT NOT NULL)",
    // The book: one row per character ever missed; `weight` is log2 of its mistakes' weight at the epoch.
    "CREATE TABLE IF NOT EXISTS book(character TEXT PRIMARY KEY, wrong_count INTEGER NOT NULL, right_count INTEGER NOT NULL, "
    "right_in_row INTEGER NOT NULL, last_wrong TEXT NOT NULL, weight REAL NOT NULL, in_book INTEGER NOT NULL) "
    "WITHOUT ROWID",
    "CREATE INDEX IF NOT EXISTS book_weakest ON book(in_book, weight)",
    "CREATE TABLE IF NOT EXISTS settings(name TEXT PRIMARY KEY, value) WITHOUT ROWID",
};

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

struct LearnerRecord::Statements {
    explicit Statements(const QSqlDatabase &db)
        : insertStretch(db), updateStretch(db), insertMistake(db), bookRow(db), putBookRow(db), right(db)
    {
        insertStretch.prepare(QStringLiteral(
            "INSERT INTO stretches(text, started, ended, seconds, keystrokes, right_keystrokes, speed, accuracy) "
            "VALUES(?, ?, ?, ?, ?, ?, ?, ?)"));
        updateStretch.prepare(QStringLiteral(
            "UPDATE stretches SET ended = ?, seconds = ?, keystrokes = ?, right_keystrokes = ?, speed = ?, accuracy = ? "
            "WHERE id = ?"));
        insertMistake.prepare(QStringLiteral("INSERT INTO mistakes(due, typed, text, line, at) VALUES(?, ?, ?, ?, ?)"));
        bookRow.prepare(QStringLiteral("SELECT weight, in_book FROM book WHERE character = ?"));
        putBookRow.prepare(QStringLiteral(
            "INSERT INTO book(character, wrong_count, right_count, right_in_row, last_wrong, weight, in_book) "
            "VALUES(?, 1, 0, 0, ?, ?, 1) ON CONFLICT(character) DO UPDATE SET wrong_count = wrong_count + 1, "
            "right_in_row = 0, last_wrong = excluded.last_wrong, weight = excluded.weight, in_book = 1"));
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
    close();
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
    const QVariant handle = QSqlDatabase::database(connection_, false).driver()->handle();
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0) {
        if (sqlite3 *db = *static_cast<sqlite3 *const *>(handle.constData()))
            sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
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
    // checkpoints only, so that a keystroke never waits for the disk.
    if (!q.exec(QStringLiteral("PRAGMA journal_mode = WAL")) || !q.exec(QStringLiteral("PRAGMA synchronous = NORMAL")))
        return describe(q);
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return describe(q);
    for (const char *statement : kSchema) {
        if (!q.exec(QLatin1String(statement))) {
            const QString why = describe(q);
            q.exec(QStringLiteral("ROLLBACK"));
            return why;
        }
    }
    if (!q.exec(QStringLiteral("PRAGMA application_id = %1").arg(kApplicationId))
        || !q.exec(QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion))
        || !q.exec(QStringLiteral("COMMIT"))) {
        const QString why = describe(q);
        q.exec(QStringLiteral("ROLLBACK"));
        return why;
    }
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

std::optional<qint64> LearnerRecord::startStretch(const Stretch &s)
{
    if (!open_)
        return std::nullopt;
    QSqlQuery &q = q_->insertStretch;
    q.bindValue(0, notNull(s.text));
    q.bindValue(1, stored(s.start));
    q.bindValue(2, stored(s.end));
    q.bindValue(3, s.seconds);
    q.bindValue(4, s.keystrokes);
    q.bindValue(5, s.rightKeystrokes);
    q.bindValue(6, notNull(s.speed));
    q.bindValue(7, notNull(s.accuracy));
    if (!exec(q))
        return std::nullopt;
    return q.lastInsertId().toLongLong();
}

bool LearnerRecord::updateStretch(qint64 id, const Stretch &s)
{
    if (!open_)
        return false;
    QSqlQuery &q = q_->updateStretch;
    q.bindValue(0, stored(s.end));
    q.bindValue(1, s.seconds);
    q.bindValue(2, s.keystrokes);
    q.bindValue(3, s.rightKeystrokes);
    q.bindValue(4, notNull(s.speed));
    q.bindValue(5, notNull(s.accuracy));
    q.bindValue(6, id);
    return exec(q);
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
    m.bindValue(0, due);
    m.bindValue(1, notNull(typed));
    m.bindValue(2, notNull(text));
    m.bindValue(3, line);
    m.bindValue(4, stored(at));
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
    put.bindValue(1, stored(at));
    put.bindValue(2, weight);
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
    if (!q.exec(QStringLiteral("SELECT character, wrong_count, right_count, right_in_row, last_wrong, weight FROM book "
                               "WHERE in_book = 1 ORDER BY weight DESC, character")))
        return characters;
    const double nowHalfLives = halfLives(now);
    while (q.next()) {
        characters.push_back(WeakCharacter{.character = q.value(0).toString(),
                                           .wrong = q.value(1).toInt(),
                                           .right = q.value(2).toInt(),
                                           .rightInRow = q.value(3).toInt(),
                                           .lastWrong = fromStored(q.value(4).toString()),
                                           .weight = std::exp2(q.value(5).toDouble() - nowHalfLives)});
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
    q.prepare(QStringLiteral("SELECT substr(started, 1, 10), sum(keystrokes), sum(right_keystrokes), sum(seconds) "
                             "FROM stretches WHERE keystrokes > 0 AND (? = '' OR text = ?) GROUP BY 1 ORDER BY 1"));
    q.addBindValue(notNull(text));
    q.addBindValue(notNull(text));
    if (!q.exec())
        return figures;
    while (q.next()) {
        const int keystrokes = q.value(1).toInt();
        const double seconds = q.value(3).toDouble();
        figures.push_back(DayFigures{.day = QDate::fromString(q.value(0).toString(), Qt::ISODate),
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
    if (!q.exec(QStringLiteral("SELECT text, started, ended, seconds, keystrokes, right_keystrokes, speed, accuracy "
                               "FROM stretches ORDER BY started, id")))
        return all;
    while (q.next())
        all.push_back(Stretch{.text = q.value(0).toString(),
                              .start = fromStored(q.value(1).toString()),
                              .end = fromStored(q.value(2).toString()),
                              .seconds = q.value(3).toDouble(),
                              .keystrokes = q.value(4).toInt(),
                              .rightKeystrokes = q.value(5).toInt(),
                              .speed = q.value(6).toString(),
                              .accuracy = q.value(7).toString()});
    return all;
}

bool LearnerRecord::exportCsv(const QString &path) const
{
    if (!open_)
        return false;
    QString csv = QStringLiteral("文本,开始,结束,用时,击键数,正确击键数,速度（字/分）,正确率\r\n");
    const QString format = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    for (const Stretch &s : stretches()) {
        csv += QStringList{csvField(s.text), s.start.toString(format), s.end.toString(format), elapsedCaption(float(s.seconds)).trimmed(),
                           QString::number(s.keystrokes), QString::number(s.rightKeystrokes), csvField(s.speed.trimmed()),
                           csvField(s.accuracy.trimmed())}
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
