// A seeded monkey run of the main window core: a random learner (and now and then a teacher or a
// restart) acts on the core step after step, and the program's invariants are checked after every
// step. ORVANE_MONKEY_STEPS sets the number of steps (100000 by default), ORVANE_MONKEY_SEED the
// seed (a fixed one by default, so the run is the same each time). A failure prints the seed, the
// step and the last actions; the same seed with that step count replays it.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include "practice/field_reader.h"
#include "tests/common/dictionary_fixture.h"
#include "tests/core/harness.h"

namespace orvane::test {
namespace {

namespace fs = std::filesystem;

std::uint64_t envNumber(const char *name, std::uint64_t fallback)
{
    const char *v = std::getenv(name);
    if (!v || !*v)
        return fallback;
    return std::strtoull(v, nullptr, 10);
}

std::string str(const QString &s) { return s.toStdString(); }

// Shows control characters and lone surrogates, so a replayed log can be read.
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

class MonkeyMessages : public MessageBoxes {
public:
    explicit MonkeyMessages(std::mt19937 &rng) : rng_(rng) {}
    MsgResult show(const QString &text, MsgIcon, MsgButtons buttons) override
    {
        shown.push_back(text);
        if (buttons == MsgButtons::OkCancel)
            return std::bernoulli_distribution(0.5)(rng_) ? MsgResult::Ok : MsgResult::Cancel;
        return MsgResult::Ok;
    }
    std::vector<QString> shown;   // in the current step

private:
    std::mt19937 &rng_;
};

class MonkeyDialogs : public FileDialogs {
public:
    QString showOpen(const FileDialogSettings &) override { return open(); }
    QString showSave(const FileDialogSettings &) override { return save(); }
    std::function<QString()> open, save;
};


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
std::optional<FileState> stateOf(const std::string &path)
{
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0)
        return std::nullopt;
    FileState s;
    s.isLink = S_ISLNK(st.st_mode);
    s.isDir = S_ISDIR(st.st_mode);
    if (s.isLink) {
        char buf[4096];
        const ssize_t n = ::readlink(path.c_str(), buf, sizeof buf);
        s.target.assign(buf, n > 0 ? size_t(n) : 0);
    } else if (!s.isDir) {
        s.size = std::uintmax_t(st.st_size);
        s.mtime = std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    }
    return s;
}

// Every path under `root`, the root itself left out.
void scanTree(const std::string &root, Snapshot &into)
{
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec)
            break;
        if (const auto st = stateOf(it->path().string()))
            into[it->path().string()] = *st;
    }
}

// Reports the paths in a folder tree that were created, written, moved or removed since the last
// look, so that only those are compared after a step.
class TreeWatcher {
public:
    TreeWatcher() : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}
    ~TreeWatcher() { if (fd_ >= 0) ::close(fd_); }
    TreeWatcher(const TreeWatcher &) = delete;
    TreeWatcher &operator=(const TreeWatcher &) = delete;

    void watchTree(const std::string &root) { watchFolder(root); }
    // Adds the touched paths to `paths`; false when every path must be looked at (events were lost).
    bool touched(std::set<std::string> &paths)
    {
        if (fd_ < 0)
            return false;
        bool complete = true;
        alignas(inotify_event) char buf[16384];
        for (;;) {
            const ssize_t n = ::read(fd_, buf, sizeof buf);
            if (n <= 0)
                break;
            for (ssize_t i = 0; i < n;) {
                const auto *e = reinterpret_cast<const inotify_event *>(buf + i);
                i += ssize_t(sizeof(inotify_event)) + e->len;
                if (e->mask & IN_Q_OVERFLOW) {
                    complete = false;
                    continue;
                }
                const auto dir = dirs_.find(e->wd);
                if (dir == dirs_.end() || e->len == 0)
                    continue;
                const std::string path = dir->second + "/" + e->name;
                paths.insert(path);
                if ((e->mask & IN_ISDIR) && (e->mask & (IN_CREATE | IN_MOVED_TO))) {
                    // What was made inside before the watch was set counts as touched too.
                    watchFolder(path);
                    Snapshot inside;
                    scanTree(path, inside);
                    for (const auto &entry : inside)
                        paths.insert(entry.first);
                }
            }
        }
        return complete;
    }

private:
    void watchFolder(const std::string &root)
    {
        add(root);
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator(); it.increment(ec))
            if (!ec && it->is_directory(ec) && !it->is_symlink(ec))
                add(it->path().string());
    }
    void add(const std::string &dir)
    {
        const int wd = inotify_add_watch(fd_, dir.c_str(), IN_CREATE | IN_DELETE | IN_MODIFY | IN_ATTRIB | IN_MOVED_FROM
                                                                | IN_MOVED_TO | IN_CLOSE_WRITE);
        if (wd >= 0)
            dirs_[wd] = dir;
    }
    int fd_;
    std::map<int, std::string> dirs_;
};

const QString kLine24 = QStringLiteral("床前明月光，疑是地上霜。举头望明月，低头思故乡。");
const QString kPair = QStringLiteral("\U00020000");   // one character, two UTF-16 code units

