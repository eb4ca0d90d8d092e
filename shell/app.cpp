#include "shell/app.h"

#include "shell/fonts.h"
#include "shell/form1.h"
#include "shell/secondary_windows.h"

namespace orvane {

int runOrvane(QApplication &app)
{
    QApplication::setApplicationName(QStringLiteral("Orvane"));
    QApplication::setApplicationVersion(
        QStringLiteral("%1.%2.%3").arg(ORVANE_VERSION_MAJOR).arg(ORVANE_VERSION_MINOR).arg(ORVANE_VERSION_PATCH));
    installFontSubstitutions();
    Form1 form(QApplication::applicationDirPath());
    SecondaryWindows secondary(form);   // destroyed first: its windows may refer to the main window
    form.show();
    return app.exec();
}

} // namespace orvane
