#pragma once
// The secondary windows (settings, lookup, about, 错字本), each at most once: showing one creates and
// loads it when it is not loaded, shows it modeless and brings it to the front; closing it destroys
// it, so the next show loads it afresh. They are top-level windows of their own: closing the main window leaves them
// open, and the program ends with its last window.
#include <QDialog>
#include <QObject>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>

#include "engine/tutor/tutor.h"
#include "ui/qt_platform.h"

namespace orvane {

class MainWindow;

class SecondaryWindows : public QObject {
    Q_OBJECT
public:
    using Factory = std::function<QDialog *()>;

    // Registers the program's windows and takes over `form.showSecondary`. Message boxes and file
    // dialogs of the windows go to `messages` and `dialogs`, or to Qt's over each window when null.
    explicit SecondaryWindows(MainWindow &form, MessageBoxes *messages = nullptr, FileDialogs *dialogs = nullptr);
    ~SecondaryWindows() override;

    // Replaces the window a kind creates; an empty factory leaves requests for that kind unhandled.
    void setFactory(SecondaryWindow kind, Factory factory);
    // The window shown, or null when the kind has no factory.
    QDialog *show(SecondaryWindow kind);
    // The loaded window of a kind, or null.
    QDialog *window(SecondaryWindow kind) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<MainWindow> form_;
    std::unique_ptr<QtMessageBoxes> ownMessages_;
    MessageBoxes *messages_;
    MessageBoxes *givenMessages_;
    FileDialogs *givenDialogs_;
    std::map<SecondaryWindow, Factory> factories_;
    std::map<SecondaryWindow, QPointer<QDialog>> open_;
};

} // namespace orvane
