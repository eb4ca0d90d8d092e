/*
 * Tracks which files around the program each step touches and checks them against what that step
 * explains. TreeWatcher holds one inotify descriptor and a map from watch descriptors to folder
 * paths, and it adds a watch for each new folder as its creation event arrives. FileWatcher keeps
 * a snapshot of every path under its roots and, after a step, compares only the touched paths with
 * it. checkWrites calls filesChanged, applies the rules to each changed path, takes the paths into
 * the snapshot with acceptTouched, and then looks at this process's open descriptors. entries
 * keeps its counts only until some file changes.
 */
#include "tests/monkey/file_watcher.h"

#include <QFile>
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include <dirent.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/files/readable_file.h"
#include "engine/text/field_reader.h"
#include "engine/tutor/main_window_model.h"
#include "tests/common/tutor_fixture.h"

namespace orvane::test::monkey {

namespace fs = std::filesystem;

std::string str(const QString &s) { return s.toStdString(); }

std::string visible(const QString &s)
{
    std::string out;
    for (QChar c : s) {
        if (c.isSurrogate() || c.unicode() < 0x20) {
            char buf[12];
            std::snprintf(buf, sizeof buf, "\\u%04X", c.unicode());
            out += buf;
        } else {
            out += QString(c).toStdString();
        }
    }
    return out;
}

QString progressKey(const QString &textPath)
{
    // The last path segment with its last four code units dropped, then .SAV added and the whole
    // lowered: "/x/ShOrt.TxT" gives "ShOrt" + ".SAV" = "short.sav".
    const QString name = textPath.section(QLatin1Char('/'), -1);
    return (name.left(name.size() - 4) + QStringLiteral(".SAV")).toLower();
}

std::optional<FileState> stateOf(const std::string &path)
{
    struct stat st;
    // lstat, not stat: a link is described by its own target, so a link to /dev/full is seen as a
    // link and not as a device.
    if (::lstat(path.c_str(), &st) != 0)
        return std::nullopt;
    FileState s;
    s.isLink = S_ISLNK(st.st_mode);
    s.isDir = S_ISDIR(st.st_mode);
    if (s.isLink) {
        char buf[4096];
        const ssize_t n = ::readlink(path.c_str(), buf, sizeof buf);
        // A failed readlink leaves the target empty rather than taking a negative length.
        s.target.assign(buf, n > 0 ? size_t(n) : 0);
    } else if (!s.isDir) {
        s.size = std::uintmax_t(st.st_size);
        // Seconds and nanoseconds are folded into one count, so a rewrite within the same second
        // still changes the state when the size does not.
        s.mtime = std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    }
    return s;
}

namespace {

// Every path under `root`, the root itself left out.
void scanTree(const std::string &root, Snapshot &into)
{
    std::error_code ec;
    // The error code form stops the walk quietly on an unreadable or vanishing folder instead of
    // throwing in the middle of a step.
    for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec)
            break;
        if (const auto st = stateOf(it->path().string()))
            into[it->path().string()] = *st;
    }
}

// The trailing slash makes the prefix tests exact: the folder "/a/p/" does not match a sibling
// "/a/p2".
std::string folderPath(const QString &folder) { return QFile::encodeName(folder).toStdString() + "/"; }

bool startsWith(const std::string &s, const std::string &prefix) { return s.rfind(prefix, 0) == 0; }

} // namespace

// ---------- the watch ----------

TreeWatcher::TreeWatcher() : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}