class Monkey {
public:
    Monkey(std::uint32_t seed)
        : sandbox_(sandboxTemplate()), rng_(seed), seed_(seed), messages_(rng_)
    {
        root_ = sandbox_.path();
        prog_ = root_ + QStringLiteral("/prog");
        for (const char *d : {"prog/练习文件", "prog/练习进度", "prog/拆字图", "elsewhere", "share", "stash", "cwd"})
            QDir(root_).mkpath(QString::fromUtf8(d));
        // Relative paths would land in the working folder: make it one we watch.
        previousCwd_ = QDir::currentPath();
        QDir::setCurrent(root_ + QStringLiteral("/cwd"));
        writeFixtures();
        dialogs_.open = [this] { return openAnswer(); };
        dialogs_.save = [this] { return saveAnswer(); };
        restart(true);
        watcher_.watchTree(QFile::encodeName(root_).toStdString());
        snapshot_ = takeSnapshot();
    }
    ~Monkey() { QDir::setCurrent(previousCwd_); }

    // Runs the given number of steps; returns the first failure, empty when all held.
    std::string run(std::uint64_t steps)
    {
        for (step_ = 1; step_ <= steps; ++step_) {
            before_ = capture();
            messages_.shown.clear();
            sounds_.played.clear();
            pictures_.loaded.clear();
            const bool core = act();
            std::string failure;
            if (core)
                failure = checkStep();
            else if (filesChanged())
                acceptTouched();   // the teacher's own changes are not the program's
            if (failure.empty())
                failure = checkState();
            if (!failure.empty())
                return report(failure);
            tally();
        }
        return {};
    }

    std::map<std::string, std::uint64_t> actionCounts;
    std::map<std::string, std::uint64_t> outcomes;   // what the actions led to, to see what the run reached

private:
    // The program saves each converted text with a sync to disk; in memory the run does not wait for
    // the disk (and spares it), where the machine has a memory file system.
    static QString sandboxTemplate()
    {
        const QFileInfo shm(QStringLiteral("/dev/shm"));
        return shm.isDir() && shm.isWritable() ? QStringLiteral("/dev/shm/orvane-monkey-XXXXXX")
                                               : QDir::tempPath() + QStringLiteral("/orvane-monkey-XXXXXX");
    }

    // ---------- the fixtures ----------
    QString practice(const QString &name) const { return prog_ + QStringLiteral("/练习文件/") + name; }
    QString elsewhere(const QString &name) const { return root_ + QStringLiteral("/elsewhere/") + name; }
    QString ini() const { return prog_ + QStringLiteral("/远程内容.ini"); }
    QString helpText() const { return prog_ + QStringLiteral("/局域网中同步练习说明.txt"); }
    QString progressFolder() const { return prog_ + QStringLiteral("/练习进度"); }

    // Writes a file whole and in one go (a new inode), so a reader that has it open keeps the old one.
    static void replaceFile(const QString &path, const QByteArray &bytes)
    {
        const QString tmp = path + QStringLiteral(".writing");
        {
            QFile f(tmp);
            if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
                return;
            f.write(bytes);
        }
        std::error_code ec;
        fs::rename(QFile::encodeName(tmp).toStdString(), QFile::encodeName(path).toStdString(), ec);
    }
    static QByteArray gb(const QStringList &lines) { return QStringEncoder("GB18030").encode(crlf(lines)); }

    void writeFixtures()
    {
        QString line80;
        for (int i = 0; i < 80; ++i)
            line80 += QChar(u'一' + i);
        QString wide;   // 23 characters, a pair and more: the pair is cut at 24, in the line and in a conversion
        for (int i = 0; i < 23; ++i)
            wide += QChar(u'丁' + i);
        wide += kPair + kLine24;
        fixtures_ = {
            {practice(QStringLiteral("short.txt")), gb({QStringLiteral("一二三"), QStringLiteral("中国人"), QStringLiteral("我们")})},
            {practice(QStringLiteral("empty.txt")), QByteArray()},
            {practice(QStringLiteral("exact24.txt")), gb({kLine24, kLine24.right(12) + kLine24.left(12), kLine24})},
            {practice(QStringLiteral("long.txt")),
             gb({kLine24 + QStringLiteral("多"), QStringLiteral("短行"), line80, QStringLiteral("Ab 1,x\"y\" 。，中国")})},
            {practice(QStringLiteral("notes.doc")), gb({QStringLiteral("不是练习文本")})},
            {elsewhere(QStringLiteral("story.txt")), gb({line80.left(30), QStringLiteral("。”"), line80})},
            {elsewhere(QStringLiteral("ShOrt.TxT")), gb({QStringLiteral("人"), QStringLiteral("中")})},
            {elsewhere(QStringLiteral("pairs.txt")),
             (crlf({wide, kPair + QStringLiteral("中") + kPair, QStringLiteral("a,中国"), QString(), QStringLiteral("人")})).toUtf8()},
            {elsewhere(QStringLiteral("utf16.txt")),
             QByteArray("\xFF\xFE", 2)
                 + QByteArray(reinterpret_cast<const char *>(crlf({QStringLiteral("中国人"), QStringLiteral("人中")}).utf16()),
                              2 * crlf({QStringLiteral("中国人"), QStringLiteral("人中")}).size())},
            {root_ + QStringLiteral("/share/shared.txt"), gb({QStringLiteral("共享的课文"), kLine24, QStringLiteral("中国")})},
            {helpText(), gb({QStringLiteral("说明"), QStringLiteral("第二行")})},
        };
        for (const auto &[path, bytes] : fixtures_)
            replaceFile(path, bytes);
        // A text whose progress file is a disk that is always full, switched on and off by the run.
        fullDiskText_ = QStringLiteral("exact24");

        writeTable(prog_ + QStringLiteral("/CiKu.db"), {
            {QStringLiteral("中"), QStringLiteral("khk")},
            {QStringLiteral("国"), QStringLiteral("lgyi")},
            {QStringLiteral("人"), QStringLiteral("wwww")},
            {QStringLiteral("一"), QStringLiteral("ggll")},
            {QStringLiteral("床"), QStringLiteral("ysi")},
            {QStringLiteral("A"), QStringLiteral("aaaa")},   // "a" matches it only loosely
            {QStringLiteral("中国"), QStringLiteral("khlg")},
            {QStringLiteral("国人"), QStringLiteral("lgw")},
            {QStringLiteral("我们"), QStringLiteral("trwu")},
            {QStringLiteral("明月"), QStringLiteral("jeee")},
        });
        for (const char *c : {"中", "国", "人", "床", "明", "月", "一"})
            replaceFile(prog_ + QStringLiteral("/拆字图/") + QString::fromUtf8(c) + QStringLiteral(".gif"), "GIF89a");
        iniChoice_ = 0;
        writeIni();
    }

