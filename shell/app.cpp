/*
 * Names the application and installs font substitutions, then shows the main form for the program
 * folder and runs the event loop.
 */
#include "shell/app.h"

#include "shell/fonts.h"
#include "shell/form1.h"

namespace orvane {

int runOrvane(QApplication &app)
{
    QApplication::setApplicationName(QStringLiteral("Orvane"));
    QApplication::setApplicationVersion(QStringLiteral("1.5.0"));
    installFontSubstitutions();
    Form1 form(QApplication::applicationDirPath());
    form.show();
    return app.exec();
}

} // namespace orvane
