/*
 * Paints an 800 x 293 chart for one keyboard region: a tinted ground, the region's stroke name in
 * large brush type with a caption, the region's keys drawn large with their roots, a small
 * keyboard with hands on the home keys, and a panel of mnemonic notes. The texts come from a
 * static table looked up by region, the key letters from keyboard_layout and the roots from the
 * RootTable. As in the background, every large key cap is measured first, and all are then drawn
 * with one shared root size.
 */
#include "tools/art/painters.h"

#include <QFontMetricsF>
#include <QLinearGradient>

namespace orvane::art {

namespace {

// brush holds one or two characters; the first entry of notes is drawn as a bold heading.
struct ChartText {
    Region region;
    QString brush;       // the stroke name(s) drawn large
    QString caption;
    QStringList notes;
};

const ChartText &chartText(Region r)
{
    static const QList<ChartText> texts = {
        {Region::Heng, QStringLiteral("横"), QStringLiteral("第一区 · 横起笔"),
         {QStringLiteral("横区：首笔为横的字根，区号 1；G F D S A 位号 1～5。"),
          QStringLiteral("G 王旁青头戋（兼）五一　　F 土士二干十寸雨"),
          QStringLiteral("D 大犬三羊古石厂　　　　　S 木丁西"),
          QStringLiteral("A 工戈草头右框七"),
          QStringLiteral("键名字连击四下：王 GGGG　土 FFFF　大 DDDD"),
          QStringLiteral("一级简码，一键加空格：一 地 在 要 工")}},
        {Region::Shu, QStringLiteral("竖"), QStringLiteral("第二区 · 竖起笔"),
         {QStringLiteral("竖区：首笔为竖的字根，区号 2；H J K L M 位号 1～5。"),
          QStringLiteral("H 目具上止卜虎皮　　J 日早两竖与虫依"),
          QStringLiteral("K 口与川，字根稀　　L 田甲方框四车力"),
          QStringLiteral("M 山由贝，下框几"),
          QStringLiteral("成字字根：先敲所在键，再敲首、次、末笔，如 由 MHNG"),
          QStringLiteral("一级简码，一键加空格：上 是 中 国 同")}},
        {Region::Pie, QStringLiteral("撇"), QStringLiteral("第三区 · 撇起笔"),
         {QStringLiteral("撇区：首笔为撇的字根，区号 3；T R E W Q 位号 1～5。"),
          QStringLiteral("T 禾竹一撇双人立，反文条头共三一"),
          QStringLiteral("R 白手看头三二斤　　E 月彡（衫）乃用家衣底"),
          QStringLiteral("W 人和八，三四里"),
          QStringLiteral("Q 金勺缺点无尾鱼，犬旁留叉儿一点夕，氏无七"),
          QStringLiteral("一级简码，一键加空格：和 的 有 人 我")}},
        {Region::Dian, QStringLiteral("点捺"), QStringLiteral("第四区 · 点捺起笔"),
         {QStringLiteral("点区：首笔为点或捺的字根，区号 4；Y U I O P 位号 1～5。"),
          QStringLiteral("Y 言文方广在四一，高头一捺谁人去"),
          QStringLiteral("U 立辛两点六门疒　　I 水旁兴头小倒立"),
          QStringLiteral("O 火业头，四点米"),
          QStringLiteral("P 之字军盖建道底，摘礻（示）衤（衣）"),
          QStringLiteral("一级简码，一键加空格：主 产 不 为 这")}},
        {Region::Zhe, QStringLiteral("折"), QStringLiteral("第五区 · 折起笔"),
         {QStringLiteral("折区：首笔为折的字根，区号 5；N B V C X 位号 1～5。"),
          QStringLiteral("N 已半巳满不出己，左框折尸心和羽"),
          QStringLiteral("B 子耳了也框向上　　V 女刀九臼山朝西"),
          QStringLiteral("C 又巴马，丢矢矣"),
          QStringLiteral("X 慈母无心弓和匕，幼无力"),
          QStringLiteral("一级简码，一键加空格：民 了 发 以 经")}},
    };
    for (const ChartText &t : texts)
        if (t.region == r)
            return t;
    // Region::None, and any other value not in the table, falls back to the Heng text.
    return texts.first();
}

// The small keyboard: 10, 9 and 7 keys (plus , .) of `pitch`, rows staggered like the real one.
QRectF miniKey(QChar c, const QPointF &origin, qreal pitch)
{
    static const QString rows[] = {QStringLiteral("qwertyuiop"), QStringLiteral("asdfghjkl;"),
                                   QStringLiteral("zxcvbnm,.")};
    // Rows are shifted right by 0, 0.3 and 0.75 of a pitch, and each key is 3 px smaller than the
    // pitch to leave a gap: for pitch 29, 'a' sits at origin + (8.7, 29), 26 x 26. A character on
    // no row gives a null rectangle.
    static const qreal shift[] = {0, 0.3, 0.75};
    for (int r = 0; r < 3; ++r) {
        const int i = rows[r].indexOf(c);
        if (i >= 0)
            return QRectF(origin.x() + (i + shift[r]) * pitch, origin.y() + r * pitch, pitch - 3, pitch - 3);
    }
    return {};
}

void miniKeyboard(QPainter &p, Region region, const QRectF &area)
{
    const qreal pitch = 29;
    const QPointF origin(area.left() + 12, area.top() + 8);
    p.setPen(QPen(QColor(190, 196, 206), 1));
    p.setBrush(QColor(250, 251, 253));
    p.drawRoundedRect(area, 10, 10);
    // Keys are drawn in all 29 places; only those in the region's letter string take its colours.
    const QString letters = regionLetters(region);
    for (QChar c : QStringLiteral("qwertyuiopasdfghjkl;zxcvbnm,.")) {
        const QRectF k = miniKey(c, origin, pitch);
        const bool mine = letters.contains(c);
        p.setPen(QPen(mine ? regionInk(region) : QColor(186, 190, 198), 1));
        p.setBrush(mine ? regionFill(region) : QColor(232, 234, 238));
        p.drawRoundedRect(k, 4, 4);
        p.setPen(mine ? regionInk(region) : QColor(140, 146, 156));
        p.setFont(heavyFont(11));
        p.drawText(k, Qt::AlignCenter, QString(c.toUpper()));
    }
    auto tip = [&](QChar c) { return miniKey(c, origin, pitch).center(); };
    auto hand = [&](const QString &fingers, bool left) {
        // fingers: index, middle, ring, little
        QList<QPointF> tips;
        for (QChar c : fingers)
            tips.append(tip(c));
        // The thumb is placed 30 px toward the middle of the keyboard and 58 px below the index
        // fingertip, which is the first letter of fingers.
        const QPointF thumb = tips.first() + QPointF(left ? 30 : -30, 58);
        drawHand(p, tips, thumb, left);
    };
    switch (region) {
    case Region::Heng: hand(QStringLiteral("fdsa"), true); break;
    case Region::Shu: hand(QStringLiteral("jkl;"), false); break;
    case Region::Pie: hand(QStringLiteral("rewq"), true); break;
    case Region::Dian: hand(QStringLiteral("uiop"), false); break;
    // Zhe, and None, get both hands on the home row.
    default:
        hand(QStringLiteral("fdsa"), true);
        hand(QStringLiteral("jkl;"), false);
        break;
    }
    // the region's keys stay readable through the hand
    for (QChar c : letters) {
        const QRectF k = miniKey(c, origin, pitch);
        p.setPen(QPen(regionInk(region), 1.2));
        // Only the outline and the letter are drawn, with no brush, so the hand stays visible
        // under them.
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(k, 4, 4);
        p.setFont(heavyFont(11));
        p.drawText(k, Qt::AlignCenter, QString(c.toUpper()));
    }
}

// Characters are set one at a time, each in its own font, and x advances by that font's width,
// plus 1 px after an ASCII letter. The first line is bold in the region's ink; later lines are
// dark grey with their letters in the ink. With six lines in a panel at y 162, the baselines fall
// at 179, 196, 211.5, 227, 242.5 and 258.
void notes(QPainter &p, const ChartText &t, const QRectF &area)
{
    p.setPen(QPen(QColor(190, 196, 206), 1));
    p.setBrush(QColor(255, 255, 255));
    p.drawRoundedRect(area, 10, 10);
    qreal y = area.top() + 4;
    for (int i = 0; i < t.notes.size(); ++i) {
        const bool first = i == 0;
        // key letters stand out in the heavy face, the rest is set in Ming
        qreal x = area.left() + 12;
        const qreal baseline = y + 13;
        for (QChar c : t.notes[i]) {
            // Only ASCII letters count, so full-width letters and Chinese characters stay in the
            // Ming face.
            const bool letter = c.unicode() < 128 && c.isLetter();
            const QFont f = letter ? heavyFont(12) : songFont(13, first);
            p.setFont(f);
            p.setPen(letter || first ? regionInk(t.region) : QColor(40, 44, 52));
            p.drawText(QPointF(x, baseline), QString(c));
            x += QFontMetricsF(f).horizontalAdvance(c) + (letter ? 1 : 0);
        }
        y += first ? 17 : 15.5;
    }
}

} // namespace

QImage paintRegionChart(Region region, const RootTable &roots)
{
    QImage img(800, 293, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient ground(0, 0, 0, 293);
    ground.setColorAt(0, regionTint(region));
    ground.setColorAt(1, QColor(248, 249, 252));
    p.fillRect(img.rect(), ground);
    p.setPen(QPen(regionInk(region).lighter(160), 2));
    p.setBrush(Qt::NoBrush);
    // The chart lies at x -2 over the window's lower part, which shows only its rows 0..267 and
    // columns 2..795: everything is laid out inside that, the rest only continues the ground.
    p.drawRoundedRect(QRectF(4, 2, 789, 264), 12, 12);

    const ChartText &t = chartText(region);
    // the brush character(s)
    const QRectF brushBox(12, 4, 163, 136);
    p.setPen(regionInk(region));
    // One character fills the whole 163 x 136 box at 128 px; two, as in 点捺, are split into 92 px
    // squares, the first at the box's top-left corner and the rest at its bottom-right corner,
    // (83, 48).
    if (t.brush.size() == 1) {
        p.setFont(kaiFont(128));
        p.drawText(brushBox, Qt::AlignCenter, t.brush);
    } else {
        p.setFont(kaiFont(86));
        p.drawText(QRectF(brushBox.left(), brushBox.top(), 92, 92), Qt::AlignCenter, t.brush.left(1));
        p.drawText(QRectF(brushBox.right() - 92, brushBox.bottom() - 92, 92, 92), Qt::AlignCenter, t.brush.mid(1));
    }
    p.setFont(songFont(14, true));
    p.drawText(QRectF(12, 138, 163, 18), Qt::AlignCenter, t.caption);

    // the region's keys, large
    const QString letters = regionLetters(region);
    // largestRoot here is a ceiling of 26 px that the measuring pass below can only lower.
    KeyCapStyle big;
    big.showPosition = true;
    big.largestRoot = 26;
    big.markerBox = false;
    // place the keys first, then draw them all with one root size
    QList<QPair<QRectF, KeyCap>> caps;
    // Five keys across, 113.6 px wide with 8 px gaps, fill the 600 px row exactly; M starts 0.55
    // of a pitch in, at x about 252.9, one row lower.
    if (region == Region::Shu) {
        // H J K L and the blank semicolon key, M below between J and K as on the keyboard
        const QRectF keysArea(186, 6, 600, 150);
        const qreal w = 113.6, h = 73, gap = 8;
        const QString top = QStringLiteral("hjkl;");
        for (int i = 0; i < top.size(); ++i)
            caps.append({QRectF(keysArea.left() + i * (w + gap), keysArea.top(), w, h), keyCap(top[i])});
        caps.append({QRectF(keysArea.left() + (w + gap) * 0.55, keysArea.top() + h + 4, w, h), keyCap(QLatin1Char('m'))});
    } else {
        const QRectF keysArea(186, 8, 600, 148);
        const qreal gap = 8;
        // (600 - 4 x 8) / 5 gives 113.6 px, the same key width as in the Shu layout.
        const qreal w = (keysArea.width() - 4 * gap) / 5;
        for (int i = 0; i < letters.size(); ++i)
            caps.append({QRectF(keysArea.left() + i * (w + gap), keysArea.top(), w, keysArea.height()), keyCap(letters[i])});
    }
    // Keys with no region, such as the semicolon, are drawn with no roots.
    auto rootsOf = [&](const KeyCap &k) { return k.region == Region::None ? QList<Root>() : roots.ofKey(k.letter); };
    qreal size = big.largestRoot;
    for (const auto &c : caps)
        size = qMin(size, fittingRootSize(c.first, rootsOf(c.second), big));
    big.largestRoot = qMax(size, 15.0); // one crowded key must not shrink all the others
    for (const auto &c : caps)
        drawKeyCap(p, c.first, c.second, rootsOf(c.second), big);

    // The mini keyboard and the notes share the strip below the keys, y 162..263.
    miniKeyboard(p, region, QRectF(10, 162, 328, 101));
    notes(p, t, QRectF(346, 162, 442, 101));
    p.end();
    return img;
}

} // namespace orvane::art
