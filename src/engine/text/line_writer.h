#pragma once
// A text file written line by line in GB18030 with CR LF. The file appears (or
// replaces an older one) only when it is closed complete; a discarded one leaves no trace.
#include <QSaveFile>
#include <QStringEncoder>

namespace orvane {

class LineWriter {
public:
    bool open(const QString &path);
    bool writeLine(QStringView line);
    bool close();     // false when something could not be written
    void discard();
    bool isOpen() const { return file_.isOpen(); }

private:
    QSaveFile file_;
    QStringEncoder encoder_{"GB18030"};
    bool failed_ = false;
};

} // namespace orvane
