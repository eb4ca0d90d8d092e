#pragma once
// Where practice texts come from and where what belongs to them goes: the course folder 练习文件,
// a text's progress file in 练习进度, the converted copy of a long text, and the shared text named
// in 远程内容.ini (or the help text on sharing when no path is set). Where the program folder cannot
// take a progress file or a converted copy (installed read-only for the learners), they go to the
// same folders in the account's data folder instead, and a progress file found there comes first.
#include <QString>

namespace orvane {

struct SharedTextChoice {
    enum class Status { ConfigMissing, ConfigMalformed, Chosen };
    Status status = Status::ConfigMissing;
    QString path;   // with Chosen: the configured text, or the help text when none is configured
};

class TextSources {
public:
    // No data folder: everything stays in the program folder.
    explicit TextSources(const QString &programFolder, const QString &dataFolder = {})
        : folder_(programFolder), dataFolder_(dataFolder)
    {
    }

    QString practiceFolder() const { return folder_ + QStringLiteral("/练习文件"); }
    QString progressFolder() const { return folder_ + QStringLiteral("/练习进度"); }
    QString configPath() const;

    // The progress file of a text: its base name with ".SAV" in a progress folder. Names that
    // differ only in letter case share one file, wherever the file system tells them apart. The one in
    // the data folder when it is there, else the program folder's unless that cannot take it.
    QString progressPath(const QString &textPath) const;
    // The progress file of a text in the program folder's progress folder.
    QString programProgressPath(const QString &textPath) const;
    // progressPath(), with its folder made; a text first practised where the program folder could be
    // written goes on from the line reached there when its progress moves to the data folder.
    QString readyProgressPath(const QString &textPath) const;
    // Where the converted copy of a text is written first: its name in the course folder (or the data
    // folder's 练习文件 when the course folder cannot take it), as a .txt.
    QString convertedCopyPath(const QString &textPath) const;
    // The shared text as the configuration names it.
    SharedTextChoice sharedText() const;

private:
    QString folder_;
    QString dataFolder_;
};

// Only .txt files open as practice texts (letter case aside).
bool isPracticeTextName(const QString &path);
// The name with ".txt" added unless it ends in it already.
QString withPracticeExtension(QString path);
// True when both names lead to one file: the same text, or another spelling of the same file
// (a link, a relative path, letter case on a file system that ignores it).
bool sameFile(const QString &a, const QString &b);
// The caption of the file-name strip: a long path keeps the start of its folder and the end of its name.
QString fileNameCaption(const QString &path);

} // namespace orvane
