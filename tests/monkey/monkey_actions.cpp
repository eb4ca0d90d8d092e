/*
 * Runs the random learner, teacher and machine against a tutor in a temporary folder. Stage owns
 * the random generator, the message box that answers questions at random from it, the dialogs
 * whose answers it picks, the fixture texts and the emulated input box, which records for each
 * cell the character last compared and whether it was right. Restarting builds a new tutor on the
 * same folder with the same fakes, with or without the dictionary. act advances the clock, draws a
 * roll of kRolls and runs the first row of kActions whose cumulative share passes the roll and
 * that is possible now, returning the row with its description.
 */
#include "tests/monkey/monkey_actions.h"

#include "tests/common/exercise_probe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <algorithm>
#include <filesystem>
#include <string_view>

#include "tests/common/dictionary_fixture.h"
#include "tests/monkey/file_watcher.h"

namespace orvane::test::monkey {

namespace fs = std::filesystem;

// Twenty-four characters, each a single code unit.
const QString kLine24 = QStringLiteral("床前明月光，疑是地上霜。举头望明月，低头思故乡。");
// One character outside the basic plane, held as two QChars, a high and a low surrogate.
const QString kPair = QStringLiteral("\U00020000");

MsgResult RandomMessages::show(const QString &text, MsgIcon, MsgButtons buttons)
{
    shown.push_back(text);
    // OK/Cancel questions are answered by a coin flip from the stage's generator, so one seed
    // gives the same answers each run; every other question is answered OK.
    if (buttons == MsgButtons::OkCancel)
        return std::bernoulli_distribution(0.5)(rng_) ? MsgResult::Ok : MsgResult::Cancel;
    return MsgResult::Ok;
}

namespace {

QByteArray gb(const QStringList &lines) { return QStringEncoder("GB18030").encode(crlf(lines)); }

bool sameText(const QString &a, const QString &b)
{
    // Two empty paths never count as the same text, so a tutor without a text matches no fixture.
    return !a.isEmpty() && !b.isEmpty() && QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The stage

Stage::InMemoryFolders::InMemoryFolders()
{
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    // Without a writable /dev/shm, TMPDIR is left alone and putBack does nothing.
    if (!shm.isDir() || !shm.isWritable())
        return;
    // Whether TMPDIR was set at all is kept apart from its value, so that putBack can unset it
    // rather than set it empty.
    hadOne_ = qEnvironmentVariableIsSet("TMPDIR");
    previous_ = qgetenv("TMPDIR");
    qputenv("TMPDIR", "/dev/shm");
    changed_ = true;
}

void Stage::InMemoryFolders::putBack()
{
    // changed_ makes putBack run once: a second call, or a call after the constructor left TMPDIR
    // alone, changes nothing.
    if (!changed_)
        return;
    if (hadOne_)
        qputenv("TMPDIR", previous_);
    else
        qunsetenv("TMPDIR");
    changed_ = false;
}

Stage::Stage(std::uint32_t seed) : rng_(seed), messages_(rng_)
{
    // All members are built by the time the body runs, so TMPDIR goes back to its old value for
    // everything made after this point.
    inMemory_.putBack();
    for (const char *d : {"elsewhere", "share", "stash", "cwd"})
        QDir(outsideFolder()).mkpath(QString::fromUtf8(d));
    QDir(programFolder()).mkpath(QStringLiteral("拆字图"));
    // Relative paths would land in the working folder: make it one that is watched.
    previousCwd_ = QDir::currentPath();
    // The previous working folder is restored in the destructor, after the tutor is gone.
    QDir::setCurrent(outsideFolder() + QStringLiteral("/cwd"));
    writeFixtures();
    // The dialogs call back into the stage, so the answers come from the same generator as every
    // other choice.
    dialogs_.open = [this] { return openAnswer(); };
    dialogs_.save = [this] { return saveAnswer(); };
    restart(true);
}

Stage::~Stage()
{
    // The tutor goes first, while the working folder is still the watched one it may have been
    // using.
    tutor_.reset();
    QDir::setCurrent(previousCwd_);
}

void Stage::restart(bool withDictionary)
{
    // The old tutor is destroyed before the dictionary is moved, so it never sees its file vanish
    // while it runs.
    tutor_.reset();
    const QString db = folder_.path(QStringLiteral("CiKu.db")), away = outsideFolder() + QStringLiteral("/stash/CiKu.db");
    // The dictionary is moved, not removed: restart(false) renames CiKu.db into stash, and a later
    // restart(true) renames it back; a move already done is not repeated.
    if (withDictionary && !QFile::exists(db))
        QFile::rename(away, db);
    else if (!withDictionary && QFile::exists(db))
        QFile::rename(db, away);
    // The learner answers the questions and dialogs at random as they come up, which the fixture's
    // queued answers cannot do: the tutor starts here on the fixture's folder with those two swapped in.
    tutor_ = std::make_unique<Tutor>(programFolder(),
                                     Platform{messages_, dialogs_, folder_.sounds, folder_.clock, folder_.pictures},
                                     folder_.dataFolder);
    // Each start also shows the window, as the program would on launch.
    tutor_->windowShown();
    ++starts_;
    // The new tutor starts with an empty box, so no cell holds a compared character.
    typing.comparedAt.fill(QChar());
    typing.comparedRight.fill(false);
    typing.replaced.fill(false);
}

void Stage::beginStep()
{
    // Records from the previous step are cleared, so shown and the played and loaded lists
    // describe this step only.
    messages_.shown.clear();
    folder_.sounds.played.clear();
    folder_.pictures.loaded.clear();
    typing.grew = false;
}

bool Stage::shown(const QString &part) const
{
    return std::any_of(messages_.shown.begin(), messages_.shown.end(), [&](const QString &m) { return m.contains(part); });
}

bool Stage::isOpenProgress(const QString &file) const
{
    const Exercise &e = tutor_->exercise();
    // Only a text that keeps progress has an open progress file; the comparison is by lowered file
    // name, as progressKey gives it.
    return !e.textPath().isEmpty() && e.remembersProgress()
           && progressKey(e.textPath()) == file.section(QLatin1Char('/'), -1).toLower();
}

QChar Stage::randomChar()
{
    static const QString pool = QStringLiteral("一二三中国人我们床前明月光，。疑是地上霜aA1 ");
    // The pool mixes characters of the fixture lines with punctuation, letters, a digit and a
    // space, so a random character is now and then the right one.
    return pool.at(pick(pool.size()));
}

void Stage::advanceClock(float seconds)
{
    FakeClock &clock = folder_.clock;
    clock.now += seconds;
    // The clock stays within one day: 86399.5 advanced by 1 becomes 0.5.
    while (clock.now >= 86400.0f)
        clock.now -= 86400.0f;
}

void Stage::replaceFile(const QString &path, const QByteArray &bytes)
{
    // The bytes go to a side file which is then renamed over the target, so a reader sees the old
    // file or the new one, never a half-written one.
    const QString tmp = path + QStringLiteral(".writing");
    {
        QFile f(tmp);
        // When the side file cannot be made, the target is left as it was.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return;
        f.write(bytes);
    }
    std::error_code ec;
    // The rename's error is ignored: a failed replacement leaves the old file in place.
    fs::rename(QFile::encodeName(tmp).toStdString(), QFile::encodeName(path).toStdString(), ec);
}

void Stage::writeFixtures()
{
    QString line80;
    // Eighty consecutive code points from 一, longer than any practice line.
    for (int i = 0; i < 80; ++i)
        line80 += QChar(u'一' + i);
    QString wide;   // 23 characters, a pair and more: the pair is cut at 24, in the line and in a conversion
    for (int i = 0; i < 23; ++i)
        wide += QChar(u'丁' + i);
    wide += kPair + kLine24;
    // Written below with a FF FE mark followed by the raw code units of the string.
    const QString utf16 = crlf({QStringLiteral("中国人"), QStringLiteral("人中")});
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
         QByteArray("\xFF\xFE", 2) + QByteArray(reinterpret_cast<const char *>(utf16.utf16()), 2 * utf16.size())},
        {outsideFolder() + QStringLiteral("/share/shared.txt"), gb({QStringLiteral("共享的课文"), kLine24, QStringLiteral("中国")})},
        {helpText(), gb({QStringLiteral("说明"), QStringLiteral("第二行")})},   // last: the help text comes back from here
    };
    // Each fixture is replaced whole, so a running tutor never reads it half written.
    for (const auto &[path, bytes] : fixtures_)
        replaceFile(path, bytes);

