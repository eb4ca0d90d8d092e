/*
 * Holds MainWindow's typing hints for the next character of Temp and the two-character word it
 * starts, written into the window model's code rows, key markers and pictures. Helpme drives the
 * rest: FindZi stores the character's code in BianmaZi, and FindCi stores the word's code in
 * BianmaCi and the word in Finded. Helpme then chooses between the word pictures and the
 * single-character picture. A false return from a step means a lookup failed, and Helpme then
 * falls back to showing the character in type.
 */
#include "shell/main_window.h"

namespace orvane {
namespace {

QString charAt(const QString &line, int k)   // 1-based; empty past either end
{
    return k >= 1 && k <= line.size() ? line.mid(k - 1, 1) : QString();
}

} // namespace

QString MainWindow::picturePath(const QString &character) const
{
    if (character.size() != 1)
        return QString();
    const QChar c = character.at(0);
    // Path separators, dots, colons and control characters are refused, so the character cannot
    // name a path outside the picture folder.
    if (c == u'/' || c == u'\\' || c == u'.' || c == u':' || c.category() == QChar::Other_Control)
        return QString();
    return dataPath(QStringLiteral("拆字图/") + character + QStringLiteral(".gif"));
}

bool MainWindow::showPicture(PictureModel &picture, const QString &character)
{
    const QString path = picturePath(character);
    if (path.isEmpty() || !platform_.pictures.load(path))
        return false;
    picture.picture = path;
    return true;
}

void MainWindow::fillRow(std::array<LabelModel, 4> &row, const QString &code)
{
    const QString upper = code.toUpper();
    for (int k = 0; k < 4; ++k)
        row[k].caption = k < upper.size() ? QString(upper.at(k)) : QString();
}

void MainWindow::markKeys(const QString &code)
{
    model_.setMarkersVisible(false);
    for (const QChar c : code.toUpper())
        if (c >= u'A' && c <= u'Y')
            model_.marker(char(c.unicode() - u'A' + 'a')).visible = true;
}

void MainWindow::clearRows()
{
    for (auto *row : {&model_.lbbmcizi, &model_.lbbmci, &model_.lbbmzi})
        for (LabelModel &l : *row)
            l.caption.clear();
}

bool MainWindow::FindZi()
{
    // With BmHelp at 0 there are no code hints, so the lookup is skipped and the step reports
    // success.
    if (BmHelp == 0)
        return true;
    const LookupResult r = lookUp(NameQuery);
    if (!r.ok)
        return false;
    switch (r.outcome) {
    case LookupOutcome::Absent:
        // An absent character clears both codes and every row. A near-only match shows a message
        // but keeps the previous BianmaZi.
        BianmaZi.clear();
        BianmaCi.clear();
        clearRows();
        break;
    case LookupOutcome::NearOnly:
        platform_.messages.show(QStringLiteral("数据库中没有") + NameQuery + QStringLiteral("字"), MsgIcon::None,
                                MsgButtons::Ok);
        break;
    case LookupOutcome::Found:
        BianmaZi = r.email;
        break;
    }
    return true;
}

bool MainWindow::FindCi()
{
    const LookupResult r = lookUp(NameQuery);
    if (!r.ok)
        return false;
    if (r.outcome == LookupOutcome::Absent)
        return true;
    if (r.outcome == LookupOutcome::NearOnly) {
        // A near-only match clears Finded, which sends Helpme down the single-character branch.
        Finded.clear();
        return true;
    }
    Finded = NameQuery;
    // Codes and rows are only changed when BmHelp is 1.
    if (BmHelp != 1)
        return true;
    BianmaCi = r.email;
    // For a two-character word, its code goes in lbbmci and on the keys, the first character's
    // code goes in lbbmzi, and the combined row is blanked.
    if (Finded.size() == 2) {
        for (LabelModel &l : model_.lbbmcizi)
            l.caption.clear();
        fillRow(model_.lbbmci, BianmaCi);
        markKeys(BianmaCi);
        fillRow(model_.lbbmzi, BianmaZi);
    } else {
        clearRows();
        model_.setMarkersVisible(false);
    }
    return true;
}

// Shows the hints for the next character to type: its decomposition picture, or the pictures of
// the word it starts, and with code hints on the code letters and the keys to press.
void MainWindow::Helpme()
{
    if (Showhelp != QStringLiteral("T"))
        return;
    model_.lbshowno.visible = false;
    // n is the 1-based position of the next character, so Jishu 0 gives n = 1, the first character
    // of Temp.
    const int n = Jishu + 1;
    Finded.clear();
    // Named before the look-ups, so that a failing dictionary still shows the right character.
    Piczi = charAt(Temp, n);
    bool ok = true;
    if (BmHelp == 1) {
        NameQuery = charAt(Temp, n);
        ok = FindZi();
    }
    if (ok && n > 0 && n < kCells) {
        // At the last character, mid returns one character, so Finded can only be one character
        // long and the single-character branch is taken.
        NameQuery = n <= Temp.size() ? Temp.mid(n - 1, 2) : QString();
        ok = FindCi();
    }
    if (ok && Finded.size() == 2) {
        Piczi = charAt(Temp, n);
        // All three pictures must load. On the first failure the code falls through to the typed
        // fallback, with Piczi naming the character whose picture failed.
        ok = showPicture(model_.img_ci1, Piczi) && showPicture(model_.img_zi, Piczi);
        if (ok) {
            Piczi = charAt(Temp, n + 1);
            ok = showPicture(model_.img_ci2, Piczi);
        }
        if (ok) {
            model_.img_ci.visible = true;
            model_.img_ci2.visible = true;
            model_.img_zi.visible = true;
            return;
        }
    } else if (ok) {
        if (BmHelp == 1) {
            // Without a word, the character's own code fills the combined row and the keys.
            const QString code = BianmaZi.toUpper();
            for (LabelModel &l : model_.lbbmci)
                l.caption.clear();
            fillRow(model_.lbbmcizi, code);
            for (LabelModel &l : model_.lbbmzi)
                l.caption.clear();
            markKeys(code);
        }
        Piczi = charAt(Temp, n);
        model_.img_ci.visible = false;
        model_.img_ci2.visible = false;
        model_.img_zi.visible = false;
        if (showPicture(model_.img_ci1, Piczi))
            return;
    }
    // The character itself in large Kai type on white, where no picture can be shown.
    model_.img_zi.picture = model_.img_ci.picture;
    model_.img_ci1.picture = model_.img_ci.picture;
    model_.img_ci2.picture = model_.img_ci.picture;
    model_.lbshowno.caption = Piczi;
    model_.lbshowno.fontName = QStringLiteral("楷体_GB2312");
    model_.lbshowno.visible = true;
}

} // namespace orvane