TreeWatcher::~TreeWatcher()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool TreeWatcher::touched(std::set<std::string> &paths)
{
    // Without an inotify descriptor nothing is ever reported as touched, and false is returned so
    // that the caller compares every path.
    if (fd_ < 0)
        return false;
    bool complete = true;
    alignas(inotify_event) char buf[16384];
    for (;;) {
        // The descriptor is non-blocking, so once the queue is drained read returns -1 and the
        // loop ends instead of waiting for the next event.
        const ssize_t n = ::read(fd_, buf, sizeof buf);
        if (n <= 0)
            break;
        for (ssize_t i = 0; i < n;) {
            const auto *e = reinterpret_cast<const inotify_event *>(buf + i);
            // Each record is a header followed by len bytes of name, so the next record starts
            // that far on; the offset is advanced before any continue.
            i += ssize_t(sizeof(inotify_event)) + e->len;
            if (e->mask & IN_Q_OVERFLOW) {
                // The kernel dropped events: the set is incomplete, and the caller falls back to a
                // full comparison.
                complete = false;
                continue;
            }
            const auto dir = dirs_.find(e->wd);
            // Events of a watch not in the map, and those without a name (about the watched folder
            // itself), name no path to compare.
            if (dir == dirs_.end() || e->len == 0)
                continue;
            const std::string path = dir->second + "/" + e->name;
            paths.insert(path);
            if ((e->mask & IN_ISDIR) && (e->mask & (IN_CREATE | IN_MOVED_TO))) {
                // What was made inside before the watch was set counts as touched too.
                watchFolder(path);
                Snapshot inside;
                // Files made in a new folder before its watch was added raise no events, so the
                // folder is scanned at once.
                scanTree(path, inside);
                for (const auto &entry : inside)
                    paths.insert(entry.first);
            }
        }
    }
    return complete;
}

void TreeWatcher::watchFolder(const std::string &root)
{
    // The root is added even when it holds no folders; links to folders are not followed, so a
    // link never adds a watch outside the tree.
    add(root);
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator(); it.increment(ec))
        if (!ec && it->is_directory(ec) && !it->is_symlink(ec))
            add(it->path().string());
}

void TreeWatcher::add(const std::string &dir)
{
    // Writes and closes after writing are both watched; a rename shows up as a move from one name
    // to another within the watched folders.
    const int wd = inotify_add_watch(fd_, dir.c_str(), IN_CREATE | IN_DELETE | IN_MODIFY | IN_ATTRIB | IN_MOVED_FROM
                                                            | IN_MOVED_TO | IN_CLOSE_WRITE);
    // A folder that cannot be watched is left out without a report, so changes inside it are not
    // seen until events are lost.
    if (wd >= 0)
        dirs_[wd] = dir;
}

// ---------- the files and their rules ----------

FileWatcher::FileWatcher(const QString &programFolder, const std::vector<QString> &otherFolders)
    : programFolder_(folderPath(programFolder)),
      courseFolder_(programFolder_ + "练习文件/"),
      progressFolder_(programFolder_ + "练习进度/")
{
    // The program folder is always the first root; checkOpenForWriting relies on this when it
    // builds the progress folder path from the front of resolvedRoots_.
    roots_.push_back(QFile::encodeName(programFolder).toStdString());
    for (const QString &folder : otherFolders)
        roots_.push_back(QFile::encodeName(folder).toStdString());
    for (const std::string &root : roots_) {
        // The watch is set before the snapshot is taken, so a change made between the two is still
        // reported on the first look.
        watcher_.watchTree(root);
        std::error_code ec;
        // The descriptors in /proc name resolved paths, so the resolved form of each root is kept
        // as well.
        resolvedRoots_.push_back(fs::canonical(root, ec).string() + "/");
    }
    snapshot_ = takeSnapshot();
}

Snapshot FileWatcher::takeSnapshot() const
{
    Snapshot s;
    for (const std::string &root : roots_)
        scanTree(root, s);
    return s;
}

bool FileWatcher::filesChanged()
{
    touched_.clear();
    // When events were lost, every path known before and every path there now is counted as
    // touched, which covers files removed as well as files made.
    if (!watcher_.touched(touched_)) {
        for (const auto &entry : snapshot_)
            touched_.insert(entry.first);
        for (const auto &entry : takeSnapshot())
            touched_.insert(entry.first);
    }
    if (touched_.empty())
        return false;
    // A text whose lines may have changed must be counted again.
    entryCache_.clear();
    return true;
}

void FileWatcher::acceptTouched()
{
    for (const std::string &path : touched_) {
        // A path that no longer exists leaves the snapshot, so a later file of that name counts as
        // new.
        if (const auto st = stateOf(path))
            snapshot_[path] = *st;
        else
            snapshot_.erase(path);
    }
}

