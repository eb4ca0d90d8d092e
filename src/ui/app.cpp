#include "ui/app.h"

#include "ui/fonts.h"
#include "ui/main_window.h"
#include "ui/secondary_windows.h"

namespace orvane {

int runOrvane(QApplication &app)
{
    QApplication::setApplicationName(QStringLiteral("Orvane"));
    QApplication::setApplicationVersion(
        QStringLiteral("%1.%2.%3").arg(ORVANE_VERSION_MAJOR).arg(ORVANE_VERSION_MINOR).arg(ORVANE_VERSION_PATCH));
    installFontSubstitutions();
    MainWindow form(QApplication::applicationDirPath());
    SecondaryWindows secondary(form);   // destroyed first: its windows may refer to the main window
    form.show();
    return app.exec();
}

} // namespace orvane
