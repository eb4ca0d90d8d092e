#pragma once
// A learner's record, kept in one SQLite file per operating-system account (history.db in the
// account's data folder): every exercise stretch, every character missed, and the book of weak
// characters made from them. Two windows of one learner may write it at once (WAL, a busy timeout).
// A record that cannot be used says why once and then takes no part: practice goes on without it.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class QSqlQuery;

namespace orvane {

// One stretch of practice on one text: from its first counted keystroke to the text's closing,
// another text, F12 or quitting. Counts are the stretch's own. Times read back show the learner's
// clock when they were recorded (local time, or that offset from UTC when the zone has changed since).
struct Stretch {
    QString text;             // the text's file name
    QDateTime start;
    QDateTime end;            // invalid until the stretch is first saved (never, if the program ended first)
    double seconds = 0;       // on the exercise clock
    int keystrokes = 0;
    int rightKeystrokes = 0;

    // The window's figures for the stretch: characters per minute (empty without time), and the share
    // of keystrokes right ("97%"; "100%" without keystrokes, empty for a stretch never saved).
    QString speedCaption() const;
    QString accuracyCaption() const;
};

// A character of the book of mistakes.
struct WeakCharacter {
    QString character;
    int wrong = 0;            // mistakes on it since it was first missed
    int right = 0;            // right tries while it was in the book
    int rightInRow = 0;       // right tries since its last mistake
    QDateTime lastWrong;      // as the learner's clock showed it
    double weight = 0;        // its mistakes, each counting half as much per two weeks of age
};

// Speed and accuracy over the stretches that started on one day.
struct DayFigures {
    QDate day;
    double speed = 0;         // characters per minute
    double accuracy = 0;      // percent of keystrokes right
    int keystrokes = 0;
};

class LearnerRecord {
public:
    static constexpr int kSchemaVersion = 2;
    static constexpr int kDefaultLeaveAfter = 3;
    static constexpr int kBusyTimeoutMs = 1500;
    static constexpr int kCheckpointPages = 256;   // a megabyte of log: some six lines with a year's record

    explicit LearnerRecord(const QString &path);
    ~LearnerRecord();
    LearnerRecord(const LearnerRecord &) = delete;
    LearnerRecord &operator=(const LearnerRecord &) = delete;

    // Opens the file, creating it (and its folder) when missing and bringing a record of an older version
    // up to this one; false with error() when it cannot be used: not writable, not a record, locked beyond
    // the busy timeout, or written by a newer version. A record that cannot be brought up is left as it was.
    bool open();
    bool isOpen() const { return open_; }
    const QString &path() const { return path_; }
    // Why the record cannot be used, in the learner's words; empty while it can.
    const QString &error() const { return error_; }

    // --- writing: each returns false when it could not write, and the record closes itself ---
    // Each stretch and mistake gets an id of its own (a UUID) where it is recorded, besides the local row id.
    std::optional<qint64> startStretch(const Stretch &stretch);
    // First copies the write-ahead log into the file when it holds kCheckpointPages (a passive checkpoint,
    // at the end of a line): SQLite's own checkpoint is off, so that no keystroke within a line waits for it.
    bool updateStretch(qint64 id, const Stretch &stretch);
    // A mistake on `due` (what was committed instead: `typed`); it puts the character into the book.
    bool recordMistake(const QString &due, const QString &typed, const QString &text, int line, const QDateTime &at);
    // A right try on `due`; a character of the book typed right leaveAfter() times in a row leaves it.
    bool recordRight(const QString &due);

    // --- the book ---
    int leaveAfter() const { return leaveAfter_; }
    bool setLeaveAfter(int times);   // at least 1
    // The characters in the book, weakest first.
    std::vector<WeakCharacter> book(const QDateTime &now) const;
    bool takeOut(const QString &character);
    // Puts a character that left the book back into it, its counts as they were; false when it was never in it.
    bool putBack(const QString &character);

    // --- progress over time ---
    QStringList texts() const;                                  // every text practised, by name
    std::vector<DayFigures> days(const QString &text = {}) const;   // one text, or all for an empty name
    std::vector<Stretch> stretches() const;                     // in the order they started
    // The stretches as CSV for a spreadsheet: UTF-8 with a BOM, CR LF; false when it cannot be written.
    bool exportCsv(const QString &path) const;

private:
    QString openConnection();   // why it cannot be used; empty when it opened
    QString upgradeFromVersion1(QSqlQuery &q);   // within the opening transaction; why it failed, or empty
    void checkpoint();
    // Before each write: the file at the path is still the one opened, and still a record. A record
    // deleted or replaced while the program runs is not written on as if it were kept.
    bool stillTheFileOpened();
    bool abandonOverwritten(const QString &why);
    bool fail(const QString &why);
    bool failOn(const QSqlQuery &query);
    bool exec(QSqlQuery &query);
    QString describe(const QSqlQuery &query) const;
    void close();

    QString path_;
    QString connection_;
    QString error_;
    bool open_ = false;
    struct FileIdentity {
        quint64 device = 0, inode = 0;
        bool operator==(const FileIdentity &) const = default;
    };
    static std::optional<FileIdentity> identityOf(const QString &path);
    FileIdentity identity_;
    int leaveAfter_ = kDefaultLeaveAfter;
    int logPages_ = 0;   // in the write-ahead log after the last commit
    struct Statements;
    std::unique_ptr<Statements> q_;   // prepared once; destroyed before the connection is removed
};

} // namespace orvane
