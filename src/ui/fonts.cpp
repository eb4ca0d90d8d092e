#include "ui/fonts.h"

#include <QStringList>
#include <cmath>

namespace orvane {

void installFontSubstitutions()
{
    // Windows has 宋体 and 楷体 as SimSun and KaiTi (an English Windows knows them only by these
    // names); elsewhere the AR PL fonts stand in for them.
    const QStringList song = {QStringLiteral("SimSun"), QStringLiteral("NSimSun"), QStringLiteral("AR PL UMing CN"),
                              QStringLiteral("AR PL UMing TW"), QStringLiteral("Noto Serif CJK SC")};
    const QStringList kai = {QStringLiteral("KaiTi"), QStringLiteral("STKaiti"), QStringLiteral("AR PL UKai CN"),
                             QStringLiteral("AR PL UKai TW")};
    QFont::insertSubstitutions(QStringLiteral("宋体"), song);
    QFont::insertSubstitutions(QStringLiteral("SimSun"), song.mid(1));
    QFont::insertSubstitutions(QStringLiteral("楷体_GB2312"), kai);
    QFont::insertSubstitutions(QStringLiteral("楷体"), kai);
    QFont::insertSubstitutions(QStringLiteral("Arial Black"), {QStringLiteral("Lato Black"), QStringLiteral("DejaVu Sans")});
}

QFont programFont(const QString &name, double points)
{
    QFont font(name);
    font.setPixelSize(static_cast<int>(std::lround(points * 96.0 / 72.0)));
    if (name == QStringLiteral("Arial Black"))
        font.setWeight(QFont::Black);
    return font;
}

} // namespace orvane