    // The shared-text configuration the teacher has set up now.
    void writeIni()
    {
        const QString header = QStringLiteral("Orvane　远程练习内容配置");
        QString pathLine;
        switch (iniChoice_) {
        case 0: pathLine = QStringLiteral("Path=") + root_ + QStringLiteral("/share/shared.txt"); break;
        case 1: pathLine = QStringLiteral("Path="); break;                                         // the help text
        case 2: pathLine = QStringLiteral("Path=") + root_ + QStringLiteral("/share/gone.txt"); break;
        case 3: pathLine = QStringLiteral("Path=") + root_ + QStringLiteral("/share"); break;       // a folder
        case 4: pathLine = QStringLiteral("Path=/proc/self/mem"); break;                            // reads fail
        case 5: pathLine = QStringLiteral("Path=") + root_ + QStringLiteral("/share/loop.txt"); break;
        case 6: pathLine = QStringLiteral("Path = ") + root_ + QStringLiteral("/share/shared.txt"); break;   // content error
        case 7: QFile::remove(ini()); return;                                                       // missing
        default: pathLine = QStringLiteral("只有一行"); break;
        }
        if (iniChoice_ == 5) {
            std::error_code ec;
            const std::string loop = QFile::encodeName(root_ + QStringLiteral("/share/loop.txt")).toStdString();
            if (!fs::is_symlink(fs::symlink_status(loop, ec)))
                fs::create_symlink(loop, loop, ec);   // a link to itself: never answers with a file
        }
        const QStringList lines = iniChoice_ == 8 ? QStringList{pathLine} : QStringList{header, pathLine, QString()};
        if (readBytes(ini()) != gb(lines))
            replaceFile(ini(), gb(lines));
    }

    // ---------- the platform's answers ----------
    QString openAnswer()
    {
        static const char *names[] = {"short.txt", "empty.txt", "exact24.txt", "long.txt", "notes.doc", "gone.txt",
                                      "copy1.txt", "story.txt"};
        const int r = pick(14);
        if (r < 3)
            return QString();   // cancelled
        if (r < 11)
            return practice(QString::fromUtf8(names[r - 3]));
        static const char *others[] = {"story.txt", "ShOrt.TxT", "pairs.txt"};
        return elsewhere(QString::fromUtf8(others[r - 11]));
    }
    QString saveAnswer()
    {
        switch (pick(6)) {
        case 0: return QString();
        case 1: return practice(w_->Fname.section(QLatin1Char('/'), -1));   // the name refused before
        case 2: return practice(QStringLiteral("copy1.txt"));
        case 3: return practice(QStringLiteral("copy2.txt"));
        case 4: return practice(QStringLiteral("long.txt"));
        default: return pick(4) == 0 ? practice(QStringLiteral("copy.doc")) : practice(QStringLiteral("copy1.txt"));
        }
    }

