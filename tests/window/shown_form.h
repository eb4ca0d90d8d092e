#pragma once
// The main window on a program folder, with the scripted services of the test, shown and exposed.
#include <QtTest>
#include <memory>

#include "tests/common/tutor_fixture.h"
#include "ui/main_window.h"

namespace orvane::test {

inline std::unique_ptr<MainWindow> showMainWindow(const QString &folder, Fakes &fakes)
{
    auto window = std::make_unique<MainWindow>(
        folder, MainWindowServices{.messages = &fakes.messages, .dialogs = &fakes.dialogs, .sounds = &fakes.sounds, .clock = &fakes.clock});
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        qWarning("main window not exposed");
    return window;
}

} // namespace orvane::test
