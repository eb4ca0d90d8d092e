#pragma once
#include <QString>

namespace orvane {

// The caption of the file-name strip: a long path keeps the start of its folder and the end of
// its name.
QString fileNameCaption(const QString &fname);

} // namespace orvane
