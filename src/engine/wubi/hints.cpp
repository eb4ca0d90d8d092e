#include "engine/wubi/hints.h"

#include "engine/text/practice_format.h"

namespace orvane {
namespace {

QString charAt(const QString &line, int k)   // 1-based; empty past either end
{
    return k >= 1 && k <= line.size() ? line.mid(k - 1, 1) : QString();
}

void clearCodeRows(HintView &view)
{
    view.wordCode = QString();
    view.characterCode = QString();
    view.firstCharacterCode = QString();
}

} // namespace

bool Hints::lookUpCharacter(const QString &character, HintView &view)
{
    const LookupResult r = wubi_.lookUp(character);
    if (!r.ok) {
        view.dictionaryFailed = true;
        return false;
    }
    switch (r.outcome) {
    case LookupOutcome::Absent:
        characterCode_.clear();
        clearCodeRows(view);
        break;
    case LookupOutcome::NearOnly:
        view.notInDictionary = character;
        break;
    case LookupOutcome::Found:
        characterCode_ = r.code;
        break;
    }
    return true;
}

bool Hints::lookUpWord(const QString &word, bool codesShown, HintView &view, QString &found)
{
    const LookupResult r = wubi_.lookUp(word);
    if (!r.ok) {
        view.dictionaryFailed = true;
        return false;
    }
    if (r.outcome != LookupOutcome::Found)
        return true;
    found = word;
    if (!codesShown)
        return true;
    if (found.size() == 2) {
        view.characterCode = QString();
        view.wordCode = r.code;
        view.markedKeys = r.code;
        view.firstCharacterCode = characterCode_;
    } else {
        clearCodeRows(view);
        view.markedKeys = QString();
    }
    return true;
}

HintView Hints::next(const QString &line, int position, bool codesShown)
{
    HintView view;
    const int n = position + 1;
    // Named before the look-ups, so that a failing dictionary still shows the right character.
    view.largeCharacter = charAt(line, n);
    QString word;
    bool ok = true;
    if (codesShown)
        ok = lookUpCharacter(charAt(line, n), view);
    if (ok && n > 0 && n < kLineLength)
        ok = lookUpWord(n <= line.size() ? line.mid(n - 1, 2) : QString(), codesShown, view, word);
    if (ok && word.size() == 2) {
        view.firstPicture = wubi_.loadablePicture(charAt(line, n));
        if (!view.firstPicture.isEmpty()) {
            view.largeCharacter = charAt(line, n + 1);
            view.secondPicture = wubi_.loadablePicture(view.largeCharacter);
            if (!view.secondPicture.isEmpty()) {
                view.wordLayout = true;
                return view;
            }
        }
    } else if (ok) {
        if (codesShown) {
            view.wordCode = QString();
            view.characterCode = characterCode_;
            view.firstCharacterCode = QString();
            view.markedKeys = characterCode_;
        }
        view.wordLayout = false;
        view.firstPicture = wubi_.loadablePicture(charAt(line, n));
        if (!view.firstPicture.isEmpty())
            return view;
    }
    view.showsLargeCharacter = true;
    return view;
}

} // namespace orvane
