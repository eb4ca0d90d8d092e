#pragma once
// The function-key and settings window: lists the main window's keys and shows the shared-text
// path configured in the program folder, greyed; the configuration is edited in the file itself.
#include <QDialog>

#include "engine/sources/shared_text_settings.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace orvane {

class SettingsWindow : public QDialog {
    Q_OBJECT
public:
    // Loads at once: reads the configuration (writing the default one when it cannot be read).
    SettingsWindow(const QString &programFolder, MessageBoxes &messages, QWidget *parent = nullptr);

    QWidget *control(const QString &name) const { return findChild<QWidget *>(name); }

private:
    void render();

    SharedTextSettings settings_;
    QLabel *version_ = nullptr;
    QLineEdit *sharedPath_ = nullptr;
};

} // namespace orvane
