#include "engine/files/share_path.h"

#include <QTemporaryDir>

#include "engine/sources/text_sources.h"
#include "tests/common/tutor_fixture.h"

namespace orvane::test {
namespace {

// One table row: whether isSharePath accepts the path, and what shareUrl makes of it.
struct ShareCase {
    const char *name;
    QString path;
    bool share;
    QString url;   // empty: names no file on a share
};

TEST(SharePath, RecognisesSharePathsAndMakesTheUrlLibsmbclientReads)
{
    // The UTF-8 percent-encoding of the first case's share, folder and file names, kept apart so
    // that the case itself stays readable.
    const QString example = QStringLiteral("%E8%BF%9C%E7%A8%8B%E7%BB%83%E4%B9%A0%E5%86%85%E5%AE%B9/%E5%85%AD%E5%B9%B4%E7%BA%A7/"
                                           "%E8%AF%AD%E6%96%87%E6%95%99%E6%9D%90%E7%AC%AC17%E8%AF%BE.txt");
    // A path can count as a share path yet give no URL: missing host or share, a share with no
    // file, a NUL, credentials, port 0 or 65536, an empty or signed port. A UNC path has each
    // segment percent-encoded, including %, blank, +, @, ? and ;, so none reads as URL syntax. A
    // URL keeps its segments, port and options as written; only the scheme is lowered.
    const std::vector<ShareCase> cases = {
        {"UNC: the settings window's example, UTF-8 percent-encoded",
         QStringLiteral("\\\\192.168.1.100\\远程练习内容\\六年级\\语文教材第17课.txt"), true,
         QStringLiteral("smb://192.168.1.100/") + example},
        {"UNC: a host name, / and \\ mixed, doubled separators in the folders",
         QStringLiteral("\\\\teacher-pc/共享\\\\dir//a.txt"), true, QStringLiteral("smb://teacher-pc/%E5%85%B1%E4%BA%AB/dir/a.txt")},
        {"UNC: %, blank, +, @, ? and ; stay in their segment",
         QStringLiteral("\\\\h\\s\\50% a+b@c?d;e.txt"), true, QStringLiteral("smb://h/s/50%25%20a%2Bb%40c%3Fd%3Be.txt")},
        {"UNC without a host", QStringLiteral("\\\\\\s\\a.txt"), true, {}},
        {"UNC without a share", QStringLiteral("\\\\h\\\\a.txt"), true, {}},
        {"UNC of a share alone", QStringLiteral("\\\\h\\s"), true, {}},
        {"UNC of a share and a separator", QStringLiteral("\\\\h\\s\\"), true, {}},
        {"two backslashes alone", QStringLiteral("\\\\"), true, {}},
        {"UNC holding a NUL", QStringLiteral("\\\\h\\s\\a.txt") + QChar(0) + QStringLiteral("b"), true, {}},
        {"URL with a port and UTF-8 segments", QStringLiteral("smb://127.0.0.1:4445/远程练习内容/六年级/a.txt"), true,
         QStringLiteral("smb://127.0.0.1:4445/远程练习内容/六年级/a.txt")},
        {"URL, scheme in capitals", QStringLiteral("SMB://Host/Share/a.txt"), true, QStringLiteral("smb://Host/Share/a.txt")},
        {"URL, scheme in mixed case", QStringLiteral("Smb://h/s/a.txt"), true, QStringLiteral("smb://h/s/a.txt")},
        {"URL with libsmbclient's options", QStringLiteral("smb://h/s/a.txt?mb=1"), true, QStringLiteral("smb://h/s/a.txt?mb=1")},
        {"URL to an IPv6 address with a port", QStringLiteral("smb://[::1]:445/s/a.txt"), true, QStringLiteral("smb://[::1]:445/s/a.txt")},
        {"URL to an IPv6 address", QStringLiteral("smb://[::1]/s/a.txt"), true, QStringLiteral("smb://[::1]/s/a.txt")},
        {"URL with a user name", QStringLiteral("smb://guest@h/s/a.txt"), true, {}},
        {"URL with a user name and password", QStringLiteral("smb://u:p@h/s/a.txt"), true, {}},
        {"URL with port 0", QStringLiteral("smb://h:0/s/a.txt"), true, {}},
        {"URL with port 65536", QStringLiteral("smb://h:65536/s/a.txt"), true, {}},
        {"URL with an empty port", QStringLiteral("smb://h:/s/a.txt"), true, {}},
        {"URL with a signed port", QStringLiteral("smb://h:+445/s/a.txt"), true, {}},
        {"URL without a host", QStringLiteral("smb:///s/a.txt"), true, {}},
        {"URL of a share alone", QStringLiteral("smb://h/s/"), true, {}},
        {"URL of a host alone", QStringLiteral("smb://h"), true, {}},
        {"the scheme alone: never a browse of the network", QStringLiteral("smb://"), true, {}},
        {"URL with an encoded NUL", QStringLiteral("smb://h/s/a%00b.txt"), true, {}},
        {"a local path", QStringLiteral("/home/学生/a.txt"), false, {}},
        {"a Windows drive path", QStringLiteral("C:\\练习\\a.txt"), false, {}},
        {"one leading backslash", QStringLiteral("\\练习\\a.txt"), false, {}},
        {"a relative path with backslashes", QStringLiteral("练习\\\\a.txt"), false, {}},
        {"two leading slashes: a local path here", QStringLiteral("//h/s/a.txt"), false, {}},
        {"smb: with one slash", QStringLiteral("smb:/h/s/a.txt"), false, {}},
        {"another scheme", QStringLiteral("smbx://h/s/a.txt"), false, {}},
    };
    for (const ShareCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isSharePath(c.path), c.share);
        // Both checks run on every row, so a path that is not a share path must also give an empty
        // URL.
        EXPECT_EQ(shareUrl(c.path), c.url);
    }
}

TEST(SharePath, WindowsOpensTheUncPathOfAShareText)
{
    struct Case { const char *name; QString path; QString unc; };
    const std::vector<Case> cases = {
        {"UNC as written, / turned into \\ and doubled separators dropped",
         QStringLiteral("\\\\teacher-pc/共享\\\\六年级//a.txt"), QStringLiteral("\\\\teacher-pc\\共享\\六年级\\a.txt")},
        {"UNC keeps %, blanks and + as they are", QStringLiteral("\\\\h\\s\\50% a+b.txt"), QStringLiteral("\\\\h\\s\\50% a+b.txt")},
        {"URL segments percent-decoded", QStringLiteral("smb://192.168.1.100/%E8%BF%9C%E7%A8%8B/%E9%95%BF%E6%96%87.txt"),
         QStringLiteral("\\\\192.168.1.100\\远程\\长文.txt")},
        {"URL in capitals, with libsmbclient's options dropped", QStringLiteral("SMB://Host/Share/a.txt?mb=1"),
         QStringLiteral("\\\\Host\\Share\\a.txt")},
        {"URL naming the share port", QStringLiteral("smb://h:445/s/a.txt"), QStringLiteral("\\\\h\\s\\a.txt")},
        {"URL with another port: no UNC path reaches it", QStringLiteral("smb://127.0.0.1:4445/s/a.txt"), {}},
        {"URL whose segment decodes to a backslash", QStringLiteral("smb://h/s/..%5C..%5Cwindows%5Cwin.ini"), {}},
        {"URL whose segment decodes to a slash", QStringLiteral("smb://h/s/a%2Fb.txt"), {}},
        {"URL with a user name", QStringLiteral("smb://guest@h/s/a.txt"), {}},
        {"UNC of a share alone", QStringLiteral("\\\\h\\s"), {}},
        {"a local path", QStringLiteral("C:\\练习\\a.txt"), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(uncPath(c.path), c.unc);
    }
}

TEST(SharePath, TheFileNameIsTheOneTheShareHolds)
{
    struct Case { const char *name; QString path; QString fileName; };
    // A URL's last segment is percent-decoded with its options dropped, but a % that starts no
    // escape stays a literal %, as in 50%.txt. A local path gives its last component.
    const std::vector<Case> cases = {
        {"UNC", QStringLiteral("\\\\192.168.1.100\\远程练习内容\\六年级\\语文教材第17课.txt"), QStringLiteral("语文教材第17课.txt")},
        {"URL, percent-decoded", QStringLiteral("smb://h/s/%E9%95%BF%E6%96%87.txt"), QStringLiteral("长文.txt")},
        {"URL with options", QStringLiteral("smb://h/s/a%20b.txt?mb=1"), QStringLiteral("a b.txt")},
        {"URL with a % that starts no escape, as libsmbclient reads it", QStringLiteral("smb://h/s/50%.txt"), QStringLiteral("50%.txt")},
        {"a local path", QStringLiteral("/home/学生/练习.txt"), QStringLiteral("练习.txt")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fileNameOf(c.path), c.fileName);
    }

    // The converted copy of a shared text goes to the course folder under that name.
    QTemporaryDir folder;
    // The copy goes to the 练习文件 folder under the course folder, named after the shared file. The
    // decoded name keeps its extension's case (长文.TXT), and a name with no extension, such as 课文,
    // gets .txt added.
    const TextSources sources(folder.path());
    EXPECT_EQ(sources.convertedCopyPath(QStringLiteral("smb://h:445/s/%E9%95%BF%E6%96%87.TXT")),
              folder.path() + QStringLiteral("/练习文件/长文.TXT"));
    EXPECT_EQ(sources.convertedCopyPath(QStringLiteral("\\\\h\\s\\六年级\\课文")), folder.path() + QStringLiteral("/练习文件/课文.txt"));
}

} // namespace
} // namespace orvane::test
