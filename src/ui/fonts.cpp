#include "ui/fonts.h"

#include <QStringList>
#include <cmath>

namespace orvane {

void installFontSubstitutions()
{
    const QStringList song = {QStringLiteral("AR PL UMing CN"), QStringLiteral("AR PL UMing TW"),
                              QStringLiteral("Noto Serif CJK SC")};
    const QStringList kai = {QStringLiteral("AR PL UKai CN"), QStringLiteral("AR PL UKai TW")};
    QFont::insertSubstitutions(QStringLiteral("宋体"), song);
    QFont::insertSubstitutions(QStringLiteral("SimSun"), song);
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
