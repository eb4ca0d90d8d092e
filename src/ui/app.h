#pragma once
#include <QApplication>

namespace orvane {

// Sets up fonts, finds the program folder beside the executable, shows the main window and runs
// until the last window closes.
int runOrvane(QApplication &app);

} // namespace orvane
