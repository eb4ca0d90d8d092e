/*
 * Checks the tutor after each monkey step and returns a line describing the first failure, or an
 * empty string when all checks hold. capture takes a Before snapshot of the exercise, and
 * checkStep compares the current state with the one held in before_. That comparison covers the
 * counters, the messages shown in the step, converted texts and file writes. checkState checks
 * consistency that must hold after any step, using only the current model, the hint modes and the
 * stage's TypingRecord. checkStep keeps counts of once-only messages across steps, and it resets
 * them when the program restarts or a text is opened.
 */
#include "tests/monkey/monkey_invariants.h"

#include <QRegularExpression>
#include <algorithm>
#include <iterator>
#include <type_traits>

namespace orvane::test::monkey {

// Records exactly what checkStep needs from the state before a step: the text path, whether its
// progress is kept, both counters and the line number, in the field order of Before.
Before capture(const Tutor &tutor)
{
    const Exercise &e = tutor.exercise();
    return {e.textPath(), e.remembersProgress(), e.counters().keystrokes, e.counters().rightKeystrokes, e.lineNumber()};
}

// Uses the messages and sounds the stage saw since beginStep, so it must run after the step and
// before the next beginStep.
std::string Invariants::checkStep(Stage &stage, FileWatcher &files)
{
    const Tutor &t = stage.tutor();
    const Exercise &e = t.exercise();
    const Exercise::Counters &c = e.counters();
    // A restart is a new run of the program, which may legitimately report the dictionary and
    // progress problems once more.
    if (stage.starts() != start_) {
        start_ = stage.starts();
        dictionaryMessages_ = 0;
        progressMessages_ = 0;
    }

    // Counting: an open starts afresh; a grown text counts a keystroke per new character (up to the cap); nothing
    // else moves the counters.
    const bool opened = stage.soundsPlayed().contains(QStringLiteral("通知.wav"));
    // The open sound marks an open in this step, which must zero both counters and clear the clock
    // start whatever was typed.
    if (opened) {
        MONKEY_CHECK(c.keystrokes == 0 && c.rightKeystrokes == 0 && !e.clockStart() && !t.model().clockRunning,
                     "an open did not reset the clock and counters: keystrokes " << c.keystrokes << " right "
                                                                                  << c.rightKeystrokes << " clock start "
                                                                                  << e.clockStart().value_or(-1));
    } else if (stage.typing.grew) {
        // The counters stop at 32767, the largest 16-bit signed value. For example, 32760
        // keystrokes before the step plus 10 new characters gives an expected 32767, not 32770.
        const int keystrokes = std::min(before_.keystrokes + stage.typing.newCharacters, 32767);
        const int right = std::min(before_.rightKeystrokes + stage.typing.newRight, 32767);
        MONKEY_CHECK(c.keystrokes == keystrokes && c.rightKeystrokes == right,
                     "a grown text was counted wrongly: keystrokes " << before_.keystrokes << " -> " << c.keystrokes
                                                                     << " (expected " << keystrokes << "), right "
                                                                     << before_.rightKeystrokes << " -> "
                                                                     << c.rightKeystrokes << " (expected " << right
                                                                     << ")");
    } else {
        MONKEY_CHECK(c.keystrokes == before_.keystrokes && c.rightKeystrokes == before_.rightKeystrokes,
                     "counters moved without a counted keystroke: keystrokes "
                         << before_.keystrokes << " -> " << c.keystrokes << ", right " << before_.rightKeystrokes
                         << " -> " << c.rightKeystrokes);
    }

    // Messages: each known, the once-only ones said once.
    static const char *known[] = {"编码字典", "你所打开的练习文件格式非", "文件已经打开", "无法创建文件",
                                  "文件转换完毕", "文件转换失败", "禁止打开文件", "无法读写练习进度文件",
                                  "练习进度无法保存", "打开文件失败", "配置文件内容错误", "文件失踪",
                                  "数据库中没有"};
    // This counts only the current step, unlike the two member counters, which span the run or the
    // opened text.
    int openFailures = 0;
    for (const QString &m : stage.messagesShown()) {
        const bool isKnown = std::any_of(std::begin(known), std::end(known),
                                         [&](const char *k) { return m.contains(QString::fromUtf8(k)); });
        MONKEY_CHECK(isKnown, "an unknown message: " << visible(m));
        // Only messages that begin with a carriage return followed by these words count toward the
        // once-only limits; a mere mention elsewhere does not.
        if (m.startsWith(QStringLiteral("\r编码字典")))
            ++dictionaryMessages_;
        if (m.startsWith(QStringLiteral("\r练习进度无法保存")))
            ++progressMessages_;
        if (m.contains(QStringLiteral("打开文件失败")) || m.contains(QStringLiteral("文件失踪"))
            || m.contains(QStringLiteral("配置文件内容错误")) || m.contains(QStringLiteral("禁止打开文件")))
            ++openFailures;
    }
    // Each of these two messages may appear at most once; each open may report at most one
    // failure.
    MONKEY_CHECK(dictionaryMessages_ <= 1, "the unusable dictionary was reported " << dictionaryMessages_ << " times");
    MONKEY_CHECK(progressMessages_ <= 1, "a progress file that cannot be written was reported "
                                             << progressMessages_ << " times for one text");
    MONKEY_CHECK(openFailures <= 1, "one open reported " << openFailures << " failures");
    // The reset comes after the check, so a repeat within the same step as the open is still
    // caught, while the next opened text may report again.
    if (stage.soundsPlayed().contains(QStringLiteral("打开文件.wav")))
        progressMessages_ = 0;   // said once per opened text

    // A converted text is in the practice format.
    for (const QString &m : stage.messagesShown()) {
        // The saved path runs from the end of this 7-code-unit marker (six characters and a space)
        // up to the following " 。".
        const qsizetype from = m.indexOf(QStringLiteral("新文件保存为 "));
        if (from < 0)
            continue;
        const std::string failure = files.checkConverted(m.mid(from + 7, m.indexOf(QStringLiteral(" 。"), from) - from - 7));
        // The first converted text found in a bad format ends the step's checks.
        if (!failure.empty())
            return failure;
    }

    // Files: only progress files and converted texts change, only inside the program folder.
    return files.checkWrites({.textNow = e.textPath(),
                              .remembersNow = e.remembersProgress(),
                              .lineNow = e.lineNumber(),
                              .textBefore = before_.textPath,
                              .remembersBefore = before_.remembersProgress,
                              .conversionOffered = stage.shown(QStringLiteral("要进行格式转换吗")),
                              .conversionDone = stage.shown(QStringLiteral("文件转换完毕"))});
}

// Checks that hold after every step, whoever acted.
std::string Invariants::checkState(Stage &stage, FileWatcher &files) const
{
    Tutor &t = stage.tutor();
    const Exercise &e = t.exercise();
    const MainWindowModel &m = t.model();
    const QString &text = m.inputBox.text;
    const Exercise::Counters &c = e.counters();
    const HintModes &h = t.hintModes();

    // kCells is the 24-cell line width, which limits both the line and the box.
    MONKEY_CHECK(e.line().size() <= kCells, "a practice line of " << e.line().size() << " characters");
    MONKEY_CHECK(text.size() <= kCells, "an input box of " << text.size() << " characters");
    // Backspace in an empty box leaves the position at -1 until the next counted keystroke or line.
    MONKEY_CHECK(e.position() == text.size() || (e.position() == -1 && text.isEmpty()),
                 "typing position " << e.position() << " with " << text.size() << " characters in the box");
    // The counted input keeps one entry per code unit in the box.
    MONKEY_CHECK(e.countedInput().size() == text.size(),
                 "the counted input holds " << e.countedInput().size() << " characters, the box " << text.size());
    MONKEY_CHECK(c.keystrokes >= 0 && c.rightKeystrokes >= 0 && c.rightKeystrokes <= c.keystrokes,
                 "counters: keystrokes " << c.keystrokes << " right " << c.rightKeystrokes);
    // The clock may run only with a counted keystroke and an open text. A stopped clock may keep a
    // start time only while the box is disabled.
    MONKEY_CHECK(!m.clockRunning || c.keystrokes >= 1, "the clock runs with no keystroke counted");
    MONKEY_CHECK(m.clockRunning || !e.clockStart() || !m.inputBox.enabled,
                 "the clock is stopped during practice but started at " << e.clockStart().value_or(-1));
    MONKEY_CHECK(!m.clockRunning || m.inputBox.enabled, "the clock runs with no text open");

    // The hint switches are on or off by their type; how they go together is checked here.
    static_assert(std::is_same_v<decltype(HintModes::hintsShown), bool> && std::is_same_v<decltype(HintModes::picturesOnce), bool>
                  && std::is_same_v<decltype(HintModes::picturesAlways), bool> && std::is_same_v<decltype(HintModes::codesShown), bool>
                  && std::is_same_v<decltype(HintModes::codesAlways), bool>);
    // Continuous pictures and shown codes both need the hints on, and continuous codes need the
    // codes shown.
    MONKEY_CHECK(!h.picturesAlways || h.hintsShown, "F2 is on but the hints are off");
    MONKEY_CHECK(!h.codesShown || h.hintsShown, "codes shown while the hints are off");
    MONKEY_CHECK(!h.codesAlways || h.codesShown, "continuous codes on while the codes are not shown");
    MONKEY_CHECK(m.firstCharacterCode[0].visible == h.codesShown, "the code labels' visibility does not follow the codes shown");

    const bool practising = m.inputBox.enabled;
    // The box is enabled exactly when a text path is set.
    MONKEY_CHECK(practising == !e.textPath().isEmpty(), "input box " << (practising ? "enabled" : "disabled")
                                                                     << " with the text '" << str(e.textPath()) << "'");
    if (practising) {
        MONKEY_CHECK(e.textReader().isOpen(), "practising " << str(e.textPath()) << " with the text closed");
        MONKEY_CHECK(m.practiceLine.caption == e.line(), "the line shown '" << visible(m.practiceLine.caption)
                                                                            << "' is not the line '" << visible(e.line())
                                                                            << "'");
        if (e.remembersProgress()) {
            MONKEY_CHECK(e.progressFile().isOpen(), "progress kept without a progress file open");
            const qint64 n = files.entries(e.textPath());
            MONKEY_CHECK(n < 0 || (e.lineNumber() >= 1 && e.lineNumber() <= std::max<qint64>(n, 1)),
                         "line " << e.lineNumber() << " shown in a text of " << n << " lines");
        }
    } else {
        MONKEY_CHECK(text.isEmpty(), "text in a disabled input box");
    }

    // Cells: untyped ones white; a coloured one tells how the character typed there compared.
    const TypingRecord &typed = stage.typing;
    // Cells are numbered from 1, so cell k shows the box's code unit k - 1.
    for (int k = 1; k <= kCells; ++k) {
        const CellState fore = m.cell(k);
        if (k > text.size()) {
            MONKEY_CHECK(fore == CellState::Untyped, "untyped cell " << k << " is coloured " << int(fore));
            continue;
        }
        // Only a coloured cell is checked, against the record of what was compared there.
        if (fore == CellState::Untyped)
            continue;   // typed as part of a longer commit, or not compared yet
        MONKEY_CHECK(fore == CellState::Right || fore == CellState::Wrong, "cell " << k << " has state " << int(fore));
        MONKEY_CHECK(!typed.comparedAt[k].isNull(), "cell " << k << " is coloured though nothing was compared there");
        const bool right = typed.comparedRight[k];
        MONKEY_CHECK((fore == CellState::Right) == right,
                     "cell " << k << " is " << (right ? "red" : "marked right") << " for '" << visible(typed.comparedAt[k])
                             << "' against the line '" << visible(e.line()) << "'");
        // A cell changed in place after its comparison may now hold a different character; any
        // other cell must still hold the one compared.
        MONKEY_CHECK(typed.replaced[k] || text.at(k - 1) == typed.comparedAt[k],
                     "cell " << k << " holds '" << visible(text.mid(k - 1, 1)) << "' but '"
                             << visible(typed.comparedAt[k]) << "' was compared");
    }

    // The figures: well-formed after every tick.
    if (m.clockRunning) {
        const QString &time = m.elapsedTime.caption;
        // Hours are either a space followed by digits or a lone 0, for example " 1:05:09" or
        // "0:00:07". Minutes and seconds run from 00 to 59.
        static const QRegularExpression timeRe(QStringLiteral("^( \\d+|0):[0-5]\\d:[0-5]\\d$"));
        MONKEY_CHECK(timeRe.match(time).hasMatch(), "time caption '" << str(time) << "'");
        // The speed is digits only, and it may be empty.
        static const QRegularExpression speedRe(QStringLiteral("^\\d*$"));
        MONKEY_CHECK(speedRe.match(m.speed.caption).hasMatch(), "speed caption '" << str(m.speed.caption) << "'");
        // Accuracy is one or two digits or 100, optionally after a space, for example " 7%" or
        // "100%".
        static const QRegularExpression accuracyRe(QStringLiteral("^ ?(\\d{1,2}|100)%$"));
        MONKEY_CHECK(accuracyRe.match(m.accuracy.caption).hasMatch(), "accuracy caption '" << str(m.accuracy.caption) << "'");
    }
    // An empty string means every check passed.
    return {};
}

} // namespace orvane::test::monkey
