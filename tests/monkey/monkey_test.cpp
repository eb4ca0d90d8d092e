// A seeded monkey run of the tutor: a random learner (and now and then a teacher or a restart)
// acts on the tutor step after step, and the program's invariants are checked after every step.
// ORVANE_MONKEY_STEPS sets the number of steps (100000 by default), ORVANE_MONKEY_SEED the seed (a
// fixed one by default, so the run is the same each time). A failure prints the seed, the step and
// the last actions; the same seed with that step count replays it.
//
// The actions are in monkey_actions, the checks after each step in monkey_invariants, and what is
// known and checked about the files around the program in file_watcher.
#include <chrono>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/monkey/file_watcher.h"
#include "tests/monkey/monkey_actions.h"
#include "tests/monkey/monkey_invariants.h"

namespace orvane::test::monkey {
namespace {

std::uint64_t envNumber(const char *name, std::uint64_t fallback)
{
    const char *v = std::getenv(name);
    if (!v || !*v)
        return fallback;
    return std::strtoull(v, nullptr, 10);
}

class Monkey {
public:
    explicit Monkey(std::uint32_t seed)
        : stage_(seed), seed_(seed), files_(stage_.programFolder(), {stage_.outsideFolder()})
    {
    }

    // Runs the given number of steps; returns the first failure, empty when all held.
    std::string run(std::uint64_t steps)
    {
        for (step_ = 1; step_ <= steps; ++step_) {
            invariants_.takeBefore(stage_);
            stage_.beginStep();
            const Done done = act(stage_);
            note(done.line);
            std::string failure;
            switch (done.action->by) {
            case By::Setter:
                invariants_.takeBefore(stage_);   // the state set directly: checked as it stands
                [[fallthrough]];
            case By::Learner:
                failure = invariants_.checkStep(stage_, files_);
                break;
            case By::Outside:
                if (files_.filesChanged())
                    files_.acceptTouched();   // the teacher's own changes are not the program's
                break;
            }
            if (failure.empty())
                failure = invariants_.checkState(stage_, files_);
            if (!failure.empty())
                return report(failure);
            tally();
        }
        return {};
    }

    std::map<std::string, std::uint64_t> actionCounts;
    std::map<std::string, std::uint64_t> outcomes;   // what the actions led to, to see what the run reached

private:
    void note(const std::string &what)
    {
        ++actionCounts[what.substr(0, what.find(' '))];
        log_.push_back(std::to_string(step_) + ": " + what);
        if (log_.size() > 40)
            log_.pop_front();
    }

    void tally()
    {
        static const std::pair<const char *, const char *> kinds[] = {
            {"conversion-offered", "要进行格式转换吗"}, {"converted", "文件转换完毕"}, {"same-name-refused", "文件已经打开"},
            {"not-txt-refused", "禁止打开文件"}, {"open-failed", "打开文件失败"}, {"ini-missing", "文件失踪"},
            {"ini-content-error", "配置文件内容错误"}, {"near-only", "数据库中没有"}, {"dictionary-unusable", "编码字典"},
            {"progress-unusable", "无法读写练习进度文件"}, {"progress-unsaved", "练习进度无法保存"}};
        for (const auto &[name, part] : kinds)
            if (stage_.shown(QString::fromUtf8(part)))
                ++outcomes[name];
        const Tutor &t = stage_.tutor();
        const Exercise &e = t.exercise();
        const Before &before = invariants_.before();
        if (e.lineNumber() > before.lineNumber && e.textPath() == before.textPath)
            ++outcomes["line-finished"];
        if (t.model().inputBox.enabled)
            ++outcomes["practising"];
        if (e.counters().keystrokes == 32767)
            ++outcomes["at-counter-cap"];
        if (t.model().largeCharacter.visible && t.hintModes().hintsShown)
            ++outcomes["hint-fallback"];
        if (t.model().firstCharacterPicture.visible && t.hintModes().hintsShown)
            ++outcomes["word-hint"];
    }

    std::string report(const std::string &failure) const
    {
        const Exercise &e = stage_.tutor().exercise();
        std::ostringstream out;
        out << "monkey: " << failure << "\n  at step " << step_ << " of seed " << seed_
            << " (replay: ORVANE_MONKEY_SEED=" << seed_ << " ORVANE_MONKEY_STEPS=" << step_ << ")\n"
            << "  text '" << str(e.textPath()) << "' line '" << visible(e.line()) << "' box '"
            << visible(stage_.boxText()) << "' position " << e.position() << " line number " << e.lineNumber()
            << (e.remembersProgress() ? " (progress kept)" : "") << "\n"
            << "  messages of the step:";
        for (const QString &m : stage_.messagesShown())
            out << "\n    " << visible(m);
        out << "\n  last actions:";
        for (const std::string &l : log_)
            out << "\n    " << l;
        return out.str();
    }

    Stage stage_;
    std::uint32_t seed_;
    FileWatcher files_;
    Invariants invariants_;
    std::uint64_t step_ = 0;
    std::deque<std::string> log_;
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
} // namespace orvane::test::monkey
