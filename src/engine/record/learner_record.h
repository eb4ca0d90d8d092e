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
// another text, F12 or quitting. Counts and figures are the stretch's own.
struct Stretch {
    QString text;             // the text's file name
    QDateTime start;
    QDateTime end;
    double seconds = 0;       // on the exercise clock
    int keystrokes = 0;
    int rightKeystrokes = 0;
    QString speed;            // characters per minute, as the window shows it
    QString accuracy;         // as the window shows it, e.g. "97%"
};

// A character of the book of mistakes.
struct WeakCharacter {
    QString character;
    int wrong = 0;            // mistakes on it since it was first missed
    int right = 0;            // right tries while it was in the book
    int rightInRow = 0;       // right tries since its last mistake
    QDateTime lastWrong;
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
    static constexpr int kSchemaVersion = 1;
    static constexpr int kDefaultLeaveAfter = 3;
    static constexpr int kBusyTimeoutMs = 1500;

    explicit LearnerRecord(const QString &path);
    ~LearnerRecord();
    LearnerRecord(const LearnerRecord &) = delete;
    LearnerRecord &operator=(const LearnerRecord &) = delete;

    // Opens the file, creating it (and its folder) when missing; false with error() when it cannot be
    // used: not writable, not a record, locked beyond the busy timeout, or written by a newer version.
    bool open();
    bool isOpen() const { return open_; }
    const QString &path() const { return path_; }
    // Why the record cannot be used, in the learner's words; empty while it can.
    const QString &error() const { return error_; }

    // --- writing: each returns false when it could not write, and the record closes itself ---
    std::optional<qint64> startStretch(const Stretch &stretch);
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
    struct Statements;
    std::unique_ptr<Statements> q_;   // prepared once; destroyed before the connection is removed
};

} // namespace orvane
