#include "engine/tutor/tutor.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <utility>

#include "engine/exercise/exercise_figures.h"
#include "engine/sources/practice_conversion.h"
#include "engine/text/line_writer.h"

namespace orvane {
namespace {

// The preview of a text that is not in the practice format: up to 73 of its characters.
QString conversionQuestion(const QString &field, qint64 fullLength)
{
    QString a, b, c;
    if (fullLength <= 30) {
        a = field.left(24);
    } else {
        a = field.left(22);
        b = field.mid(22, 27);
        c = field.mid(49, 24);
    }
    return QStringLiteral("\r你所打开的练习文件格式非 Orvane 软件专用格式。　　　\r\r\r内容预览：") + a
           + QStringLiteral("\r\r") + b + QStringLiteral("\r\r") + c + QStringLiteral("……\r\r\r\r要进行格式转换吗？");
}

constexpr qint64 kPreviewLength = 73;

} // namespace

Tutor::Tutor(const QString &programFolder, Platform platform, const QString &dataFolder)
    : folder_(programFolder),
      platform_(platform),
      wubi_(programFolder, platform.pictures),
      hints_(wubi_),
      sources_(programFolder, dataFolder),
      dataFolder_(dataFolder),
      record_(dataFolder.isEmpty() ? QString() : dataFolder + QStringLiteral("/history.db")),
      recorder_(record_, [this](QChar c) { return wubi_.hasCode(c); })
{
    // The rest waits for the window: the learner's record is opened once the window is on screen.
    wubi_.openDictionary();
}

void Tutor::windowShown()
{
    // Opening (on a first start, creating) the record is no part of the window's appearing; one that
    // cannot be used is told over the window.
    if (!dataFolder_.isEmpty() && !record_.isOpen() && record_.error().isEmpty())
        record_.open();
    reportRecordFailure();
}

void Tutor::windowClosed()
{
    endStretch();
    model_.clockRunning = false;
}

Tutor::~Tutor()
{
    endStretch();
}

void Tutor::playSound(const QString &name)
{
    platform_.sounds.play(folder_ + QStringLiteral("/声音/") + name);
}

void Tutor::message(const QString &text, MsgIcon icon)
{
    platform_.messages.show(text, icon, MsgButtons::Ok);
}

// ---------------------------------------------------------------------------------------------
// The learner's record

ExerciseFigures Tutor::figures()
{
    const Exercise::Counters &c = exercise_.counters();
    return ExerciseFigures{.keystrokes = c.keystrokes,
                           .rightKeystrokes = c.rightKeystrokes,
                           .elapsed = exercise_.clockStart() ? exercise_.elapsed(platform_.clock.secondsSinceMidnight()) : 0.0};
}

void Tutor::writeRecords()
{
    // Taken first: a message about the record opens a loop of its own, in which the window may call again.
    const std::vector<PendingCommit> commits = std::exchange(pendingCommits_, {});
    for (const PendingCommit &c : commits)
        recorder_.commit(c.text, c.line, c.lineNumber, c.before, c.after, c.figures, platform_.clock);
    if (!commits.empty())
        reportRecordFailure();
}

void Tutor::saveStretch()
{
    writeRecords();
    if (recorder_.stretchOpen()) {
        recorder_.saveStretch(figures(), platform_.clock.currentDateTime());
        reportRecordFailure();
    }
}

void Tutor::endStretch()
{
    saveStretch();
    recorder_.closeStretch();
}

// A record that cannot be used is reported once per run; practice goes on without it.
void Tutor::reportRecordFailure()
{
    if (recordFailureReported_ || record_.isOpen() || record_.error().isEmpty())
        return;
    recordFailureReported_ = true;
    message(QStringLiteral("\r错字本无法使用！\r\r") + record_.error()
                + QStringLiteral("\r\r可以照常练习，但这次的练习不会记入错字本。　　　"),
            MsgIcon::Exclamation);
}

QString Tutor::mistakePracticePath() const
{
    return dataFolder_.isEmpty() ? QString() : dataFolder_ + QStringLiteral("/练习错字.txt");
}

MistakeBook Tutor::mistakeBook()
{
    return MistakeBook(record_, wubi_, platform_.clock,
                       MistakeBook::Hooks{.saveStretch = [this] { saveStretch(); },
                                          .practise = [this] { return practiseMistakes(); }});
}

MistakePractice Tutor::practiseMistakes()
{
    writeRecords();
    if (!record_.isOpen())
        return {.notice = Notice{QStringLiteral("\r错字本无法使用！\r\r") + record_.error()}};
    const QStringList lines = mistakePracticeLines(record_.book(platform_.clock.currentDateTime()), kLineLength,
                                                   [this](QChar c) { return wubi_.hasCode(c); });
    if (lines.isEmpty())
        return {.notice = Notice{QStringLiteral("\r错字本里还没有字。\r\r练习中打错的字会自动收进错字本。　　　"), MsgIcon::Information}};
    const QString path = mistakePracticePath();
    // The text being practised may be this one: Windows replaces no file that is open, so it is closed
    // first, and opened again at its saved line should the new one not be written.
    const bool practisingIt = !exercise_.textPath().isEmpty() && sameFile(exercise_.textPath(), path);
    if (practisingIt)
        exercise_.close();
    LineWriter writer;
    bool written = writer.open(path);
    for (const QString &line : lines)
        written = written && writer.writeLine(line);
    if (!written || !writer.close()) {
        writer.discard();
        if (practisingIt)
            openLocalText(path);
        return {.notice = Notice{QStringLiteral("\r无法创建文件 ") + path + QStringLiteral(" 。　　　\r\r请检查文件夹是否存在、能否写入。")}};
    }
    // A new practice text: it starts at its first line.
    QFile::remove(sources_.progressPath(path));
    openLocalText(path);
    return {.opened = exercise_.textPath() == path};
}

// ---------------------------------------------------------------------------------------------
// Typing

void Tutor::setInputText(const QString &text)
{
    if (model_.inputBox.text == text)
        return;
    inputChanged(text);
}

void Tutor::inputChanged(const QString &text)
{
    model_.inputBox.text = text;
    if (chartChoice_ != ChartChoice::None)
        chooseChart(ChartChoice::None);
    applyHintStep(nextHintModes(hintModes_, HintEvent::InputChanged));

    // What the record needs from before the change: nothing is read for it without a record.
    const bool recording = record_.isOpen();
    const QString counted = recording ? exercise_.countedInput() : QString();
    const ExerciseFigures before = recording ? figures() : ExerciseFigures{};
    const Keystroke k = exercise_.count(text);
    if (!k.counted)
        return;
    if (k.startsClock) {
        model_.clockRunning = true;
        exercise_.startClock(platform_.clock.secondsSinceMidnight());
    }
    if (recording) {
        pendingCommits_.push_back(PendingCommit{exercise_.textPath(), exercise_.line(), exercise_.lineNumber(), counted,
                                                text, before});
        if (!recordsAfterFrames_)
            writeRecords();
    }
    for (int place = std::max<int>(k.firstPosition, 1); place <= std::min<int>(k.position, kCells); ++place)
        model_.cell(place) = exercise_.typedRightAt(place) ? CellState::Right : CellState::Wrong;
    if (!k.right)
        playSound(QStringLiteral("打错字.wav"));
    showHints();
    if (k.finishesLine)
        finishLine();
}

void Tutor::finishLine()
{
    saveStretch();
    tellProgress(exercise_.finishLine());
    showNextLine();
}

void Tutor::tellProgress(ProgressSave save)
{
    if (save == ProgressSave::Failed)
        message(QStringLiteral("\r练习进度无法保存！\r\r请检查“练习进度”文件夹能否写入。　　　"), MsgIcon::Exclamation);
}

void Tutor::clockTick()
{
    const float t = exercise_.elapsed(platform_.clock.secondsSinceMidnight());
    const Exercise::Counters &c = exercise_.counters();
    model_.elapsedTime.caption = elapsedCaption(t);
    model_.speed.caption = speedCaption(c.keystrokes, t);
    if (c.keystrokes > 0)
        model_.accuracy.caption = accuracyCaption(c.rightKeystrokes, c.keystrokes);
}

// Stops the clock and resets the counters and the three figures.
void Tutor::resetFigures()
{
    endStretch();
    model_.clockRunning = false;
    exercise_.resetFigures();
    model_.elapsedTime.caption = QStringLiteral("0:00:00");
    model_.speed.caption = QStringLiteral("0");
    model_.accuracy.caption = QStringLiteral("100%");
}

// ---------------------------------------------------------------------------------------------
// Keys, the pointer and the picture buttons

bool Tutor::keyPress(Key key, bool inputBoxHasFocus)
{
    if (windowKey(key))
        return true;
    return inputBoxHasFocus && model_.inputBox.enabled && inputBoxKey(key);
}

// Esc, F5 to F11 and the arrow keys act the same whether or not the input box has the focus,
// and once per press: they are consumed here.
bool Tutor::windowKey(Key key)
{
    switch (key) {
    case Key::Esc: model_.setChartsVisible(false); break;
    case Key::F5: model_.showOnlyChart(Region::Horizontal); break;
    case Key::F6: model_.showOnlyChart(Region::Vertical); break;
    case Key::F7: model_.showOnlyChart(Region::Falling); break;
    case Key::F8: model_.showOnlyChart(Region::Dot); break;
    case Key::F9: model_.showOnlyChart(Region::Turning); break;
    case Key::F10: chooseLocalText(); break;
    case Key::F11: openSharedText(); break;
    case Key::Insert: windowRequest_ = SecondaryWindow::MistakeBook; break;
    case Key::Left: chooseChart(nextChartChoice(chartChoice_, Arrow::Left)); break;
    case Key::Up: chooseChart(nextChartChoice(chartChoice_, Arrow::Up)); break;
    case Key::Right: chooseChart(nextChartChoice(chartChoice_, Arrow::Right)); break;
    case Key::Down: chooseChart(nextChartChoice(chartChoice_, Arrow::Down)); break;
    default: return false;
    }
    return true;
}

SecondaryWindow Tutor::takeWindowRequest()
{
    return std::exchange(windowRequest_, SecondaryWindow::None);
}

bool Tutor::inputBoxKey(Key key)
{
    switch (key) {
    case Key::F1: hintKey(HintEvent::F1); break;
    case Key::F2: hintKey(HintEvent::F2); break;
    case Key::F3: hintKey(HintEvent::F3); break;
    case Key::F4: hintKey(HintEvent::F4); break;
    case Key::F12: restartText(); break;
    case Key::PageDown: showNextLine(); break;   // the line is skipped; the progress stays where it was
    case Key::Enter:
        if (exercise_.position() >= exercise_.line().size()) {
            finishLine();
            return true;
        }
        break;
    case Key::Backspace: {
        // Runs before the box deletes the character, as the deletion of the last one.
        const std::int16_t whitened = exercise_.takeBack(model_.inputBox.text);
        for (int place = std::max(exercise_.position() + 1, 1); place <= std::min<int>(whitened, kCells); ++place)
            model_.cell(place) = CellState::Untyped;   // both halves of a pair
        if (exercise_.position() >= 0)
            showHints();
        break;
    }
    default:
        break;
    }
    return false;
}

void Tutor::hintKey(HintEvent event)
{
    const HintStep step = nextHintModes(hintModes_, event);
    applyHintStep(step);
    // F2 refreshes only while the typing position is within the line.
    if (step.refresh && (event != HintEvent::F2 || exercise_.position() <= kCells))
        showHints();
}

void Tutor::applyHintStep(const HintStep &step)
{
    hintModes_ = step.modes;
    model_.hintCover.visible = !hintModes_.hintsShown;
    model_.setCodeLabelsVisible(hintModes_.codesShown);
    if (step.hideMarkers)
        model_.setMarkersVisible(false);
    if (step.hideCharts)
        model_.setChartsVisible(false);
}

void Tutor::showHints()
{
    if (!hintModes_.hintsShown)
        return;
    const HintView view = hints_.next(exercise_.line(), exercise_.position(), hintModes_.codesShown);
    if (!view.notInDictionary.isEmpty())
        message(QStringLiteral("数据库中没有") + view.notInDictionary + QStringLiteral("字"), MsgIcon::None);
    if (view.dictionaryFailed && wubi_.takeUntoldFailure())
        message(wubi_.failureMessage(), MsgIcon::Exclamation);
    model_.showHints(view);
}

std::optional<HintView> Tutor::hintsAfterNext()
{
    const int ahead = exercise_.position() + 1;
    if (!hintModes_.hintsShown || !hintModes_.picturesAlways || ahead < 1 || ahead >= exercise_.line().size())
        return std::nullopt;
    Hints lookAhead = hints_;   // a copy: the hints shown keep their own state
    return lookAhead.next(exercise_.line(), ahead, hintModes_.codesShown);
}

void Tutor::chooseChart(ChartChoice choice)
{
    chartChoice_ = choice;
    if (choice == ChartChoice::None)
        model_.setChartsVisible(false);
    else
        model_.showOnlyChart(regionOf(choice));
}

void Tutor::mouseMove(Spot spot)
{
    MainWindowModel &m = model_;
    auto light = [&m](PictureModel *lit) {
        for (PictureModel *p : {&m.settingsButtonLit, &m.lookupButtonLit, &m.aboutButtonLit, &m.mistakeBookButtonLit})
            p->visible = p == lit;
    };
    switch (spot) {
    case Spot::Background:
        for (PictureModel *p : {&m.localTextButtonLit, &m.sharedTextButtonLit, &m.settingsButtonLit,
                                &m.lookupButtonLit, &m.aboutButtonLit, &m.mistakeBookButtonLit})
            p->visible = false;
        break;
    case Spot::LocalTextButton: m.localTextButtonLit.visible = true; break;
    case Spot::SharedTextButton: m.sharedTextButtonLit.visible = true; break;
    case Spot::SettingsButton: light(&m.settingsButtonLit); break;
    case Spot::LookupButton: light(&m.lookupButtonLit); break;
    case Spot::AboutButton: light(&m.aboutButtonLit); break;
    case Spot::MistakeBookButton: light(&m.mistakeBookButtonLit); break;
    default: break;
    }
}

SecondaryWindow Tutor::click(Spot spot)
{
    switch (spot) {
    case Spot::LocalTextButtonLit: chooseLocalText(); break;
    case Spot::SharedTextButtonLit: openSharedText(); break;
    case Spot::SettingsButtonLit: return SecondaryWindow::Settings;
    case Spot::LookupButtonLit: return SecondaryWindow::Lookup;
    case Spot::AboutButtonLit: return SecondaryWindow::About;
    case Spot::MistakeBookButtonLit: return SecondaryWindow::MistakeBook;
    case Spot::FirstChart: model_.chart(Region::Horizontal).visible = false; break;
    case Spot::HintCover:
        if (!exercise_.textPath().isEmpty())
            inputBoxKey(Key::F1);
        break;
    default: break;
    }
    return SecondaryWindow::None;
}

// ---------------------------------------------------------------------------------------------
// Texts: opening, reading line by line, converting, closing

void Tutor::showNextLine()
{
    setInputText(QString());
    ++model_.inputBox.focusRequests;
    writeRecords();   // the places of the line that ends
    recorder_.newLine();
    model_.clearCells();
    const NextLine next = exercise_.nextLine(kPreviewLength);
    if (!next.read) {
        textFailed();
        return;
    }
    if (next.fullLength > kLineLength
        && platform_.messages.show(conversionQuestion(next.preview, next.fullLength), MsgIcon::Exclamation,
                                   MsgButtons::OkCancel)
               == MsgResult::Ok
        && convertLongText())
        return;   // the converted copy is shown, or nothing when it cannot be read
    model_.practiceLine.caption = exercise_.line();
    showHints();
}

void Tutor::restartText()
{
    endStretch();
    ProgressSave progress;
    const bool reopened = exercise_.restart(&progress);
    tellProgress(progress);
    if (!reopened) {
        textFailed();
        return;
    }
    showNextLine();
}

// Before a text is opened, whichever: the figures start again and the box is emptied.
void Tutor::startOpening()
{
    playSound(QStringLiteral("通知.wav"));
    resetFigures();
    setInputText(QString());
    exercise_.clearInput();
    model_.clearCells();
}

FileDialogSettings Tutor::practiceTextDialog() const
{
    return FileDialogSettings{.initDir = sources_.practiceFolder(), .defaultExt = QStringLiteral("*.txt"),
                              .filter = QStringLiteral("五笔练习文本文件(*.txt)|*.txt")};
}

void Tutor::chooseLocalText()
{
    startOpening();
    const QString chosen = platform_.dialogs.showOpen(practiceTextDialog());
    // Cancelled: the text being practised opens again at its saved line.
    const QString path = chosen.isEmpty() ? exercise_.textPath() : chosen;
    if (!path.isEmpty())
        openChosenText(path);
}

void Tutor::openLocalText(const QString &path)
{
    startOpening();
    openChosenText(path);
}

void Tutor::openChosenText(const QString &path)
{
    if (!isPracticeTextName(path)) {
        message(QStringLiteral("\r禁止打开文件！\r\r") + path + QStringLiteral(" 不是文本文件（*.TXT）。\r\r")
                    + QStringLiteral("不知道你是怎么搞的。在为本软件捉虫吗？　　　"),
                MsgIcon::Exclamation);
        return;
    }
    model_.textName.caption = fileNameCaption(path);
    playSound(QStringLiteral("打开文件.wav"));
    const QString progress = sources_.readyProgressPath(path);
    const TextOpening opening = exercise_.openLocal(path, progress);
    if (opening.progressFailed)
        message(QStringLiteral("\r无法读写练习进度文件 ") + progress
                    + QStringLiteral(" 。　　　\r\r可以照常练习，但这次的进度不会被保存。"),
                MsgIcon::Exclamation);
    if (!opening.opened) {
        textFailed();
        return;
    }
    enablePractice();
    showNextLine();
}

void Tutor::openSharedText()
{
    playSound(QStringLiteral("通知.wav"));
    resetFigures();
    exercise_.clearInput();

    const SharedTextChoice shared = sources_.sharedText();
    switch (shared.status) {
    case SharedTextChoice::Status::ConfigMissing:
        message(QStringLiteral("\r") + sources_.configPath()
                    + QStringLiteral(" 文件失踪。\r\r请注意检查发生问题的原因，阅读帮助文件。　　　"),
                MsgIcon::Exclamation);
        closePractice();
        return;
    case SharedTextChoice::Status::ConfigMalformed:
        message(QStringLiteral("\r配置文件内容错误！\r\r请用记事本编辑 ") + sources_.configPath()
                    + QStringLiteral("\r\r确保文件中第二行内容以 “Path= ”　开头。"),
                MsgIcon::Exclamation);
        closePractice();
        return;
    case SharedTextChoice::Status::Chosen:
        break;
    }
    if (!exercise_.openShared(shared.path).opened) {
        textFailed();
        return;
    }
    model_.textName.caption = shared.path;
    enablePractice();
    showNextLine();
}

void Tutor::enablePractice()
{
    model_.practiceLine.enabled = true;
    model_.inputBox.enabled = true;
    model_.practiceLine.visible = true;
    model_.inputBox.visible = true;
}

// Writes the converted copy and opens it at its first line. False when the learner goes on with the
// text as it is (no name chosen for the copy, or the copy cannot be created).
bool Tutor::convertLongText()
{
    const QString source = exercise_.textPath();
    QString target = sources_.convertedCopyPath(source);
    while (sameFile(source, target)) {
        message(QStringLiteral("\r文件已经打开，请用新的文件名保存。"), MsgIcon::Critical);
        target = platform_.dialogs.showSave(practiceTextDialog());
        if (target.isEmpty())
            return false;   // no name chosen: the text is practised as it is
        target = withPracticeExtension(target);
    }
    QDir().mkpath(QFileInfo(target).absolutePath());
    const ConversionOutcome outcome = convertToPracticeFile(source, target);
    switch (outcome) {
    case ConversionOutcome::CannotCreate:
        message(QStringLiteral("\r无法创建文件 ") + target + QStringLiteral(" 。　　　\r\r请检查文件夹是否存在、能否写入。"),
                MsgIcon::Exclamation);
        return false;
    case ConversionOutcome::CannotOpen:
        textFailed();
        return true;
    case ConversionOutcome::ReadFailed:
    case ConversionOutcome::WriteFailed: {
        // Nothing half-written is left behind.
        const bool readFailed = outcome == ConversionOutcome::ReadFailed;
        message(QStringLiteral("\r文件转换失败！\r\r无法完整%1 %2 。　　　")
                    .arg(readFailed ? QStringLiteral("读取") : QStringLiteral("写入"), readFailed ? source : target),
                MsgIcon::Exclamation);
        openLocalText(source);
        return true;
    }
    default:
        break;
    }
    message(QStringLiteral("\r文件转换完毕!\r\r新文件保存为 ") + target
                + QStringLiteral(" 。　　　\r\r\r单击“确定”后进入练习。"),
            MsgIcon::Exclamation);
    tellProgress(exercise_.startFromFirstLine());   // the progress of the text converted from: the copy starts afresh
    openLocalText(target);
    return true;
}

// A practice text that cannot be opened or read: say so, then leave no text open.
void Tutor::textFailed()
{
    const QString &path = exercise_.textPath();
    if (!exercise_.isSharedText())
        message(QStringLiteral("\r打开文件失败！\r\r请检查 ") + path + QStringLiteral(" 文件是否存在、能否读取。　　　"),
                MsgIcon::Exclamation);
    else
        message(QStringLiteral("\r打开文件失败！\r\r请检查 ") + path + QStringLiteral(" 文件是否存在。　　　\r\r")
                    + QStringLiteral("请确保你这台机器能无需密码正常访问局域网中的这个文件。"),
                MsgIcon::Exclamation);
    closePractice();
}

void Tutor::closePractice()
{
    endStretch();
    model_.clockRunning = false;   // the figures stay as they stood
    exercise_.close();
    model_.textName.caption = QStringLiteral("练习文件类型: *.txt");
    model_.practiceLine.enabled = false;
    model_.inputBox.enabled = false;
    model_.practiceLine.visible = false;
    model_.inputBox.visible = false;
    model_.setCodeLabelsVisible(false);
    setInputText(QString());
    model_.clearCells();
    applyHintStep(nextHintModes(hintModes_, HintEvent::PracticeClosed));
}

} // namespace orvane
