#include "tools/art/root_glyph.h"
#include "tools/art/art_style.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPainterPath>

namespace orvane::art {

namespace {

using Stroke = QList<QPointF>;

// Roots without a code point of their own, in a 1 x 1 box, y downwards.
const QHash<QString, QList<Stroke>> &strokeTable()
{
    static const QHash<QString, QList<Stroke>> table = [] {
        QHash<QString, QList<Stroke>> t = {
        {QStringLiteral("𠆢"), {{{0.5, 0.1}, {0.1, 0.62}}, {{0.5, 0.1}, {0.92, 0.6}}}},
        {QStringLiteral("人头"), {{{0.5, 0.1}, {0.1, 0.62}}, {{0.5, 0.1}, {0.92, 0.6}}}},
        {QStringLiteral("虎皮"),
         {{{0.45, 0.04}, {0.45, 0.3}}, {{0.45, 0.17}, {0.78, 0.17}}, {{0.2, 0.36}, {0.86, 0.36}, {0.8, 0.48}},
          {{0.2, 0.36}, {0.2, 0.62}, {0.06, 0.94}}}},
        {QStringLiteral("骨头"),
         {{{0.15, 0.06}, {0.15, 0.5}}, {{0.15, 0.06}, {0.85, 0.06}, {0.85, 0.5}}, {{0.15, 0.28}, {0.5, 0.28}, {0.5, 0.06}},
          {{0.1, 0.58}, {0.16, 0.7}}, {{0.1, 0.64}, {0.9, 0.64}, {0.84, 0.76}}}},
        {QStringLiteral("且头"),
         {{{0.25, 0.1}, {0.25, 0.92}}, {{0.25, 0.1}, {0.75, 0.1}, {0.75, 0.92}}, {{0.25, 0.38}, {0.75, 0.38}},
          {{0.25, 0.65}, {0.75, 0.65}}}},
        {QStringLiteral("母框"),
         {{{0.32, 0.08}, {0.22, 0.7}, {0.9, 0.7}}, {{0.32, 0.08}, {0.8, 0.08}, {0.74, 0.9}, {0.6, 0.82}},
          {{0.46, 0.24}, {0.56, 0.4}}, {{0.44, 0.76}, {0.54, 0.9}}}},
        {QStringLiteral("祭头"),
         {{{0.3, 0.05}, {0.08, 0.42}}, {{0.2, 0.17}, {0.46, 0.17}, {0.14, 0.78}}, {{0.22, 0.34}, {0.3, 0.44}},
          {{0.18, 0.5}, {0.27, 0.6}}, {{0.55, 0.15}, {0.9, 0.15}, {0.56, 0.76}}, {{0.64, 0.36}, {0.95, 0.76}}}},
        {QStringLiteral("两竖"), {{{0.35, 0.12}, {0.35, 0.88}}, {{0.65, 0.12}, {0.65, 0.88}}}},
        {QStringLiteral("三竖"), {{{0.22, 0.12}, {0.22, 0.88}}, {{0.5, 0.12}, {0.5, 0.88}}, {{0.78, 0.12}, {0.78, 0.88}}}},
        {QStringLiteral("具上"),
         {{{0.25, 0.08}, {0.25, 0.74}}, {{0.25, 0.08}, {0.75, 0.08}, {0.75, 0.74}}, {{0.25, 0.3}, {0.75, 0.3}},
          {{0.25, 0.52}, {0.75, 0.52}}, {{0.25, 0.74}, {0.75, 0.74}}, {{0.06, 0.9}, {0.94, 0.9}}}},
        {QStringLiteral("羊底"),
         {{{0.2, 0.18}, {0.8, 0.18}}, {{0.25, 0.45}, {0.75, 0.45}}, {{0.08, 0.72}, {0.92, 0.72}},
          {{0.5, 0.18}, {0.5, 0.95}}}},
        {QStringLiteral("左框"), {{{0.2, 0.18}, {0.78, 0.18}, {0.78, 0.82}}, {{0.2, 0.82}, {0.78, 0.82}}}},
        {QStringLiteral("无尾鱼"),
         {{{0.5, 0.04}, {0.28, 0.3}}, {{0.4, 0.16}, {0.7, 0.16}, {0.52, 0.34}}, {{0.22, 0.4}, {0.22, 0.92}},
          {{0.22, 0.4}, {0.78, 0.4}, {0.78, 0.92}}, {{0.5, 0.4}, {0.5, 0.92}}, {{0.22, 0.66}, {0.78, 0.66}},
          {{0.22, 0.92}, {0.78, 0.92}}}},
        {QStringLiteral("氏无七"), {{{0.78, 0.1}, {0.3, 0.24}}, {{0.3, 0.24}, {0.3, 0.86}, {0.55, 0.74}}}},
        {QStringLiteral("谁人去"),
         {{{0.4, 0.04}, {0.48, 0.14}}, {{0.18, 0.22}, {0.86, 0.22}}, {{0.3, 0.22}, {0.3, 0.9}}, {{0.3, 0.42}, {0.76, 0.42}},
          {{0.3, 0.64}, {0.76, 0.64}}, {{0.3, 0.88}, {0.9, 0.88}}}},
        {QStringLiteral("兴头"), {{{0.2, 0.28}, {0.3, 0.55}}, {{0.46, 0.22}, {0.52, 0.52}}, {{0.84, 0.18}, {0.66, 0.55}}}},
        {QStringLiteral("业头"),
         {{{0.38, 0.1}, {0.38, 0.88}}, {{0.62, 0.1}, {0.62, 0.88}}, {{0.14, 0.38}, {0.24, 0.64}},
          {{0.86, 0.38}, {0.76, 0.64}}}},
        };
        // other names the same roots go by
        t.insert(QStringLiteral("鱼头"), t.value(QStringLiteral("无尾鱼")));
        t.insert(QStringLiteral("氏头"), t.value(QStringLiteral("氏无七")));
        t.insert(QStringLiteral("隹右"), t.value(QStringLiteral("谁人去")));
        t.insert(QStringLiteral("虎头"), t.value(QStringLiteral("虎皮")));
        return t;
    }();
    return table;
}

// Names for which a character with the same shape exists.
const QHash<QString, QString> &aliasTable()
{
    static const QHash<QString, QString> table = {
        {QStringLiteral("青头"), QStringLiteral("龶")},   {QStringLiteral("草头"), QStringLiteral("艹")},
        {QStringLiteral("右框"), QStringLiteral("匚")},   {QStringLiteral("方框"), QStringLiteral("囗")},
        {QStringLiteral("下框"), QStringLiteral("冂")},   {QStringLiteral("条头"), QStringLiteral("⺈")},
        {QStringLiteral("看头"), QStringLiteral("龵")},   {QStringLiteral("衣底"), QStringLiteral("𧘇")},
        {QStringLiteral("家底"), QStringLiteral("豕")},   {QStringLiteral("高头"), QStringLiteral("亠")},
        {QStringLiteral("军盖"), QStringLiteral("冖")},   {QStringLiteral("建底"), QStringLiteral("廴")},
        {QStringLiteral("道底"), QStringLiteral("辶")},   {QStringLiteral("两点"), QStringLiteral("冫")},
        {QStringLiteral("四点"), QStringLiteral("灬")},   {QStringLiteral("反文"), QStringLiteral("攵")},
        {QStringLiteral("双人"), QStringLiteral("彳")},   {QStringLiteral("犬旁"), QStringLiteral("犭")},
        {QStringLiteral("竖心"), QStringLiteral("忄")},   {QStringLiteral("言旁"), QStringLiteral("讠")},
        {QStringLiteral("提手"), QStringLiteral("扌")},   {QStringLiteral("水旁"), QStringLiteral("氵")},
        {QStringLiteral("山朝西"), QStringLiteral("彐")}, {QStringLiteral("框向上"), QStringLiteral("凵")},
        {QStringLiteral("慈母无心"), QStringLiteral("⺟")}, {QStringLiteral("母无心"), QStringLiteral("⺟")},
        
        {QStringLiteral("皮头"), QStringLiteral("𠂆")},   {QStringLiteral("绞丝"), QStringLiteral("纟")},
        {QStringLiteral("金旁"), QStringLiteral("钅")},   {QStringLiteral("示旁"), QStringLiteral("礻")},
        {QStringLiteral("衣旁"), QStringLiteral("衤")},   {QStringLiteral("竹头"), QStringLiteral("⺮")},
        {QStringLiteral("单人"), QStringLiteral("亻")},   {QStringLiteral("宝盖"), QStringLiteral("宀")},
        {QStringLiteral("病头"), QStringLiteral("疒")},   {QStringLiteral("小头"), QStringLiteral("⺌")},
        {QStringLiteral("长头"), QStringLiteral("镸")},   {QStringLiteral("留叉"), QStringLiteral("乂")},
        {QStringLiteral("叉"), QStringLiteral("乂")},     {QStringLiteral("止底"), QStringLiteral("龰")},
        {QStringLiteral("爪头"), QStringLiteral("爫")},
        {QStringLiteral("左耳"), QStringLiteral("阝")},   {QStringLiteral("右耳"), QStringLiteral("阝")},
        {QStringLiteral("单耳"), QStringLiteral("卩")},   {QStringLiteral("私"), QStringLiteral("厶")},
    };
    return table;
}

// "羊字底" and "羊底" name the same root.
QString normalName(const QString &text)
{
    QString n = text.trimmed();
    n.remove(QStringLiteral("字"));
    return n;
}

// Only the Ming face is asked: roots are always set in it, and a glyph borrowed from another face
// would not match its neighbours.
bool fontsHave(char32_t ucs4)
{
    static const QFontMetricsF ming(songFont(32));
    return ming.inFontUcs4(ucs4);
}

bool isOneCharacter(const QString &text)
{
    const QList<uint> cps = text.toUcs4();
    return cps.size() == 1 && fontsHave(cps.first());
}

QString shownCharacter(const QString &text)
{
    if (isOneCharacter(text))
        return text;
    return aliasTable().value(normalName(text));
}

// Where a character's ink lies, in ems, relative to the pen position on the baseline. Measured by
// drawing it: the face's own glyph boxes are too coarse to find the flat component roots.
QRectF inkBox(const QString &c)
{
    static QHash<QString, QRectF> cache;
    if (const auto it = cache.constFind(c); it != cache.constEnd())
        return *it;
    const int em = 64;
    QImage img(2 * em, 2 * em, QImage::Format_Grayscale8);
    img.fill(255);
    QPainter p(&img);
    p.setFont(songFont(em));
    p.setPen(Qt::black);
    p.drawText(QPointF(em / 2.0, em * 1.5), c);
    p.end();
    int top = img.height(), bottom = -1, left = img.width(), right = -1;
    for (int y = 0; y < img.height(); ++y) {
        const uchar *line = img.constScanLine(y);
        for (int x = 0; x < img.width(); ++x)
            if (line[x] < 160) {
                top = qMin(top, y), bottom = qMax(bottom, y);
                left = qMin(left, x), right = qMax(right, x);
            }
    }
    QRectF box;
    if (bottom >= 0)
        box = QRectF((left - em / 2.0) / em, (top - em * 1.5) / em, (right - left + 1.0) / em, (bottom - top + 1.0) / em);
    cache.insert(c, box);
    return box;
}

} // namespace

RootForm rootForm(const QString &text)
{
    if (isOneCharacter(text))
        return RootForm::Character;
    const QString n = normalName(text);
    if (aliasTable().contains(n) && isOneCharacter(aliasTable().value(n)))
        return RootForm::Alias;
    if (strokeTable().contains(n))
        return RootForm::Strokes;
    return RootForm::StrokeKinds;
}

qreal rootAdvance(const Root &root, const QFont &font)
{
    const QString c = shownCharacter(root.text);
    if (!c.isEmpty())
        return QFontMetricsF(font).horizontalAdvance(c);
    return font.pixelSize();
}

void drawRoot(QPainter &p, const QPointF &topLeft, const Root &root, const QFont &font, const QColor &ink)
{
    const QString &text = root.text;
    const qreal em = font.pixelSize();
    p.save();
    p.setPen(ink);
    const QString c = shownCharacter(text);
    if (!c.isEmpty()) {
        // Our Ming face draws component roots (龶 ⻗ 䒑 ...) where they sit inside a character, squashed
        // into the top or bottom of the box; centre every root on its ink, and give flat ones back some height.
        p.setFont(font);
        const QFontMetricsF fm(font);
        const QRectF unitInk = inkBox(c);
        const QRectF ink(unitInk.x() * em, unitInk.y() * em, unitInk.width() * em, unitInk.height() * em);
        qreal stretch = 1.0;
        if (ink.height() > 0.2 * em && ink.height() < 0.5 * em && ink.width() > 0.5 * em)
            stretch = qMin(1.6, 0.75 * em / ink.height());
        const qreal inkMiddle = ink.isEmpty() ? -fm.ascent() / 2 : ink.center().y();
        p.translate(topLeft.x(), topLeft.y() + em / 2);
        p.scale(1.0, stretch);
        p.drawText(QPointF(0, -inkMiddle), c);
    } else if (const auto it = strokeTable().constFind(normalName(text)); it != strokeTable().constEnd()) {
        QPen pen(ink, qMax(1.0, em * 0.085), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        const qreal m = em * 0.06; // the strokes keep clear of the box edge like a glyph does
        for (const Stroke &s : *it) {
            QPainterPath path;
            for (int i = 0; i < s.size(); ++i) {
                const QPointF pt(topLeft.x() + m + s[i].x() * (em - 2 * m), topLeft.y() + m + s[i].y() * (em - 2 * m));
                i == 0 ? path.moveTo(pt) : path.lineTo(pt);
            }
            p.drawPath(path);
        }
    } else {
        // Last resort: one small stroke shape per stroke kind (h s p d z, 横 竖 撇 点 折, or 1..5), up to nine,
        // in a grid that fills the em box.
        QPen pen(ink, qMax(1.0, em * 0.07), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        const QString kinds = root.strokeKinds.left(9);
        const int cols = kinds.size() <= 1 ? 1 : kinds.size() <= 4 ? 2 : 3;
        const int rows = (int(kinds.size()) + cols - 1) / cols;
        const qreal cell = em / cols;
        const qreal top = (em - rows * cell) / 2;
        for (int i = 0; i < kinds.size(); ++i) {
            const QPointF o = topLeft + QPointF((i % cols) * cell, top + (i / cols) * cell);
            auto pt = [&](qreal x, qreal y) { return o + QPointF(x * cell, y * cell); };
            const QChar k = kinds[i];
            if (k == QLatin1Char('1') || k == QLatin1Char('h') || k == QChar(0x6A2A)) // 横
                p.drawLine(pt(0.1, 0.5), pt(0.9, 0.5));
            else if (k == QLatin1Char('2') || k == QLatin1Char('s') || k == QChar(0x7AD6)) // 竖
                p.drawLine(pt(0.5, 0.1), pt(0.5, 0.9));
            else if (k == QLatin1Char('3') || k == QLatin1Char('p') || k == QChar(0x6487)) // 撇
                p.drawLine(pt(0.8, 0.1), pt(0.2, 0.85));
            else if (k == QLatin1Char('4') || k == QLatin1Char('d') || k == QChar(0x70B9) || k == QChar(0x637A)) // 点 捺
                p.drawLine(pt(0.35, 0.3), pt(0.6, 0.65));
            else {
                QPainterPath bend; // 折
                bend.moveTo(pt(0.15, 0.2));
                bend.lineTo(pt(0.8, 0.2));
                bend.lineTo(pt(0.8, 0.85));
                p.drawPath(bend);
            }
        }
    }
    p.restore();
}

} // namespace orvane::art
