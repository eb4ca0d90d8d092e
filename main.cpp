/*
 * Builds the Qt application and returns runOrvane's result as the exit code.
 */
#include <QApplication>

#include "shell/app.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    return orvane::runOrvane(app);
}
