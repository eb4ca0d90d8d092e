#pragma once
// The main window on a program folder, with the scripted services of the test, shown and exposed.
#include <QtTest>
#include <memory>

#include "shell/form1.h"
#include "tests/core/harness.h"

namespace orvane::test {

inline std::unique_ptr<Form1> showForm(const QString &folder, Fakes &fakes)
{
    auto form = std::make_unique<Form1>(folder, Form1Services{&fakes.messages, &fakes.dialogs, &fakes.sounds, &fakes.clock});
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get()))
        qWarning("main window not exposed");
    return form;
}

} // namespace orvane::test
