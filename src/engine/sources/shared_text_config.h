#pragma once
// The configuration of the shared practice text, 远程内容.ini: its second field is the path line
// "Path=" followed by the path of the text.
#include <QString>
#include <optional>

namespace orvane {

// The configuration file in the program folder.
QString configurationPath(const QString &programFolder);

// Reads the first two fields; nothing when the file is missing or holds fewer.
std::optional<QString> readPathLine(const QString &iniPath);

// True when the path line starts with "path=", "Path=" or "PATH=".
bool hasPathPrefix(const QString &pathLine);

// The configured path, or empty when the line is too short to hold one (7 characters or fewer).
QString configuredPath(const QString &pathLine);

// The example path the configuration and the settings window show.
QString examplePath();

// Writes the default configuration, replacing what was there. False when it cannot be written.
bool writeDefaultConfiguration(const QString &iniPath);

} // namespace orvane
