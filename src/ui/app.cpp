#include "ui/app.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "ui/fonts.h"
#include "ui/main_window.h"
#include "ui/secondary_windows.h"

namespace orvane {

bool installQtTranslations(QApplication &app)
{
    // Qt's own words (the file dialogs, their questions and errors, the standard buttons, the kinds of
    // file) in Chinese, whatever the account's language: the rest of the program speaks only Chinese.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    auto *qtChinese = new QTranslator(&app);
    if (!qtChinese->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete qtChinese;
        return false;
    }
    return QApplication::installTranslator(qtChinese);
}

int runOrvane(QApplication &app)
{
    QApplication::setApplicationName(QStringLiteral("Orvane"));
    QApplication::setApplicationVersion(
        QStringLiteral("%1.%2.%3").arg(ORVANE_VERSION_MAJOR).arg(ORVANE_VERSION_MINOR).arg(ORVANE_VERSION_PATCH));
    installFontSubstitutions();
    installQtTranslations(app);
    MainWindow form(QApplication::applicationDirPath());
    SecondaryWindows secondary(form);   // destroyed first: its windows may refer to the main window
    form.show();
    return app.exec();
}

} // namespace orvane
