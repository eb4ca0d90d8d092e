#include "engine/wubi/wubi_data.h"

namespace orvane {

WubiData::WubiData(const QString &programFolder, PictureLoader &pictures)
    : folder_(programFolder), pictures_(pictures)
{
}

QString WubiData::dictionaryPath() const
{
    return folder_ + QStringLiteral("/CiKu.db");
}

bool WubiData::openDictionary()
{
    failed_ = failureTold_ = false;
    return dictionary_.open(dictionaryPath());
}

LookupResult WubiData::lookUp(const QString &query)
{
    LookupResult result = dictionary_.lookup(query);
    failed_ = failed_ || !result.ok;
    return result;
}

bool WubiData::takeUntoldFailure()
{
    if (!failed_ || failureTold_)
        return false;
    failureTold_ = true;
    return true;
}

QString WubiData::failureMessage() const
{
    return QStringLiteral("\r编码字典 ") + dictionaryPath()
           + QStringLiteral(" 无法使用。　　　\r\r拆字示范只显示汉字本身，编码提示和编码查询暂时不能用。");
}

bool WubiData::hasCode(QChar character) const
{
    const LookupResult found = dictionary_.lookup(QString(character));
    if (!found.ok)
        return character.script() == QChar::Script_Han;
    return found.outcome == LookupOutcome::Found && !found.code.trimmed().isEmpty();
}

QString WubiData::picturePath(const QString &character) const
{
    if (character.size() != 1)
        return QString();
    const QChar c = character.at(0);
    // Never a path of its own: no separator, no dot, no control character.
    if (c == u'/' || c == u'\\' || c == u'.' || c == u':' || c.category() == QChar::Other_Control)
        return QString();
    return folder_ + QStringLiteral("/拆字图/") + character + QStringLiteral(".gif");
}

QString WubiData::loadablePicture(const QString &character)
{
    const QString path = picturePath(character);
    return !path.isEmpty() && pictures_.load(path) ? path : QString();
}

} // namespace orvane
