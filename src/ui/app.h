#pragma once
#include <QApplication>

namespace orvane {

// Qt's Chinese translations (Debian's qt6-translations-l10n) and the Chinese locale, so that Qt's
// standard dialogs and buttons speak Chinese; false when the translations are not installed.
bool installQtTranslations(QApplication &app);

// Sets up fonts, finds the program folder beside the executable, shows the main window and runs
// until the last window closes.
int runOrvane(QApplication &app);

} // namespace orvane
