#include "shell/main_window.h"

namespace orvane {

// Shows the hints for the next character to type. The pictures and codes come with the code
// dictionary; until it is wired in, hints that are off leave everything unchanged.
void MainWindow::Helpme()
{
    if (Showhelp != QStringLiteral("T"))
        return;
}

} // namespace orvane
