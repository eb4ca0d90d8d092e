#include "engine/tutor/main_window_model.h"

namespace orvane {

MainWindowModel::MainWindowModel()
{
    title = QStringLiteral("Orvane　Ver1.5　　五笔字型打字练习 · Orvane 开发组制作");
    practiceLine.fontName = QStringLiteral("宋体");
    for (auto &cell : cells) {
        cell.caption = QStringLiteral("█");
        cell.foreColor = colour::White;
        cell.fontName = QStringLiteral("宋体");
    }
    for (LabelModel *l : {&elapsedTime, &speed, &accuracy}) {
        l->fontName = QStringLiteral("宋体");
        l->foreColor = colour::WindowText;
    }
    elapsedTime.caption = QStringLiteral("0:00:00");
    speed.caption = QStringLiteral("0");
    accuracy.caption = QStringLiteral("100%");
    textName.caption = QStringLiteral("练习文件类型: *.txt");
    textName.fontName = QStringLiteral("宋体");
    largeCharacter.visible = false;
    largeCharacter.fontName = QStringLiteral("宋体");
    largeCharacter.foreColor = colour::WindowText;
    for (CodeRow *row : {&wordCode, &characterCode, &firstCharacterCode})
        for (LabelModel &l : *row) {
            l.caption = QStringLiteral("G");
            l.visible = false;
            l.foreColor = colour::Red;
            l.fontName = QStringLiteral("Arial Black");
        }
    const char *chartNames[kRegionCount] = {"imgg", "imgh", "imgt", "imgy", "imgn"};
    for (int i = 0; i < kRegionCount; ++i) {
        charts[i].picture = QStringLiteral(":/art/%1.jpg").arg(QLatin1String(chartNames[i]));
        charts[i].visible = false;
    }
    for (int i = 0; i < 25; ++i) {
        keyMarkers[i].picture = QStringLiteral(":/art/marker_%1.gif").arg(QChar(u'a' + i));
        keyMarkers[i].visible = false;
    }
    const std::pair<PictureModel *, const char *> builtIn[] = {
        {&hintCover, "imghelphide.bmp"}, {&whitePatch, "imgbai.jpg"}, {&wordPanel, "img_ci.jpg"},
        {&localTextButton, "Image1.bmp"}, {&sharedTextButton, "Image2.bmp"},
        {&localTextButtonLit, "Image3.bmp"}, {&sharedTextButtonLit, "Image4.bmp"},
        {&settingsButton, "imgcmd1.bmp"}, {&lookupButton, "imgcmd2.bmp"}, {&aboutButton, "imgcmd3.bmp"},
        {&settingsButtonLit, "imgcmd11.bmp"}, {&lookupButtonLit, "imgcmd22.bmp"}, {&aboutButtonLit, "imgcmd33.bmp"},
        {&mistakeBookButton, "imgcmd4.bmp"}, {&mistakeBookButtonLit, "imgcmd44.bmp"}};
    for (const auto &[picture, file] : builtIn)
        picture->picture = QStringLiteral(":/art/") + QLatin1String(file);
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
    for (int i = 0; i < kRegionCount; ++i)
        charts[i].visible = (i == static_cast<int>(r));
}

void MainWindowModel::whitenCells()
{
    for (LabelModel &cell : cells)
        cell.foreColor = colour::White;
}

void MainWindowModel::showHints(const HintView &view)
{
    auto fill = [](CodeRow &row, const std::optional<QString> &code) {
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
    if (view.showsLargeCharacter) {
        // The character itself in large Kai type on white, where no picture can be shown.
        for (PictureModel *p : {&firstCharacterPicture, &characterPicture, &secondCharacterPicture})
            p->picture = wordPanel.picture;
        largeCharacter.caption = view.largeCharacter;
        largeCharacter.fontName = QStringLiteral("楷体_GB2312");
        largeCharacter.visible = true;
        return;
    }
    characterPicture.picture = view.firstPicture;
    if (!view.secondPicture.isEmpty()) {
        firstCharacterPicture.picture = view.firstPicture;
        secondCharacterPicture.picture = view.secondPicture;
    }
}

} // namespace orvane