qint64 FileWatcher::entries(const QString &path)
{
    const auto found = entryCache_.find(path);
    if (found != entryCache_.end())
        return found->second;
    FieldReader reader;
    qint64 n = 0;
    // A text that cannot be opened counts as -1, the same as one whose reading fails part way.
    if (!reader.open(openReadable(path).device)) {
        n = -1;
    } else {
        QString field;
        // Only fields that read without error are counted; a reader that failed anywhere makes the
        // whole count -1, which the caller treats as unknown.
        while (!reader.atEnd())
            if (reader.readField(&field, 0) >= 0)
                ++n;
    }
    // Stored even when -1, so an unreadable text is not read again until filesChanged clears the
    // cache.
    return entryCache_[path] = reader.failed() ? -1 : n;
}

std::string FileWatcher::checkConverted(const QString &path) const
{
    FieldReader reader;
    MONKEY_CHECK(reader.open(openReadable(path).device), "the converted text cannot be read: " << str(path));
    QString line;
    // Lines are numbered from 1 in the report; the first line longer than kCells ends the check
    // with its text made visible.
    for (int k = 1; !reader.atEnd(); ++k) {
        const qint64 length = reader.readField(&line);
        MONKEY_CHECK(length <= kCells, "line " << k << " of the converted " << str(path) << " holds " << length
                                               << " characters: " << visible(line));
    }
    return {};
}

std::string FileWatcher::checkOpenForWriting() const
{
    // The descriptors of this process, by the paths they name.
    const std::vector<std::string> &folders = resolvedRoots_;
    // The front of resolvedRoots_ is the program folder, so this is the progress folder as /proc
    // names it.
    const std::string progressFolder = folders.front() + "练习进度/";
    DIR *fds = ::opendir("/proc/self/fd");
    if (!fds)
        return {};   // no /proc: nothing to look at
    std::vector<std::string> writing;
    while (const dirent *entry = ::readdir(fds)) {
        // Skips the "." and ".." entries of the folder.
        if (entry->d_name[0] == '.')
            continue;
        char target[4096];
        const ssize_t n = ::readlink(("/proc/self/fd/" + std::string(entry->d_name)).c_str(), target, sizeof target);
        if (n <= 0)
            continue;
        const std::string path(target, size_t(n));
        // Descriptors of paths outside every watched root, such as those of the test runner
        // itself, are not looked at.
        if (std::none_of(folders.begin(), folders.end(), [&](const std::string &f) { return startsWith(path, f); }))
            continue;
        FILE *info = std::fopen(("/proc/self/fdinfo/" + std::string(entry->d_name)).c_str(), "r");
        if (!info)
            continue;
        char line[256];
        unsigned flags = 0;
        // The flags line of fdinfo is in octal; a descriptor whose line cannot be found counts as
        // flags 0, which is read-only.
        while (std::fgets(line, sizeof line, info))
            if (std::sscanf(line, "flags: %o", &flags) == 1)
                break;
        std::fclose(info);
        if ((flags & O_ACCMODE) != O_RDONLY)
            writing.push_back(path);
    }
    ::closedir(fds);
    // The progress file stays open while a shared text is practised after a local one, and the
    // teacher may have replaced it meanwhile (the system then names it "... (deleted)").
    static const std::string replaced = " (deleted)";
    int progressFiles = 0;
    for (std::string path : writing) {
        // "/p/练习进度/short.SAV (deleted)" is cut back to "/p/练习进度/short.SAV" before it is checked.
        if (path.size() > replaced.size() && path.substr(path.size() - replaced.size()) == replaced)
            path.resize(path.size() - replaced.size());
        const bool progress = startsWith(path, progressFolder) && path.size() > 4 && path.substr(path.size() - 4) == ".SAV";
        MONKEY_CHECK(progress, "a file left open for writing: " << path);
        ++progressFiles;
    }
    // Even a progress file that is legitimately open may be open only once.
    MONKEY_CHECK(progressFiles <= 1, progressFiles << " progress files open for writing");
    return {};
}

