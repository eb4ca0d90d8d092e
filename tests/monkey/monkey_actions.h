#pragma once
// The monkey's stage and what can happen on it. The stage is a program folder (a TutorFixture's)
// with practice texts, a code dictionary, decomposition pictures and a shared-text set-up, folders
// beside it where the program must not write, and the tutor running on that folder. The actions
// are the learner's typing, keys, clicks and pauses, and the teacher's and the machine's changes
// around the program: each a named row of the action table with its share of the rolls.
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/tutor/tutor.h"
#include "tests/common/tutor_fixture.h"

namespace orvane::test::monkey {

// A line of exactly one practice line's length.
extern const QString kLine24;
// One character in two UTF-16 code units.
extern const QString kPair;

// The learner answers a question at random: OK or Cancel, when it comes up.
class RandomMessages : public MessageBoxes {
public:
    explicit RandomMessages(std::mt19937 &rng) : rng_(rng) {}
    MsgResult show(const QString &text, MsgIcon, MsgButtons buttons) override;
    std::vector<QString> shown;   // in the current step

private:
    std::mt19937 &rng_;
};

// The open and save dialogs, answered when they come up.
class AnsweringDialogs : public FileDialogs {
public:
    QString showOpen(const FileDialogSettings &) override { return open(); }
    QString showSave(const FileDialogSettings &) override { return save(); }
    std::function<QString()> open, save;
};

// What the learner did to the input box, for the checks of the counters and the cells.
struct TypingRecord {
    bool grew = false;        // the step grew the box's text past what was counted
    int newCharacters = 0;    // ... by this many characters (a surrogate pair is one)
    int newRight = 0;         // ... of which this many match the line
    std::array<QChar, kCells + 1> comparedAt{};   // the character compared at each position, 1-based
    std::array<bool, kCells + 1> comparedRight{};  // whether the character it belongs to matched the line
    std::array<bool, kCells + 1> replaced{};      // changed in place since it was compared
};

class Stage {
public:
    explicit Stage(std::uint32_t seed);
    ~Stage();
    Stage(const Stage &) = delete;
    Stage &operator=(const Stage &) = delete;

    Tutor &tutor() { return *tutor_; }
    const Tutor &tutor() const { return *tutor_; }
    // How many times the program has started (each restart starts it again).
    int starts() const { return starts_; }
    // Ends the program and starts it again on the same folder, with its code dictionary or without.
    void restart(bool withDictionary);

    // ---------- what the platform saw in the current step ----------
    void beginStep();
    const std::vector<QString> &messagesShown() const { return messages_.shown; }
    bool shown(const QString &part) const;   // a message of the step contains `part`
    const QStringList &soundsPlayed() const { return folder_.sounds.played; }

    // ---------- the folders ----------
    QString programFolder() const { return folder_.dir.path(); }
    QString outsideFolder() const { return outside_.path(); }
    QString practice(const QString &name) const { return folder_.practice(name); }
    QString elsewhere(const QString &name) const { return outside_.path() + QStringLiteral("/elsewhere/") + name; }
    QString ini() const { return folder_.ini(); }
    QString helpText() const { return folder_.path(QStringLiteral("局域网中同步练习说明.txt")); }
    QString progressFolder() const { return folder_.path(QStringLiteral("练习进度")); }
    // The progress file of the text being practised, when its progress is kept.
    bool isOpenProgress(const QString &file) const;

    // ---------- random choice ----------
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }
    float between(float from, float to) { return std::uniform_real_distribution<float>(from, to)(rng_); }
    QChar randomChar();

    // ---------- the learner's input box, as the line edit treats it (at most 24 code units) ----------
    const QString &boxText() const { return tutor_->model().inputBox.text; }
    bool boxEnabled() const { return tutor_->model().inputBox.enabled; }
    // An input method commit; the line edit keeps at most 24 code units and may cut a pair.
    void commit(const QString &text);
    // The box's text changed to `text`.
    void change(const QString &text);
    void backspace();
    // The next `count` characters of the line from code unit `from`; an input method commits whole
    // characters, so a surrogate pair is never cut (the line edit's length limit may still cut it).
    QString nextCharacters(int from, int count) const;
    // A key press, in the box when it has the focus.
    void press(Key key) { tutor_->keyPress(key, boxHasFocus); }
    TypingRecord typing;
    bool boxHasFocus = false;   // for the keys of the current step

    // ---------- the day clock ----------
    void advanceClock(float seconds);
    void setClock(float secondsSinceMidnight) { folder_.clock.now = secondsSinceMidnight; }

    // ---------- the teacher's set-up ----------
    // The shared-text configuration: 0 a working one, 1 to 8 kinds of broken or missing ones.
    void writeIni(int choice);
    // The texts and the help text as the course folder is copied in.
    const std::vector<std::pair<QString, QByteArray>> &fixtures() const { return fixtures_; }
    // A text whose progress file is switched between a disk that is always full and none.
    QString fullDiskText() const { return QStringLiteral("exact24"); }
    // Writes a file whole and in one go (a new inode), so a reader that has it open keeps the old one.
    static void replaceFile(const QString &path, const QByteArray &bytes);

private:
    void writeFixtures();
    QString openAnswer();
    QString saveAnswer();

    // Points TMPDIR at memory while the folders are made, where the machine has a memory file system:
    // the program saves each converted text with a sync to disk, and the run need not wait for the
    // disk (nor wear it). Put back once they are made.
    class InMemoryFolders {
    public:
        InMemoryFolders();
        void putBack();

    private:
        QByteArray previous_;
        bool hadOne_ = false, changed_ = false;
    };

    InMemoryFolders inMemory_;
    TutorFixture folder_;     // the program folder, the sounds, the clock and the pictures
    QTemporaryDir outside_;   // elsewhere/, share/, stash/ and cwd/: beside the program folder
    QString previousCwd_;
    std::mt19937 rng_;
    RandomMessages messages_;
    AnsweringDialogs dialogs_;
    std::unique_ptr<Tutor> tutor_;
    int starts_ = 0;
    std::vector<std::pair<QString, QByteArray>> fixtures_;
};

// Who does an action, which decides how its step is checked.
enum class By {
    Learner,   // through the program: checked against the state before the step
    Outside,   // the teacher, the machine or a restart: the files it changed are taken as they are
    Setter,    // sets the program's state directly: the step is checked from the state it set
};

struct Action {
    const char *name;
    int share;                                   // rolls out of 1000
    By by = By::Learner;
    bool typing = false;                         // only while the input box takes typing
    bool (*possible)(const Stage &) = nullptr;   // when it is not, the roll falls to the next row
    std::string (*run)(Stage &) = nullptr;       // does it; returns its line for the log
};

struct Done {
    const Action *action;
    std::string line;   // for the log: the action and what it chose
};
// Picks one action as the learner would and does it. The clock moves on a little first.
Done act(Stage &stage);

} // namespace orvane::test::monkey
