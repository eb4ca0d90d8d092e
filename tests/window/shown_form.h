#pragma once
// The main window on a program folder, with the scripted services of the test, shown and exposed.
// Its learner's record is kept in `dataFolder`, or in a fresh temporary folder that goes with the
// window: never in the account's own data folder.
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "tests/common/tutor_fixture.h"
#include "ui/main_window.h"

namespace orvane::test {

inline std::unique_ptr<MainWindow> showMainWindow(const QString &folder, Fakes &fakes, QString dataFolder = {})
{
    QTemporaryDir *ownRecord = nullptr;
    if (dataFolder.isEmpty()) {
        ownRecord = new QTemporaryDir;
        dataFolder = ownRecord->path();
    }
    auto window = std::make_unique<MainWindow>(folder, MainWindowServices{.messages = &fakes.messages,
                                                                          .dialogs = &fakes.dialogs,
                                                                          .sounds = &fakes.sounds,
                                                                          .clock = &fakes.clock,
                                                                          .dataFolder = dataFolder});
    // Removed once the window, and with it the tutor that holds the record open, is gone.
    if (ownRecord)
        QObject::connect(window.get(), &QObject::destroyed, [ownRecord] { delete ownRecord; });
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        qWarning("main window not exposed");
    return window;
}

} // namespace orvane::test