std::string FileWatcher::checkWrites(const StepWrites &step)
{
    // Nothing touched means nothing to check; the open descriptors are then not looked at either.
    if (!filesChanged())
        return {};
    auto changed = [&](const std::string &path, const FileState *was, const FileState *is) -> std::string {
        // This is tested before the removal check, so a file removed outside the program folder is
        // reported as written outside it.
        MONKEY_CHECK(startsWith(path, programFolder_),
                     "written outside the program folder: " << path << (is ? "" : " (removed)"));
        MONKEY_CHECK(is, "a file in the program folder was removed: " << path);
        if (startsWith(path, progressFolder_) && path.size() > 4 && path.substr(path.size() - 4) == ".SAV") {
            // A progress file that is a link (the full-disk link) cannot be read as a number and
            // is not checked.
            if (is->isLink)
                return {};
            const QString file = QFile::decodeName(QByteArray::fromStdString(path));
            const QByteArray bytes = readBytes(file);
            const qsizetype wasSize = was ? qsizetype(was->size) : 0;
            // A new progress file must hold four bytes; one that existed keeps its old size, and
            // one shorter than four grows to four, so a file of 2 bytes must now hold 4.
            MONKEY_CHECK(bytes.size() == std::max<qsizetype>(4, wasSize),
                         "a progress file of " << bytes.size() << " bytes (was " << wasSize << "): " << path);
            const qint32 v = fromLe32(bytes);
            const QString key = file.section(QLatin1Char('/'), -1).toLower();
            const bool ofNow = step.remembersNow && key == progressKey(step.textNow);
            // A line finished just before its text closed (it vanished, say) counts for that text.
            const bool ofBefore = step.remembersBefore && key == progressKey(step.textBefore);
            // A finished conversion sets its source back to line 1, and the source may have been
            // opened in the same step (F10 on a long text): its progress file is not the open one.
            MONKEY_CHECK(ofNow || ofBefore || step.conversionDone,
                         "the progress file of a text not being practised was written: " << path);
            MONKEY_CHECK(v >= 1, "progress " << v << " written into " << path);
            if (ofNow || ofBefore) {
                // Finishing the last of N lines records N + 1 (the next open runs off the end and
                // starts at line 1). A text without lines is practised as one empty line.
                const qint64 e = entries(ofNow ? step.textNow : step.textBefore), n = std::max<qint64>(e, 1);
                // For a text of 3 lines, progress up to 4 passes; for an empty text, n is 1 and up
                // to 2 passes; when the text cannot be counted, the bound is not checked.
                MONKEY_CHECK(e < 0 || v <= n + 1, "progress " << v << " written for a text of " << n
                                                              << " lines: " << path);
                MONKEY_CHECK(!ofNow || v == step.lineNow || step.lineNow == 1,
                             "progress " << v << " written while the line shown is " << step.lineNow);
            } else {
                MONKEY_CHECK(v == 1, "progress " << v << " written for the converted text: " << path);
            }
            return {};
        }
        // Any other change in the program folder is allowed only in the course folder, and only in
        // a step that offered a conversion.
        MONKEY_CHECK(startsWith(path, courseFolder_) && step.conversionOffered,
                     "a file changed without a conversion: " << path);
        return {};
    };
    for (const std::string &path : touched_) {
        const auto old = snapshot_.find(path);
        const FileState *was = old == snapshot_.end() ? nullptr : &old->second;
        const std::optional<FileState> is = stateOf(path);
        if (!was && !is)
            continue;   // made and removed within the step (a file written whole and renamed)
        if (was && is && *was == *is)
            continue;
        // The first failure ends the check before acceptTouched, so the snapshot keeps its state
        // from before the failing step.
        const std::string failure = changed(path, was, is ? &*is : nullptr);
        if (!failure.empty())
            return failure;
    }
    acceptTouched();
    // A file is opened for writing to be written: a step that wrote nothing opened nothing new.
    return checkOpenForWriting();
}

} // namespace orvane::test::monkey
