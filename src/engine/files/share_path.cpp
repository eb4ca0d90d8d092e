#include "engine/files/share_path.h"

#include <QList>
#include <QUrl>
#include <algorithm>
#include <cctype>

namespace orvane {
namespace {

const QString kScheme = QStringLiteral("smb://");

bool isUrl(const QString &path)
{
    return path.startsWith(kScheme, Qt::CaseInsensitive);
}

// A host, with a port after its last colon when it has one; never a user name (an @).
bool isAuthority(QStringView authority)
{
    if (authority.isEmpty() || authority.contains(u'@'))
        return false;
    const qsizetype colon = authority.lastIndexOf(u':');
    if (colon < 0 || authority.indexOf(u']', colon) >= 0)
        return true;   // no port: a colon inside brackets belongs to an IPv6 address
    const QStringView port = authority.mid(colon + 1);
    const bool digits = !port.isEmpty() && port.size() <= 5
                        && std::all_of(port.begin(), port.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    return colon > 0 && digits && port.toUInt() >= 1 && port.toUInt() <= 65535;
}

// A share followed by a file: the share is the first segment, and some segment after it names something.
bool namesFileOnShare(const QList<QStringView> &segments)
{
    if (segments.size() < 2 || segments.front().isEmpty())
        return false;
    for (qsizetype i = 1; i < segments.size(); ++i)
        if (!segments.at(i).isEmpty())
            return true;
    return false;
}

QString urlFromUnc(const QString &path)
{
    const QString rest = path.mid(2).replace(QLatin1Char('\\'), QLatin1Char('/'));
    QList<QStringView> segments;
    for (QStringView s : QStringView(rest).tokenize(u'/'))
        segments.append(s);
    if (segments.isEmpty() || segments.front().isEmpty())
        return {};
    const QStringView host = segments.takeFirst();
    if (!namesFileOnShare(segments))
        return {};
    // libsmbclient decodes every %XX of its URL; encoding every byte but the unreserved ones also keeps
    // ? (its options), @ (a user name) and : (a port) inside the segment they belong to.
    QString url = kScheme + QString::fromLatin1(QUrl::toPercentEncoding(host.toString()));
    for (QStringView s : segments)
        if (!s.isEmpty())
            url += QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(s.toString()));
    return url;
}

// Decodes %XX as libsmbclient does: a % that two hex digits do not follow stays as it is.
QString percentDecoded(const QString &segment)
{
    const QByteArray bytes = segment.toUtf8();
    QByteArray decoded;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const bool escape = bytes[i] == '%' && i + 2 < bytes.size() && isxdigit(uchar(bytes[i + 1]))
                            && isxdigit(uchar(bytes[i + 2]));
        if (escape) {
            decoded.append(char(QByteArray::fromHex(bytes.mid(i + 1, 2)).at(0)));
            i += 2;
        } else {
            decoded.append(bytes[i]);
        }
    }
    return QString::fromUtf8(decoded);
}

QString checkedUrl(const QString &path)
{
    QStringView rest = QStringView(path).mid(kScheme.size());
    rest = rest.left(rest.indexOf(u'?'));   // libsmbclient's options
    const qsizetype slash = rest.indexOf(u'/');
    if (slash < 0 || !isAuthority(rest.left(slash)))
        return {};
    QList<QStringView> segments;
    for (QStringView s : rest.mid(slash + 1).tokenize(u'/'))
        segments.append(s);
    if (!namesFileOnShare(segments))
        return {};
    return kScheme + path.mid(kScheme.size());
}

} // namespace

bool isSharePath(const QString &path)
{
    return path.startsWith(QStringLiteral("\\\\")) || isUrl(path);
}

QString shareUrl(const QString &path)
{
    // libsmbclient takes a C string: a NUL, written or percent-encoded, would cut the path short.
    if (path.contains(QChar(0)) || (isUrl(path) && path.contains(QStringLiteral("%00"))))
        return {};
    if (isUrl(path))
        return checkedUrl(path);
    if (path.startsWith(QStringLiteral("\\\\")))
        return urlFromUnc(path);
    return {};
}

QString uncPath(const QString &path)
{
    const QString url = shareUrl(path);
    if (url.isEmpty())
        return {};
    QStringView rest = QStringView(url).mid(kScheme.size());
    rest = rest.left(rest.indexOf(u'?'));
    const qsizetype slash = rest.indexOf(u'/');
    QStringView authority = rest.left(slash);
    const qsizetype colon = authority.lastIndexOf(u':');
    if (colon >= 0 && authority.indexOf(u']', colon) < 0) {
        if (authority.mid(colon + 1).toUInt() != 445)
            return {};
        authority.truncate(colon);
    }
    QString unc = QStringLiteral("\\\\") + percentDecoded(authority.toString());
    for (QStringView s : rest.mid(slash + 1).tokenize(u'/')) {
        if (s.isEmpty())
            continue;
        const QString segment = percentDecoded(s.toString());
        if (segment.contains(u'\\') || segment.contains(u'/') || segment.contains(QChar(0)))
            return {};
        unc += u'\\' + segment;
    }
    return unc;
}

QString fileNameOf(const QString &path)
{
    if (isUrl(path)) {
        const QString withoutOptions = path.left(path.indexOf(QLatin1Char('?')));
        return percentDecoded(withoutOptions.mid(withoutOptions.lastIndexOf(QLatin1Char('/')) + 1));
    }
    return path.mid(std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/'))) + 1);
}

} // namespace orvane
