#pragma once
// The function-key and settings window: lists the main window's keys and shows the shared-text
// path configured in the program folder, greyed; the configuration is edited in the file itself.
#include <QDialog>

#include "sources/settings_load.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace orvane {

class Readandset : public QDialog {
    Q_OBJECT
public:
    // Loads at once: reads the configuration (writing the default one when it cannot be read).
    Readandset(const QString &programFolder, MessageBoxes &messages, QWidget *parent = nullptr);

    QWidget *control(const QString &name) const { return findChild<QWidget *>(name); }

private:
    void render();

    ReadandsetCore core_;
    QLabel *lblVersion_ = nullptr;
    QLineEdit *setfilename_ = nullptr;
};

} // namespace orvane