    // ---------- random choice ----------
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }
    QChar randomChar()
    {
        static const QString pool = QStringLiteral("一二三中国人我们床前明月光，。疑是地上霜aA1 ");
        return pool.at(pick(pool.size()));
    }

    // ---------- the learner's input box, as QLineEdit treats it (at most 24 code units) ----------
    const QString &boxText() const { return w_->model().txtInput.text; }
    bool boxEnabled() const { return w_->model().txtInput.enabled; }

    // An input method commit; the line edit keeps at most 24 code units and may cut a pair.
    void commit(const QString &text)
    {
        const QString old = boxText();
        if (old.size() >= kCells)
            return;
        const QString grown = (old + text).left(kCells);
        if (grown != old)
            change(grown);
    }
    void change(const QString &text)
    {
        const QString old = boxText();
        if (text.size() > w_->oldInput.size()) {
            const int n = text.size();
            typedAt_[n] = text.at(n - 1);
            replaced_[n] = false;
        }
        for (int k = 1; k <= std::min<int>(text.size(), old.size()); ++k)
            if (text.at(k - 1) != old.at(k - 1))
                replaced_[k] = true;
        expectCount_ = text.size() > old.size();
        if (expectCount_) {
            const int n = text.size();
            expectRight_ = n <= w_->Temp.size() && w_->Temp.at(n - 1) == text.at(n - 1);
        }
        w_->txtInputChanged(text);
    }
    void backspace()
    {
        if (w_->keyPress(key::Backspace, true))
            return;
        QString t = boxText();
        if (t.isEmpty())
            return;
        // The line edit deletes a whole character: both halves of a pair.
        const bool pair = t.size() >= 2 && t.back().isLowSurrogate() && t.at(t.size() - 2).isHighSurrogate();
        t.chop(pair ? 2 : 1);
        change(t);
    }

    // The next `count` characters of the line from code unit `from`; an input method commits whole
    // characters, so a surrogate pair is never cut (the line edit's length limit may still cut it).
    QString nextCharacters(int from, int count) const
    {
        const QString &line = w_->Temp;
        int to = from;
        for (int i = 0; i < count && to < line.size(); ++i)
            to += (line.at(to).isHighSurrogate() && to + 1 < line.size() && line.at(to + 1).isLowSurrogate()) ? 2 : 1;
        return line.mid(from, to - from);
    }

    // ---------- one step ----------
    void note(const std::string &what)
    {
        ++actionCounts[what.substr(0, what.find(' '))];
        log_.push_back(std::to_string(step_) + ": " + what);
        if (log_.size() > 40)
            log_.pop_front();
    }

    void advanceClock(float seconds)
    {
        clock_.now += seconds;
        while (clock_.now >= 86400.0f)
            clock_.now -= 86400.0f;
    }

    // Performs one action; false when it was the teacher's or the machine's, not the learner's.
    bool act()
    {
        expectCount_ = false;
        advanceClock(std::uniform_real_distribution<float>(0.0f, 0.8f)(rng_));
        const bool typing = boxEnabled();
        // A disabled box takes no typing and has no focus: only the window's own keys and clicks reach
        // it, and a learner without a text soon opens one.
        if (!typing && chance(0.1)) {
            note("F10");
            w_->keyPress(key::F10, false);
            return true;
        }
        const int r = typing ? pick(1000) : 520 + pick(480);
        if (typing && r < 420) {
            const int n = boxText().size();
            if (r < 300 && n < w_->Temp.size()) {
                const QString next = nextCharacters(n, 1 + (chance(0.2) ? pick(3) : 0));
                note("type " + visible(next));
                commit(next);
            } else if (r < 360) {
                QString wrong(randomChar());
                if (chance(0.2))
                    wrong += randomChar();
                note("wrong " + visible(wrong));
                commit(wrong);
            } else if (r < 380) {
                note("pair");
                commit(chance(0.5) ? kPair : QStringLiteral("中") + kPair);
            } else if (r < 395) {
                note("same-text");
                change(boxText());
            } else if (r < 405 && n > 0) {
                QString t = boxText();
                t[pick(t.size())] = randomChar();
                note("replace " + visible(t));
                change(t);
            } else {
                const QString next = n < w_->Temp.size() ? nextCharacters(n, 1) : QString(randomChar());
                note("type-at-end " + visible(next));
                commit(next);
            }
            return true;
        }
        if (typing && r < 520) {
            note("backspace");
            backspace();
            return true;
        }
        const bool focus = typing && !chance(0.05);
        const auto press = [&](const std::string &name, int k) {
            note(name);
            w_->keyPress(k, focus);
        };
        const auto fkey = [](int k) { return "F" + std::to_string(k - key::F1 + 1); };
        if (r < 590) {
            press("enter", key::Enter);
        } else if (r < 605) {
            press("pagedown", key::PageDown);
        } else if (r < 665) {
            const int f = key::F1 + pick(4);
            press(fkey(f), f);
        } else if (r < 675) {
            const int f = key::F5 + pick(5);
            press(fkey(f), f);
        } else if (r < 682) {
            press("esc", key::Esc);
        } else if (r < 695) {
            const int k = key::Left + pick(4);
            press("arrow " + std::to_string(k), k);
        } else if (r < 699) {
            press("F12", key::F12);
        } else if (r < 880) {
            advanceClock(std::uniform_real_distribution<float>(0.9f, 1.1f)(rng_));
            note("tick");
            if (w_->model().timer1Enabled)
                w_->timer1Tick();
        } else if (r < 884) {
            // Across midnight, or a long pause.
            if (chance(0.5)) {
                clock_.now = 86400.0f - std::uniform_real_distribution<float>(0.0f, 3.0f)(rng_);
                advanceClock(0.0f);   // 86400 itself is the next midnight
            } else
                advanceClock(std::uniform_real_distribution<float>(60.0f, 5000.0f)(rng_));
            note("clock-jump");
        } else if (r < 892) {
            press("F10", key::F10);
        } else if (r < 897) {
            press("F11", key::F11);
        } else if (r < 902) {
            static const Spot spots[] = {Spot::Image3, Spot::Image4, Spot::imghelphide, Spot::imgg, Spot::imgcmd11};
            const Spot s = spots[pick(5)];
            note("click " + std::to_string(static_cast<int>(s)));
            w_->mouseMove(chance(0.5) ? Spot::Image1 : Spot::Background);
            w_->click(s);
        } else {
            return teacher(r);
        }
        return true;
    }

    // Changes made by the teacher, the machine or a restart of the program.
    bool teacher(int r)
    {
        if (r < 912) {
            iniChoice_ = chance(0.5) ? 0 : pick(9);   // mostly a working set-up
            note("ini " + std::to_string(iniChoice_));
            writeIni();
        } else if (r < 922) {
            // A text practised before: its progress file holds some line.
            static const char *bases[] = {"short", "exact24", "long", "story", "pairs", "copy1", "empty"};
            static const qint32 values[] = {0, 1, 2, 3, 5, 50, -3, 2147483647};
            const QString file = progressFolder() + QLatin1Char('/') + QString::fromUtf8(bases[pick(7)]) + QStringLiteral(".SAV");
            if (!QFileInfo(file).isSymLink() && !isOpenProgress(file)) {
                const qint32 v = values[pick(8)];
                note("progress " + str(file.section(QLatin1Char('/'), -1)) + " " + std::to_string(v));
                replaceFile(file, le32(v));
            } else {
                note("progress-skip");
            }
        } else if (r < 930) {
            // The course folder copied in again; the text being read keeps its own copy.
            note("restore-fixtures");
            for (const auto &[path, bytes] : fixtures_)
                if (!sameText(path, w_->Fname) && readBytes(path) != bytes)
                    replaceFile(path, bytes);
        } else if (r < 935) {
            const bool gone = QFile::exists(helpText());
            note(gone ? "help-text-gone" : "help-text-back");
            if (gone)
                QFile::remove(helpText());
            else
                replaceFile(helpText(), fixtures_.back().second);
        } else if (r < 939) {
            const QString file = progressFolder() + QLatin1Char('/') + fullDiskText_ + QStringLiteral(".SAV");
            const std::string p = QFile::encodeName(file).toStdString();
            std::error_code ec;
            if (isOpenProgress(file)) {
                note("disk-skip");
            } else if (fs::is_symlink(fs::symlink_status(p, ec))) {
                note("disk-free");
                fs::remove(p, ec);
            } else {
                note("disk-full");
                fs::remove(p, ec);
                fs::create_symlink("/dev/full", p, ec);
            }
        } else if (r < 942) {
            note("counters-near-cap");
            const std::int16_t base = static_cast<std::int16_t>(32760 - pick(5));
            w_->Types = std::max(w_->Types, base);
            w_->RightTypes = std::max(w_->RightTypes, static_cast<std::int16_t>(base - pick(100)));
            before_ = capture();
            return true;   // state set directly: still checked as it stands
        } else if (r < 945) {
            const bool withDictionary = chance(0.7);
            note(withDictionary ? "restart" : "restart-no-dictionary");
            restart(withDictionary);
        } else {
            note("idle");
        }
        return false;
    }

    void restart(bool withDictionary)
    {
        w_.reset();
        const QString db = prog_ + QStringLiteral("/CiKu.db"), away = root_ + QStringLiteral("/stash/CiKu.db");
        if (withDictionary && !QFile::exists(db))
            QFile::rename(away, db);
        else if (!withDictionary && QFile::exists(db))
            QFile::rename(db, away);
        w_ = std::make_unique<MainWindow>(prog_, Platform{messages_, dialogs_, sounds_, clock_, pictures_});
        dictionaryMessages_ = 0;
        progressMessages_ = 0;
        typedAt_.fill(QChar());
        replaced_.fill(false);
    }

    void tally()
    {
        static const std::pair<const char *, const char *> kinds[] = {
            {"conversion-offered", "要进行格式转换吗"}, {"converted", "文件转换完毕"}, {"same-name-refused", "文件已经打开"},
            {"not-txt-refused", "禁止打开文件"}, {"open-failed", "打开文件失败"}, {"ini-missing", "文件失踪"},
            {"ini-content-error", "配置文件内容错误"}, {"near-only", "数据库中没有"}, {"dictionary-unusable", "编码字典"},
            {"progress-unusable", "无法读写练习进度文件"}, {"progress-unsaved", "练习进度无法保存"}};
        for (const auto &[name, part] : kinds)
            if (shown(QString::fromUtf8(part)))
                ++outcomes[name];
        if (w_->JinduNow > before_.jinduNow && w_->Fname == before_.fname)
            ++outcomes["line-finished"];
        if (w_->model().txtInput.enabled)
            ++outcomes["practising"];
        if (w_->Types == 32767)
            ++outcomes["at-counter-cap"];
        if (w_->model().lbshowno.visible && w_->Showhelp == QStringLiteral("T"))
            ++outcomes["hint-fallback"];
        if (w_->model().img_zi.visible && w_->Showhelp == QStringLiteral("T"))
            ++outcomes["word-hint"];
    }

    // ---------- what the checks look at ----------
    struct Before {
        QString fname, isLianxi;
        std::int16_t types = 0, rightTypes = 0;
        std::int32_t jinduNow = 0;
    };
    Before capture() const
    {
        return {w_->Fname, w_->isLianxi, w_->Types, w_->RightTypes, w_->JinduNow};
    }

    static bool sameText(const QString &a, const QString &b)
    {
        return !a.isEmpty() && !b.isEmpty() && QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
    }
    static QString progressKey(const QString &fname)
    {
        const QString name = fname.section(QLatin1Char('/'), -1);
        return (name.left(name.size() - 4) + QStringLiteral(".SAV")).toLower();
    }
    bool isOpenProgress(const QString &file) const
    {
        return !w_->Fname.isEmpty() && w_->isLianxi == QStringLiteral("T")
               && progressKey(w_->Fname) == file.section(QLatin1Char('/'), -1).toLower();
    }

    // Gathers the paths touched since the last look into touched_; false when there are none.
    bool filesChanged()
    {
        touched_.clear();
        if (!watcher_.touched(touched_)) {
            for (const auto &entry : snapshot_)
                touched_.insert(entry.first);
            for (const auto &entry : takeSnapshot())
                touched_.insert(entry.first);
        }
        if (touched_.empty())
            return false;
        entryCache_.clear();
        return true;
    }
    // Takes the touched paths into the snapshot as they are now.
    void acceptTouched()
    {
        for (const std::string &path : touched_) {
            if (const auto st = stateOf(path))
                snapshot_[path] = *st;
            else
                snapshot_.erase(path);
        }
    }

    // The number of entries (lines, or fields of a line with commas) of a text; -1 when unreadable.
    // Kept until a file changes.
    qint64 entries(const QString &path)
    {
        const auto found = entryCache_.find(path);
        if (found != entryCache_.end())
            return found->second;
        FieldReader reader;
        qint64 n = 0;
        if (!reader.open(path)) {
            n = -1;
        } else {
            QString field;
            while (!reader.atEnd())
                if (reader.readField(&field, 0) >= 0)
                    ++n;
        }
        return entryCache_[path] = reader.failed() ? -1 : n;
    }

    Snapshot takeSnapshot() const
    {
        Snapshot s;
        scanTree(QFile::encodeName(root_).toStdString(), s);
        return s;
    }

    static qint32 value(const QByteArray &b)
    {
        qint32 v = 0;
        for (int i = 0; i < 4 && i < b.size(); ++i)
            v |= qint32(quint8(b[i])) << (8 * i);
        return v;
    }

    bool shown(const QString &part) const
    {
        return std::any_of(messages_.shown.begin(), messages_.shown.end(),
                           [&](const QString &m) { return m.contains(part); });
    }

