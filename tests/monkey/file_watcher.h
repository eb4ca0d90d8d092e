#pragma once
// What the monkey knows about the files around the program and checks after each of the learner's
// steps: only the program folder is written, only the progress file of the text being practised
// and the texts converted there change, a progress file holds a line the text has, and a converted
// text is in the practice format. An inotify watch on the folders tells which paths a step touched,
// so that only those are compared with the snapshot taken before.
#include <QString>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace orvane::test::monkey {

// A monkey check: when `cond` does not hold, the enclosing function returns the description of
// the failure (it returns a std::string, empty while every check holds).
#define MONKEY_CHECK(cond, what)                                                 \
    do {                                                                         \
        if (!(cond)) {                                                           \
            std::ostringstream out_;                                             \
            out_ << what;                                                        \
            return out_.str();                                                   \
        }                                                                        \
    } while (0)

std::string str(const QString &s);
// Shows control characters and lone surrogates, so that a failure report can be read.
std::string visible(const QString &s);

// The name of the progress file of a text, lower case: the text's name with .SAV for its extension.
QString progressKey(const QString &textPath);

struct FileState {
    bool isLink = false;
    bool isDir = false;
    std::uintmax_t size = 0;
    std::int64_t mtime = 0;   // nanoseconds
    std::string target;
    bool operator==(const FileState &o) const
    {
        return isLink == o.isLink && isDir == o.isDir && size == o.size && mtime == o.mtime && target == o.target;
    }
};
using Snapshot = std::map<std::string, FileState>;

// One lstat: what a path is now, or nothing when it does not exist.
std::optional<FileState> stateOf(const std::string &path);

// Reports the paths in folder trees that were created, written, moved or removed since the last
// look, so that only those are compared after a step.
class TreeWatcher {
public:
    TreeWatcher();
    ~TreeWatcher();
    TreeWatcher(const TreeWatcher &) = delete;
    TreeWatcher &operator=(const TreeWatcher &) = delete;

    void watchTree(const std::string &root) { watchFolder(root); }
    // Adds the touched paths to `paths`; false when every path must be looked at (events were lost).
    bool touched(std::set<std::string> &paths);

private:
    void watchFolder(const std::string &root);
    void add(const std::string &dir);
    int fd_;
    std::map<int, std::string> dirs_;
};

// What a step did, as far as it explains the files it wrote.
struct StepWrites {
    QString textNow;              // the text being practised after the step
    bool remembersNow = false;    // ... and whether its progress is kept
    std::int32_t lineNow = 0;     // ... at its line
    QString textBefore;           // the same before the step
    bool remembersBefore = false;
    bool conversionOffered = false;
    bool conversionDone = false;
};

class FileWatcher {
public:
    // Watches the program folder and the folders beside it where the program must not write.
    FileWatcher(const QString &programFolder, const std::vector<QString> &otherFolders);

    // Gathers the paths touched since the last look; false when there are none.
    bool filesChanged();
    // Takes the touched paths into the snapshot as they are now (the teacher's own changes).
    void acceptTouched();

    // Checks the paths the step touched against what it did, then takes them in; and once a step
    // has written, that it left no file open for writing but one progress file (a conversion closes
    // what it wrote). Empty when all held.
    std::string checkWrites(const StepWrites &step);
    // A converted text is in the practice format: no line longer than a practice line.
    std::string checkConverted(const QString &path) const;

    // The number of entries (lines, or fields of a line with commas) of a text; -1 when unreadable.
    // Kept until a file changes.
    qint64 entries(const QString &path);

private:
    Snapshot takeSnapshot() const;
    std::string checkOpenForWriting() const;

    std::vector<std::string> roots_;
    std::vector<std::string> resolvedRoots_;   // as the system names them, each with a slash at its end
    std::string programFolder_;   // each with a slash at its end
    std::string courseFolder_;
    std::string progressFolder_;
    TreeWatcher watcher_;
    Snapshot snapshot_;
    std::set<std::string> touched_;
    std::map<QString, qint64> entryCache_;
};

} // namespace orvane::test::monkey