    writeTable(folder_.path(QStringLiteral("CiKu.db")), {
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
        replaceFile(folder_.path(QStringLiteral("拆字图/") + QString::fromUtf8(c) + QStringLiteral(".gif")), "GIF89a");
    writeIni(0);
}

void Stage::writeIni(int choice)
{
    const QString header = QStringLiteral("Orvane　远程练习内容配置");
    const QString share = outsideFolder() + QStringLiteral("/share");
    QString pathLine;
    switch (choice) {
    case 0: pathLine = QStringLiteral("Path=") + share + QStringLiteral("/shared.txt"); break;
    case 1: pathLine = QStringLiteral("Path="); break;                                      // the help text
    case 2: pathLine = QStringLiteral("Path=") + share + QStringLiteral("/gone.txt"); break;
    case 3: pathLine = QStringLiteral("Path=") + share; break;                              // a folder
    case 4: pathLine = QStringLiteral("Path=/proc/self/mem"); break;                         // reads fail
    case 5: pathLine = QStringLiteral("Path=") + share + QStringLiteral("/loop.txt"); break;
    case 6: pathLine = QStringLiteral("Path = ") + share + QStringLiteral("/shared.txt"); break;   // content error
    case 7: QFile::remove(ini()); return;                                                    // missing
    default: pathLine = QStringLiteral("只有一行"); break;
    }
    if (choice == 5) {
        std::error_code ec;
        const std::string loop = QFile::encodeName(share + QStringLiteral("/loop.txt")).toStdString();
        // The link is made only once; a second time it is already there.
        if (!fs::is_symlink(fs::symlink_status(loop, ec)))
            fs::create_symlink(loop, loop, ec);   // a link to itself: never answers with a file
    }
    // Choice 8 writes a file of one line with no header; every other choice writes the header, the
    // path line and an empty last line.
    const QStringList lines = choice == 8 ? QStringList{pathLine} : QStringList{header, pathLine, QString()};
    // An unchanged set-up is not rewritten, so it raises no events and the step touches no path.
    if (readBytes(ini()) != gb(lines))
        replaceFile(ini(), gb(lines));
}

QString Stage::openAnswer()
{
    static const char *names[] = {"short.txt", "empty.txt", "exact24.txt", "long.txt", "notes.doc", "gone.txt",
                                  "copy1.txt", "story.txt"};
    // Three rolls in fourteen cancel, eight name a text in the course folder (gone.txt is not
    // among the fixtures), and three name a text elsewhere.
    const int r = pick(14);
    if (r < 3)
        return QString();   // cancelled
    if (r < 11)
        return practice(QString::fromUtf8(names[r - 3]));
    static const char *others[] = {"story.txt", "ShOrt.TxT", "pairs.txt"};
    return elsewhere(QString::fromUtf8(others[r - 11]));
}

QString Stage::saveAnswer()
{
    switch (pick(6)) {
    case 0: return QString();
    // The current text's own name, in the course folder.
    case 1: return practice(tutor_->exercise().textPath().section(QLatin1Char('/'), -1));   // the name refused before
    case 2: return practice(QStringLiteral("copy1.txt"));
    case 3: return practice(QStringLiteral("copy2.txt"));
    case 4: return practice(QStringLiteral("long.txt"));
    default: return pick(4) == 0 ? practice(QStringLiteral("copy.doc")) : practice(QStringLiteral("copy1.txt"));
    }
}

// ---------- the learner's input box ----------

void Stage::commit(const QString &text)
{
    const QString old = boxText();
    // A full box takes no more; otherwise the text is appended and cut back to kCells, and the
    // tutor hears of it only when the box really changed.
    if (old.size() >= kCells)
        return;
    const QString grown = (old + text).left(kCells);
    if (grown != old)
        change(grown);
}

void Stage::change(const QString &text)
{
    const QString old = boxText();
    const Exercise &e = tutor_->exercise();
    // A cell whose character differs from before is marked replaced; positions are counted from 1,
    // so cell k holds text.at(k - 1).
    for (int k = 1; k <= std::min<int>(text.size(), old.size()); ++k)
        if (text.at(k - 1) != old.at(k - 1))
            typing.replaced[k] = true;
    // The box grew when it holds more than the input the exercise has counted so far.
    typing.grew = text.size() > e.countedInput().size();
    typing.newCharacters = typing.newRight = 0;
    // Every new character is compared whole with the line: a surrogate pair as one.
    for (int i = int(e.countedInput().size()); i < text.size();) {
        int length = 1;
        // When the counted input ended between the two halves of a pair, the start moves back one,
        // so the pair is compared whole again.
        if (i > 0 && text.at(i).isLowSurrogate() && text.at(i - 1).isHighSurrogate())
            --i, length = 2;   // the second half of a pair counted before: the pair is compared again
        else if (i + 1 < text.size() && text.at(i).isHighSurrogate() && text.at(i + 1).isLowSurrogate())
            length = 2;
        // A character beyond the end of the line is never right.
        const bool right = i + length <= e.line().size() && e.line().mid(i, length) == text.mid(i, length);
        ++typing.newCharacters;
        typing.newRight += right ? 1 : 0;
        for (int k = i; k < i + length; ++k) {
            // Cells past kCells are not recorded.
            if (k + 1 <= kCells) {
                typing.comparedAt[k + 1] = text.at(k);
                typing.comparedRight[k + 1] = right;
                typing.replaced[k + 1] = false;
            }
        }
        i += length;
    }
    tutor_->inputChanged(text);
}

void Stage::backspace()
{
    // When the tutor takes the key itself, the box is left as it is.
    if (tutor_->keyPress(Key::Backspace, true))
        return;
    QString t = boxText();
    if (t.isEmpty())
        return;
    // The line edit deletes a whole character: both halves of a pair.
    const bool pair = t.size() >= 2 && t.back().isLowSurrogate() && t.at(t.size() - 2).isHighSurrogate();
    // A lone half at the end is removed by itself.
    t.chop(pair ? 2 : 1);
    change(t);
}

QString Stage::nextCharacters(int from, int count) const
{
    const QString &line = tutor_->exercise().line();
    int to = from;
    for (int i = 0; i < count && to < line.size(); ++i)
        to += (line.at(to).isHighSurrogate() && to + 1 < line.size() && line.at(to + 1).isLowSurrogate()) ? 2 : 1;
    return line.mid(from, to - from);
}

// ---------------------------------------------------------------------------------------------
// The actions

namespace {

// Compares code units, so a line ending in a pair is typed once both halves are in the box.
bool lineNotTyped(const Stage &s) { return s.boxText().size() < s.tutor().exercise().line().size(); }
bool boxNotEmpty(const Stage &s) { return !s.boxText().isEmpty(); }

std::string keyName(Key key)
{
    // F1 gives "F1" and F12 "F12"; any other key is named by its number.
    if (key >= Key::F1 && key <= Key::F12)
        return "F" + std::to_string(int(key) - int(Key::F1) + 1);
    return "key " + std::to_string(int(key));
}

// The key `n` places after `first` (F1 .. F12 and the arrows are each in a row).
Key nthKey(Key first, int n) { return Key(int(first) + n); }

std::string pressKey(Stage &s, Key key)
{
    s.press(key);
    return keyName(key);
}

// ---------- the learner typing ----------

std::string typeNext(Stage &s)
{
    // Mostly one character of the line; with chance 0.2, one plus pick(3) whole characters at
    // once.
    const QString next = s.nextCharacters(s.boxText().size(), 1 + (s.chance(0.2) ? s.pick(3) : 0));
    s.commit(next);
    return "type " + visible(next);
}

std::string typeWrong(Stage &s)
{
    // One random character, or with chance 0.2 two, typed wherever the box ends.
    QString wrong(s.randomChar());
    if (s.chance(0.2))
        wrong += s.randomChar();
    s.commit(wrong);
    return "wrong " + visible(wrong);
}

std::string typePair(Stage &s)
{
    s.commit(s.chance(0.5) ? kPair : QStringLiteral("中") + kPair);
    return "pair";
}

std::string retypeSame(Stage &s)
{
    // The box text handed over unchanged, so the tutor receives a change that changes nothing.
    s.change(s.boxText());
    return "same-text";
}

std::string replaceOne(Stage &s)
{
    QString t = s.boxText();
    // One code unit is replaced, which can be one half of a pair; the row runs only when the box
    // is not empty.
    t[s.pick(t.size())] = s.randomChar();
    s.change(t);
    return "replace " + visible(t);
}

std::string typeAtEnd(Stage &s)
{
    const int n = s.boxText().size();
    // Once the box holds as many code units as the line, a random character is typed beyond its
    // end.
    const QString next = n < s.tutor().exercise().line().size() ? s.nextCharacters(n, 1) : QString(s.randomChar());
    s.commit(next);
    return "type-at-end " + visible(next);
}

std::string backspace(Stage &s)
{
    s.backspace();
    return "backspace";
}

// ---------- the learner's keys, clicks and pauses ----------

std::string tick(Stage &s)
{
    s.advanceClock(s.between(0.9f, 1.1f));
    // The tick reaches the tutor only while its clock runs; the fake clock moves either way.
    if (s.tutor().model().clockRunning)
        s.tutor().clockTick();
    return "tick";
}

std::string clockJump(Stage &s)
{
    // Across midnight, or a long pause.
    if (s.chance(0.5)) {
        s.setClock(86400.0f - s.between(0.0f, 3.0f));
        // The random part may be 0, which puts the clock at 86400; advancing by nothing wraps it
        // to 0.
        s.advanceClock(0.0f);   // 86400 itself is the next midnight
    } else {
        s.advanceClock(s.between(60.0f, 5000.0f));
    }
    return "clock-jump";
}

std::string click(Stage &s)
{
    static const Spot spots[] = {Spot::LocalTextButtonLit, Spot::SharedTextButtonLit, Spot::HintCover, Spot::FirstChart,
                                 Spot::SettingsButtonLit};
    const Spot spot = spots[s.pick(5)];
    // The pointer moves first, onto a button or the background, so the click comes with a hover
    // state that may not match the spot clicked.
    s.tutor().mouseMove(s.chance(0.5) ? Spot::LocalTextButton : Spot::Background);
    s.tutor().click(spot);
    return "click " + std::to_string(static_cast<int>(spot));
}

// ---------- the teacher, the machine and restarts ----------

std::string changeIni(Stage &s)
{
    // Half the time the working set-up, choice 0; otherwise any of the nine, including 0.
    const int choice = s.chance(0.5) ? 0 : s.pick(9);   // mostly a working set-up
    s.writeIni(choice);
    return "ini " + std::to_string(choice);
}

std::string writeProgress(Stage &s)
{
    // A text practised before: its progress file holds some line.
    static const char *bases[] = {"short", "exact24", "long", "story", "pairs", "copy1", "empty"};
    // Values below 1 and far above any text's length, so a progress file holding a line the text
    // does not have is read as well.
    static const qint32 values[] = {0, 1, 2, 3, 5, 50, -3, 2147483647};
    const QString file = s.progressFolder() + QLatin1Char('/') + QString::fromUtf8(bases[s.pick(7)]) + QStringLiteral(".SAV");
    // The full-disk link and the progress file the tutor holds open are left alone.
    if (QFileInfo(file).isSymLink() || s.isOpenProgress(file))
        return "progress-skip";
    const qint32 v = values[s.pick(8)];
    Stage::replaceFile(file, le32(v));
    return "progress " + str(file.section(QLatin1Char('/'), -1)) + " " + std::to_string(v);
}

std::string restoreFixtures(Stage &s)
{
    // The course folder copied in again; the text being read keeps its own copy.
    for (const auto &[path, bytes] : s.fixtures())
        if (!sameText(path, s.tutor().exercise().textPath()) && readBytes(path) != bytes)
            Stage::replaceFile(path, bytes);
    return "restore-fixtures";
}

std::string toggleHelpText(Stage &s)
{
    if (QFile::exists(s.helpText())) {
        QFile::remove(s.helpText());
        return "help-text-gone";
    }
    // The help text's bytes come from the last fixture.
    Stage::replaceFile(s.helpText(), s.fixtures().back().second);
    return "help-text-back";
}

std::string toggleFullDisk(Stage &s)
{
    const QString file = s.progressFolder() + QLatin1Char('/') + s.fullDiskText() + QStringLiteral(".SAV");
    const std::string p = QFile::encodeName(file).toStdString();
    std::error_code ec;
    // The progress file the tutor holds open is never swapped.
    if (s.isOpenProgress(file))
        return "disk-skip";
    // Toggles: an existing link is removed, anything else there is replaced by a link to
    // /dev/full, so writes to that progress file fail.
    if (fs::is_symlink(fs::symlink_status(p, ec))) {
        fs::remove(p, ec);
        return "disk-free";
    }
    fs::remove(p, ec);
    fs::create_symlink("/dev/full", p, ec);
    return "disk-full";
}

std::string countersNearCap(Stage &s)
{
    const Exercise::Counters &c = s.tutor().exercise().counters();
    // The counters are raised to 32760 minus pick(5); the right keystrokes to that less pick(100),
    // and counts already higher are kept.
    const auto base = static_cast<std::int16_t>(32760 - s.pick(5));
    ExerciseProbe::setCounters(s.tutor().exercise(), std::max(c.keystrokes, base),
                               std::max(c.rightKeystrokes, static_cast<std::int16_t>(base - s.pick(100))));
    return "counters-near-cap";
}

std::string restart(Stage &s)
{
    const bool withDictionary = s.chance(0.7);
    s.restart(withDictionary);
    return withDictionary ? "restart" : "restart-no-dictionary";
}

// The shares of kActions are checked below to add up to this.
constexpr int kRolls = 1000;

// Rolls fall to the first row whose share they reach and that is possible now: the typing rows
// while the box takes typing, the rest always.
constexpr Action kActions[] = {
    // The learner typing: mostly the next characters of the line, now and then a wrong one.
    {.name = "type", .share = 300, .typing = true, .possible = lineNotTyped, .run = typeNext},
    {.name = "wrong", .share = 60, .typing = true, .run = typeWrong},
    {.name = "pair", .share = 20, .typing = true, .run = typePair},
    {.name = "same-text", .share = 15, .typing = true, .run = retypeSame},
    {.name = "replace", .share = 10, .typing = true, .possible = boxNotEmpty, .run = replaceOne},
    {.name = "type-at-end", .share = 15, .typing = true, .run = typeAtEnd},
    {.name = "backspace", .share = 100, .typing = true, .run = backspace},
    // The learner's keys, clicks and pauses.
    {.name = "enter", .share = 70, .run = [](Stage &s) { s.press(Key::Enter); return std::string("enter"); }},
    {.name = "pagedown", .share = 15, .run = [](Stage &s) { s.press(Key::PageDown); return std::string("pagedown"); }},
    {.name = "hint-key", .share = 60, .run = [](Stage &s) { return pressKey(s, nthKey(Key::F1, s.pick(4))); }},
    {.name = "chart-key", .share = 10, .run = [](Stage &s) { return pressKey(s, nthKey(Key::F5, s.pick(5))); }},
    {.name = "esc", .share = 7, .run = [](Stage &s) { s.press(Key::Esc); return std::string("esc"); }},
    {.name = "arrow", .share = 13, .run = [](Stage &s) { return "arrow " + pressKey(s, nthKey(Key::Left, s.pick(4))); }},
    {.name = "text-from-start-key", .share = 4, .run = [](Stage &s) { return pressKey(s, Key::F12); }},
    {.name = "tick", .share = 181, .run = tick},
    {.name = "clock-jump", .share = 4, .run = clockJump},
    {.name = "local-text-key", .share = 8, .run = [](Stage &s) { return pressKey(s, Key::F10); }},
    {.name = "shared-text-key", .share = 5, .run = [](Stage &s) { return pressKey(s, Key::F11); }},
    {.name = "click", .share = 5, .run = click},
    // The teacher, the machine and restarts of the program.
    {.name = "ini", .share = 10, .by = By::Outside, .run = changeIni},
    {.name = "progress", .share = 10, .by = By::Outside, .run = writeProgress},
    {.name = "restore-fixtures", .share = 8, .by = By::Outside, .run = restoreFixtures},
    {.name = "help-text", .share = 5, .by = By::Outside, .run = toggleHelpText},
    {.name = "full-disk", .share = 4, .by = By::Outside, .run = toggleFullDisk},
    // Long practice: the counters near their cap of 32,767.
    {.name = "counters-near-cap", .share = 3, .by = By::Setter, .run = countersNearCap},
    {.name = "restart", .share = 3, .by = By::Outside, .run = restart},
    {.name = "idle", .share = 55, .by = By::Outside, .run = [](Stage &) { return std::string("idle"); }},
};

// A disabled box takes no typing and has no focus: only the window's own keys and clicks reach it,
// and a learner without a text soon opens one.
constexpr Action kOpenWithoutText = {.name = "open-without-text", .share = 0, .run = [](Stage &s) {
    // The key is sent with false, unlike the keys the stage presses.
    s.tutor().keyPress(Key::F10, false);
    return std::string("F10");
}};

constexpr int sharesOf(bool typing)
{
    int n = 0;
    for (const Action &a : kActions)
        if (a.typing == typing)
            n += a.share;
    return n;
}
constexpr bool typingRowsFirst()
{
    bool others = false;
    for (const Action &a : kActions) {
        if (a.typing && others)
            return false;
        others = others || !a.typing;
    }
    return true;
}
constexpr bool namesUnique()
{
    for (const Action &a : kActions)
        for (const Action &b : kActions)
            if (&a != &b && std::string_view(a.name) == std::string_view(b.name))
                return false;
    return true;
}
static_assert(namesUnique(), "each row of the action table has its own name");
// 520 for the typing rows and 480 for the rest.
static_assert(sharesOf(true) + sharesOf(false) == kRolls, "the shares of the action table add up to the rolls");
static_assert(typingRowsFirst(), "the typing rows come first: a roll without a box to type in skips them");

} // namespace

Done act(Stage &stage)
{
    // Every step lets up to 0.8 s of the fake clock pass before its action.
    stage.advanceClock(stage.between(0.0f, 0.8f));
    const bool typing = stage.boxEnabled();
    // Without a box to type in, one step in ten opens a text with F10.
    if (!typing && stage.chance(0.1))
        return {&kOpenWithoutText, kOpenWithoutText.run(stage)};
    // The typing rows come first: without a box to type in, the roll is one of the others.
    const int typingShare = sharesOf(true);
    // With a box, the roll is anywhere in 0..999; without one it starts at 520, past every typing
    // row: a roll of 600 passes enter, whose reach is 590, and runs pagedown, whose reach is 605.
    const int roll = typing ? stage.pick(kRolls) : typingShare + stage.pick(kRolls - typingShare);
    int reach = 0;
    for (const Action &a : kActions) {
        reach += a.share;
        if (roll >= reach || (a.possible && !a.possible(stage)))
            continue;
        // Focus is set only by rows other than typing; a typing row leaves it as it was.
        if (!a.typing)
            stage.boxHasFocus = typing && !stage.chance(0.05);   // now and then the pointer took it away
        return {&a, a.run(stage)};
    }
    return {&kActions[std::size(kActions) - 1], "idle"};   // not reached: the last row takes every roll left
}

} // namespace orvane::test::monkey
