/*
 * Holds the weak characters of the learner's record as rows and acts on them for the 错字本 window.
 * Each change goes through the record and is followed by reload. reload saves the current stretch
 * through a hook, reads the book again and drops every cached detail. A row's details are looked
 * up in the Wubi data only when first asked for. Characters taken out are kept on a stack, so
 * undoTakeOut puts them back last first.
 */
#include "engine/tutor/mistake_book.h"

#include <QDir>

namespace orvane {

MistakeBook::MistakeBook(LearnerRecord &record, WubiData &wubi, DayClock &clock, Hooks hooks)
    : record_(record), wubi_(wubi), clock_(clock), hooks_(std::move(hooks))
{
    // The book is filled as soon as it is constructed.
    reload();
}

QString MistakeBook::unavailableReason() const
{
    if (record_.isOpen())
        return QString();
    // Without an open record, the record's own error is shown when it has one; otherwise a general
    // message.
    if (!record_.error().isEmpty())
        return QStringLiteral("错字本无法使用：") + record_.error();
    return QStringLiteral("没有保存练习记录的文件夹，错字本无法使用。");
}

void MistakeBook::reload()
{
    // The stretch typed so far is saved first, so the book read next includes it.
    hooks_.saveStretch();
    characters_ = record_.book(clock_.currentDateTime());
    // A record kept before the book took only characters with a Wubi code may still hold punctuation,
    // letters or digits: they are not shown (told apart without a look-up, for a book of thousands).
    std::erase_if(characters_, [](const WeakCharacter &c) {
        // Keeps only entries that are a single Han character.
        return c.character.size() != 1 || c.character.front().script() != QChar::Script_Han;
    });
    // The cache is reset to the same length as characters_, so one row index serves both and no
    // details from an earlier list survive.
    details_.assign(characters_.size(), std::nullopt);
}

const WeakCharacterDetails &MistakeBook::details(int row)
{
    // row must lie in 0..size()-1.
    std::optional<WeakCharacterDetails> &found = details_[size_t(row)];
    if (!found) {
        const QString &character = characters_[size_t(row)].character;
        // The dictionary itself: a dictionary that cannot be used is the main window's to tell.
        const LookupResult code = wubi_.dictionary().lookup(character);
        found = WeakCharacterDetails{};
        // The code and keys are filled only when the lookup worked and found the character; the
        // picture is looked up either way.
        if (code.ok && code.outcome == LookupOutcome::Found) {
            found->code = code.code;
            found->keys = codeLetters(code.code);
        }
        found->picture = wubi_.loadablePicture(character);
    }
    return *found;
}

int MistakeBook::rowOf(const QString &character) const
{
    for (int row = 0; row < size(); ++row)
        if (characters_[size_t(row)].character == character)
            return row;
    return -1;
}

QString MistakeBook::lastWrongCaption(const WeakCharacter &character)
{
    return character.lastWrong.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

QString MistakeBook::keysCaption(const WeakCharacterDetails &details)
{
    QStringList keys;
    for (const QString &letter : details.keys)
        if (!letter.isEmpty())
            keys << letter;
    // One to three letters get the space bar added; four letters or none do not. Example: keys G,
    // G, empty, empty give "G G 空格".
    if (!keys.isEmpty() && keys.size() < 4)
        keys << QStringLiteral("空格");
    return keys.join(QLatin1Char(' '));
}

bool MistakeBook::takeOut(int row)
{
    if (row < 0 || row >= size())
        return false;
    const QString character = characters_[size_t(row)].character;
    const bool taken = record_.takeOut(character);
    // Only a character the record actually took out can be undone.
    if (taken)
        takenOut_.push_back(character);
    // The book is reloaded even when nothing was taken out.
    reload();
    return taken;
}

QString MistakeBook::undoableTakeOut() const
{
    return takenOut_.empty() ? QString() : takenOut_.back();
}

int MistakeBook::undoTakeOut()
{
    if (takenOut_.empty())
        return -1;
    const QString character = takenOut_.back();
    // Popped before putBack, so the next undo does not retry a failed put-back.
    takenOut_.pop_back();
    const bool back = record_.putBack(character);
    reload();
    // The row is looked up after reload, because rows shift as the book changes.
    return back ? rowOf(character) : -1;
}

int MistakeBook::leaveAfter() const
{
    return record_.leaveAfter();
}

bool MistakeBook::setLeaveAfter(int times)
{
    // Out-of-range values are refused without touching the record.
    if (times < kFewestToLeave || times > kMostToLeave)
        return false;
    return record_.setLeaveAfter(times);
}

FileDialogSettings MistakeBook::exportDialog(const QString &initialFolder)
{
    return FileDialogSettings{.fileName = QStringLiteral("练习记录.csv"),
                              .initDir = initialFolder,
                              .defaultExt = QStringLiteral("*.csv"),
                              .filter = QStringLiteral("CSV 文件(*.csv)|*.csv")};
}

Notice MistakeBook::exportRecord(const QString &chosenPath)
{
    QString path = chosenPath;
    // The check ignores case, so a name ending in ".CSV" is kept as it is.
    if (!path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive))
        path += QStringLiteral(".csv");
    const QString shown = QDir::toNativeSeparators(path);
    // The path whole, on a line of its own.
    if (!record_.exportCsv(path))
        return Notice{QStringLiteral("\r无法写入：\r") + shown + QStringLiteral("\r\r请检查文件夹能否写入。")};
    return Notice{QStringLiteral("\r练习记录已导出到：\r") + shown, MsgIcon::Information};
}

QStringList MistakeBook::texts() const
{
    return record_.texts();
}

std::vector<DayFigures> MistakeBook::days(const QString &text) const
{
    return record_.days(text);
}

} // namespace orvane
