/*
 * Sets up the main window model's starting state and gives the tutor setters that act on groups of
 * controls. The constructor shows zeroed figures and a caption naming the text type. It also hides
 * the large character, code labels, charts, key markers and lit buttons. showHints fills the code
 * rows and decomposition pictures from one HintView, and leaves any part the view does not carry
 * as it was.
 */
#include "engine/tutor/main_window_model.h"

namespace orvane {

MainWindowModel::MainWindowModel()
{
    elapsedTime.caption = QStringLiteral("0:00:00");
    speed.caption = QStringLiteral("0");
    accuracy.caption = QStringLiteral("100%");
    textName.caption = QStringLiteral("练习文件类型: *.txt");
    largeCharacter.visible = false;
    setCodeLabelsVisible(false);
    for (CodeRow *row : {&wordCode, &characterCode, &firstCharacterCode})
        for (LabelModel &l : *row)
            l.caption = QStringLiteral("G");
    setChartsVisible(false);
    setMarkersVisible(false);
    for (PictureModel *p : {&localTextButtonLit, &sharedTextButtonLit, &settingsButtonLit, &lookupButtonLit, &aboutButtonLit,
                            &mistakeBookButtonLit})
        p->visible = false;
}

void MainWindowModel::setCodeLabelsVisible(bool visible)
{
    for (CodeRow *row : {&wordCode, &characterCode, &firstCharacterCode})
        for (LabelModel &l : *row)
            l.visible = visible;
}

void MainWindowModel::setMarkersVisible(bool visible)
{
    for (PictureModel &m : keyMarkers)
        m.visible = visible;
}

void MainWindowModel::markKeys(const QString &code)
{
    setMarkersVisible(false);
    // Upper-casing lets lower-case and upper-case codes mark the same keys. Only A..Y have
    // markers, so Z and any other character is skipped. Example: "wqvb" marks w, q, v and b.
    for (const QChar c : code.toUpper())
        if (c >= u'A' && c <= u'Y')
            keyMarker(char(c.unicode() - u'A' + 'a')).visible = true;
}

void MainWindowModel::setChartsVisible(bool visible)
{
    for (PictureModel &c : charts)
        c.visible = visible;
}

void MainWindowModel::showOnlyChart(Region r)
{
    // Chart i belongs to the Region whose value is i, the same indexing chart() uses.
    for (int i = 0; i < kRegionCount; ++i)
        charts[i].visible = (i == static_cast<int>(r));
}

void MainWindowModel::clearCells()
{
    cells.fill(CellState::Untyped);
}

void MainWindowModel::showHints(const HintView &view)
{
    auto fill = [](CodeRow &row, const std::optional<QString> &code) {
        // An absent code leaves that row's captions as they were.
        if (!code)
            return;
        const std::array<QString, 4> letters = codeLetters(*code);
        for (int k = 0; k < 4; ++k)
            row[k].caption = letters[k];
    };
    largeCharacter.visible = false;
    fill(wordCode, view.wordCode);
    fill(characterCode, view.characterCode);
    fill(firstCharacterCode, view.firstCharacterCode);
    if (view.markedKeys)
        markKeys(*view.markedKeys);
    if (view.wordLayout)
        for (PictureModel *p : {&wordPanel, &secondCharacterPicture, &firstCharacterPicture})
            p->visible = *view.wordLayout;
    // Returns before the pictures below are set, so they stay cleared.
    if (view.showsLargeCharacter) {
        // The character itself in large brush type on the blank panel, where no picture can be shown.
        for (PictureModel *p : {&firstCharacterPicture, &characterPicture, &secondCharacterPicture})
            p->picture.clear();
        largeCharacter.caption = view.largeCharacter;
        largeCharacter.visible = true;
        return;
    }
    characterPicture.picture = view.firstPicture;
    // Without a second picture, the word's pictures keep what they showed before; whether they are
    // visible is set by wordLayout.
    if (!view.secondPicture.isEmpty()) {
        firstCharacterPicture.picture = view.firstPicture;
        secondCharacterPicture.picture = view.secondPicture;
    }
}

} // namespace orvane