#define MONKEY_CHECK(cond, what)                                                 \
    do {                                                                         \
        if (!(cond)) {                                                           \
            std::ostringstream out_;                                             \
            out_ << what;                                                        \
            return out_.str();                                                   \
        }                                                                        \
    } while (0)

    // Checks that belong to what the step did: counting, messages and files written.
    std::string checkStep()
    {
        const MainWindow &w = *w_;
        const bool opened = sounds_.played.contains(QStringLiteral("通知.wav"));
        if (opened) {
            MONKEY_CHECK(w.Types == 0 && w.RightTypes == 0 && w.Times == 0 && !w.model().timer1Enabled,
                         "an open did not reset the clock and counters: Types " << w.Types << " RightTypes "
                                                                                 << w.RightTypes << " Times " << w.Times);
        } else if (expectCount_) {
            const int types = std::min(before_.types + 1, 32767);
            const int right = std::min(before_.rightTypes + (expectRight_ ? 1 : 0), 32767);
            MONKEY_CHECK(w.Types == types && w.RightTypes == right,
                         "a grown text was counted wrongly: Types " << before_.types << " -> " << w.Types
                                                                    << " (expected " << types << "), RightTypes "
                                                                    << before_.rightTypes << " -> " << w.RightTypes
                                                                    << " (expected " << right << ")");
        } else {
            MONKEY_CHECK(w.Types == before_.types && w.RightTypes == before_.rightTypes,
                         "counters moved without a counted keystroke: Types " << before_.types << " -> " << w.Types
                                                                              << ", RightTypes " << before_.rightTypes
                                                                              << " -> " << w.RightTypes);
        }

        // Messages: each known, the once-only ones said once.
        static const char *known[] = {"编码字典", "你所打开的练习文件格式非", "文件已经打开", "无法创建文件",
                                      "文件转换完毕", "文件转换失败", "禁止打开文件", "无法读写练习进度文件",
                                      "练习进度无法保存", "打开文件失败", "配置文件内容错误", "文件失踪",
                                      "数据库中没有"};
        int openFailures = 0;
        for (const QString &m : messages_.shown) {
            const bool isKnown = std::any_of(std::begin(known), std::end(known),
                                             [&](const char *k) { return m.contains(QString::fromUtf8(k)); });
            MONKEY_CHECK(isKnown, "an unknown message: " << visible(m));
            if (m.startsWith(QStringLiteral("\r编码字典")))
                ++dictionaryMessages_;
            if (m.startsWith(QStringLiteral("\r练习进度无法保存")))
                ++progressMessages_;
            if (m.contains(QStringLiteral("打开文件失败")) || m.contains(QStringLiteral("文件失踪"))
                || m.contains(QStringLiteral("配置文件内容错误")) || m.contains(QStringLiteral("禁止打开文件")))
                ++openFailures;
        }
        MONKEY_CHECK(dictionaryMessages_ <= 1, "the unusable dictionary was reported " << dictionaryMessages_ << " times");
        MONKEY_CHECK(progressMessages_ <= 1, "a progress file that cannot be written was reported "
                                                 << progressMessages_ << " times for one text");
        MONKEY_CHECK(openFailures <= 1, "one open reported " << openFailures << " failures");
        if (sounds_.played.contains(QStringLiteral("打开文件.wav")))
            progressMessages_ = 0;   // said once per opened text

        // A converted text is in the practice format: no line longer than 24 characters.
        for (const QString &m : messages_.shown) {
            const qsizetype from = m.indexOf(QStringLiteral("新文件保存为 "));
            if (from < 0)
                continue;
            const QString path = m.mid(from + 7, m.indexOf(QStringLiteral(" 。"), from) - from - 7);
            FieldReader reader;
            MONKEY_CHECK(reader.open(path), "the converted text cannot be read: " << str(path));
            QString line;
            for (int k = 1; !reader.atEnd(); ++k) {
                const qint64 length = reader.readField(&line);
                MONKEY_CHECK(length <= kCells, "line " << k << " of the converted " << str(path) << " holds " << length
                                                       << " characters: " << visible(line));
            }
        }

        // Files: only progress files and converted texts change, only inside the program folder.
        if (!filesChanged())
            return {};
        const std::string progFolder = QFile::encodeName(prog_).toStdString() + "/";
        const std::string courseFolder = progFolder + "练习文件/";
        const std::string progressDir = progFolder + "练习进度/";
        const bool converting = shown(QStringLiteral("要进行格式转换吗"));
        std::string failure;
        auto changed = [&](const std::string &path, const FileState *was, const FileState *is) -> std::string {
            MONKEY_CHECK(path.rfind(progFolder, 0) == 0,
                         "written outside the program folder: " << path << (is ? "" : " (removed)"));
            MONKEY_CHECK(is, "a file in the program folder was removed: " << path);
            if (path.rfind(progressDir, 0) == 0 && path.size() > 4 && path.substr(path.size() - 4) == ".SAV") {
                if (is->isLink)
                    return {};
                const QString file = QFile::decodeName(QByteArray::fromStdString(path));
                const QByteArray bytes = readBytes(file);
                const qsizetype wasSize = was ? qsizetype(was->size) : 0;
                MONKEY_CHECK(bytes.size() == std::max<qsizetype>(4, wasSize),
                             "a progress file of " << bytes.size() << " bytes (was " << wasSize << "): " << path);
                const qint32 v = value(bytes);
                const QString key = file.section(QLatin1Char('/'), -1).toLower();
                const bool ofNow = w.isLianxi == QStringLiteral("T") && key == progressKey(w.Fname);
                // A line finished just before its text closed (it vanished, say) counts for that text.
                const bool ofBefore = before_.isLianxi == QStringLiteral("T") && key == progressKey(before_.fname);
                // A finished conversion sets its source back to line 1, and the source may have been
                // opened in the same step (F10 on a long text): its progress file is not the open one.
                const bool converted = shown(QStringLiteral("文件转换完毕"));
                MONKEY_CHECK(ofNow || ofBefore || converted,
                             "the progress file of a text not being practised was written: " << path);
                MONKEY_CHECK(v >= 1, "progress " << v << " written into " << path);
                if (ofNow || ofBefore) {
                    // Finishing the last of N lines records N + 1 (the next open runs off the end and
                    // starts at line 1). A text without lines is practised as one empty line.
                    const qint64 e = entries(ofNow ? w.Fname : before_.fname), n = std::max<qint64>(e, 1);
                    MONKEY_CHECK(e < 0 || v <= n + 1, "progress " << v << " written for a text of " << n
                                                                  << " lines: " << path);
                    MONKEY_CHECK(!ofNow || v == w.JinduNow || w.JinduNow == 1,
                                 "progress " << v << " written while JinduNow is " << w.JinduNow);
                } else {
                    MONKEY_CHECK(v == 1, "progress " << v << " written for the converted text: " << path);
                }
                return {};
            }
            MONKEY_CHECK(path.rfind(courseFolder, 0) == 0 && converting,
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
            failure = changed(path, was, is ? &*is : nullptr);
            if (!failure.empty())
                return failure;
        }
        acceptTouched();
        return {};
    }

    // Checks that hold between any two steps.
    std::string checkState()
    {
        MainWindow &w = *w_;
        const Form1Model &m = w.model();
        const QString &text = m.txtInput.text;

        MONKEY_CHECK(w.Temp.size() <= kCells, "a practice line of " << w.Temp.size() << " characters");
        MONKEY_CHECK(text.size() <= kCells, "an input box of " << text.size() << " characters");
        // Backspace in an empty box leaves Jishu at -1 until the next counted keystroke or line.
        MONKEY_CHECK(w.Jishu == text.size() || (w.Jishu == -1 && text.isEmpty()),
                     "Jishu " << w.Jishu << " with " << text.size() << " characters in the box");
        MONKEY_CHECK(w.oldInput.size() == text.size(),
                     "oldInput holds " << w.oldInput.size() << " characters, the box " << text.size());
        MONKEY_CHECK(w.Types >= 0 && w.RightTypes >= 0 && w.RightTypes <= w.Types,
                     "counters Types " << w.Types << " RightTypes " << w.RightTypes);
        MONKEY_CHECK(!m.timer1Enabled || w.Types >= 1, "the clock runs with no keystroke counted");
        MONKEY_CHECK(m.timer1Enabled || w.Times == 0, "the clock is stopped but Times is " << w.Times);
        for (const std::int16_t s : {w.UseHelp, w.BmHelp, w.BmHelpAll})
            MONKEY_CHECK(s == 0 || s == 1, "a hint switch holds " << s);
        MONKEY_CHECK(w.TmpHelp == 0 || w.TmpHelp == 1, "TmpHelp holds " << w.TmpHelp);
        MONKEY_CHECK(w.UseHelp == 0 || w.Showhelp == QStringLiteral("T"), "F2 is on but the hints are off");
        MONKEY_CHECK(w.BmHelp == 0 || w.Showhelp == QStringLiteral("T"), "codes shown while the hints are off");
        MONKEY_CHECK(w.BmHelpAll == 0 || w.BmHelp == 1, "continuous codes on with BmHelp 0");
        MONKEY_CHECK(m.lbbmzi[0].visible == (w.BmHelp == 1), "the code labels' visibility does not follow BmHelp");

        const bool practising = m.txtInput.enabled;
        MONKEY_CHECK(practising == !w.Fname.isEmpty(),
                     "input box " << (practising ? "enabled" : "disabled") << " with Fname '" << str(w.Fname) << "'");
        MONKEY_CHECK(!w.channel2().isOpen(), "channel 2 left open");
        if (practising) {
            MONKEY_CHECK(w.channel1().isOpen(), "practising " << str(w.Fname) << " with channel 1 closed");
            MONKEY_CHECK(m.lblianxi.caption == w.Temp, "the line shown '" << visible(m.lblianxi.caption)
                                                                          << "' is not Temp '" << visible(w.Temp) << "'");
            if (w.isLianxi == QStringLiteral("T")) {
                MONKEY_CHECK(w.channel3().isOpen(), "isLianxi without a progress file open");
                const qint64 n = entries(w.Fname);
                MONKEY_CHECK(n < 0 || (w.JinduNow >= 1 && w.JinduNow <= std::max<qint64>(n, 1)),
                             "JinduNow " << w.JinduNow << " in a text of " << n << " lines");
            }
        } else {
            MONKEY_CHECK(text.isEmpty(), "text in a disabled input box");
        }

        // Cells: untyped ones white; a coloured one tells how the character typed there compared.
        for (int k = 1; k <= kCells; ++k) {
            const std::uint32_t c = m.lb(k).foreColor;
            if (k > text.size()) {
                MONKEY_CHECK(c == colour::White, "untyped cell " << k << " is coloured " << std::hex << c);
                continue;
            }
            if (c == colour::White)
                continue;   // typed as part of a longer commit, or not compared yet
            MONKEY_CHECK(c == colour::ActiveBorder || c == colour::Red, "cell " << k << " has colour " << std::hex << c);
            MONKEY_CHECK(!typedAt_[k].isNull(), "cell " << k << " is coloured though nothing was compared there");
            const bool right = k <= w.Temp.size() && w.Temp.at(k - 1) == typedAt_[k];
            MONKEY_CHECK((c == colour::ActiveBorder) == right,
                         "cell " << k << " is " << (right ? "red" : "marked right") << " for '" << visible(typedAt_[k])
                                 << "' against the line '" << visible(w.Temp) << "'");
            MONKEY_CHECK(replaced_[k] || text.at(k - 1) == typedAt_[k],
                         "cell " << k << " holds '" << visible(text.mid(k - 1, 1)) << "' but '"
                                 << visible(typedAt_[k]) << "' was compared");
        }

        // The figures: well-formed after every tick.
        if (m.timer1Enabled) {
            const QString &t = m.lbtime.caption;
            static const QRegularExpression timeRe(QStringLiteral("^( \\d+|0):[0-5]\\d:[0-5]\\d$"));
            MONKEY_CHECK(timeRe.match(t).hasMatch(), "time caption '" << str(t) << "'");
            static const QRegularExpression speedRe(QStringLiteral("^\\d*$"));
            MONKEY_CHECK(speedRe.match(m.lbshudu.caption).hasMatch(), "speed caption '" << str(m.lbshudu.caption) << "'");
            static const QRegularExpression zqlRe(QStringLiteral("^ ?(\\d{1,2}|100)%$"));
            MONKEY_CHECK(zqlRe.match(m.lbZql.caption).hasMatch(), "accuracy caption '" << str(m.lbZql.caption) << "'");
        }
        return {};
    }

    std::string report(const std::string &failure) const
    {
        std::ostringstream out;
        out << "monkey: " << failure << "\n  at step " << step_ << " of seed " << seed_
            << " (replay: ORVANE_MONKEY_SEED=" << seed_ << " ORVANE_MONKEY_STEPS=" << step_ << ")\n"
            << "  Fname '" << str(w_->Fname) << "' line '" << visible(w_->Temp) << "' box '" << visible(boxText())
            << "' Jishu " << w_->Jishu << " JinduNow " << w_->JinduNow << " isLianxi '" << str(w_->isLianxi) << "'\n"
            << "  messages of the step:";
        for (const QString &m : messages_.shown)
            out << "\n    " << visible(m);
        out << "\n  last actions:";
        for (const std::string &l : log_)
            out << "\n    " << l;
        return out.str();
    }

    QTemporaryDir sandbox_;
    QString root_, prog_, previousCwd_;
    std::mt19937 rng_;
    std::uint32_t seed_;
    MonkeyMessages messages_;
    MonkeyDialogs dialogs_;
    FakeSounds sounds_;
    FakeClock clock_;
    FakePictures pictures_;
    std::unique_ptr<MainWindow> w_;
    TreeWatcher watcher_;

    std::vector<std::pair<QString, QByteArray>> fixtures_;
    QString fullDiskText_;
    int iniChoice_ = 0;

    std::uint64_t step_ = 0;
    std::deque<std::string> log_;
    Before before_;
    Snapshot snapshot_;
    std::set<std::string> touched_;
    std::map<QString, qint64> entryCache_;
    int dictionaryMessages_ = 0;   // since the program started
    int progressMessages_ = 0;     // since the text was opened
    bool expectCount_ = false;     // the step grew the box's text
    bool expectRight_ = false;     // ... with the right character at its new end
    std::array<QChar, kCells + 1> typedAt_{};   // the character compared at each position, 1-based
    std::array<bool, kCells + 1> replaced_{};   // changed in place since it was compared
};

TEST(Monkey, InvariantsHoldAfterEveryStep)
{
    const std::uint64_t steps = envNumber("ORVANE_MONKEY_STEPS", 100000);
    const auto seed = static_cast<std::uint32_t>(envNumber("ORVANE_MONKEY_SEED", 20261201));
    std::cout << "monkey: seed " << seed << ", " << steps << " steps" << std::endl;
    const auto start = std::chrono::steady_clock::now();
    Monkey monkey(seed);
    const std::string failure = monkey.run(steps);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << "monkey: " << seconds << " s;";
    for (const auto &[what, n] : monkey.actionCounts)
        std::cout << " " << what << " " << n;
    std::cout << "\nmonkey: outcomes";
    for (const auto &[what, n] : monkey.outcomes)
        std::cout << " " << what << " " << n;
    std::cout << std::endl;
    EXPECT_TRUE(failure.empty()) << failure;
}

} // namespace
} // namespace orvane::test
