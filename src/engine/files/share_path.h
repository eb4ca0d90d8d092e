#pragma once
// Paths of texts on a Windows share: a UNC path \\host\share\dir\file.txt, or an
// smb://host[:port]/share/dir/file.txt URL. On Linux libsmbclient reads the URL; on Windows the file
// system opens the UNC path itself.
#include <QString>

namespace orvane {

// True for a path that starts with \\ or with smb:// (the scheme in any letter case). Such a path is
// never opened as a local file, even when it names no file on a share.
bool isSharePath(const QString &path);

// The smb:// URL that libsmbclient reads for a share path: UNC segments percent-encoded as UTF-8, an
// smb:// URL as it is written. Empty when the path names no file on a share: no host, no share, no
// file, a port that is not one, or a user name in the URL (texts are read as a guest only).
QString shareUrl(const QString &path);

// The UNC path Windows opens for a share path: a UNC path as it is written (its / turned into \), an
// smb:// URL's segments percent-decoded. Empty when the path names no file on a share, or when it cannot
// be a UNC path: a port other than 445 (the file system knows no other), or a segment that decodes to
// a separator or a NUL.
QString uncPath(const QString &path);

// The name of the file a path ends in: what follows its last / or \, percent-decoded in an smb:// URL.
QString fileNameOf(const QString &path);

} // namespace orvane
