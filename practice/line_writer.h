#pragma once
// Channel 2: a text file written line by line in GB18030 with CR LF.
#include <QFile>
#include <QStringEncoder>

namespace orvane {

class LineWriter {
public:
    bool open(const QString &path);   // created, or emptied when it exists
    bool writeLine(QStringView line);
    bool close();                     // false when something could not be written
    bool isOpen() const { return file_.isOpen(); }

private:
    QFile file_;
    QStringEncoder encoder_{"GB18030"};
    bool failed_ = false;
};

} // namespace orvane
