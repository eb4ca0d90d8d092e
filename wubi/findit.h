#pragma once
// The lookup window: type a character, see its code and how it splits into roots.
#include <QDialog>
#include <QTimer>

#include "wubi/findit_core.h"

class QLabel;
class QLineEdit;

namespace orvane {

class MainWindow;
class QtPictureLoader;

class Findit : public QDialog {
    Q_OBJECT
public:
    Findit(MainWindow &core, QWidget *parent = nullptr);

    QLineEdit *txtfindit() const { return txtfindit_; }
    QLabel *label(const QString &name) const;

private:
    void render();

    FinditCore core_;
    QLabel *imgfind_ = nullptr;
    QLabel *lbnotfind_ = nullptr;
    QLabel *lbbm_[4] = {};
    QLineEdit *txtfindit_ = nullptr;
    QTimer timer1_;
    QString shownPicture_;
};

} // namespace orvane
