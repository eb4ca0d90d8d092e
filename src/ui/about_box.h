#pragma once
// The about box: the program's name, version and release, and a few words from its makers.
#include <QDialog>

namespace orvane {

class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(QWidget *parent = nullptr);

    QWidget *control(const QString &name) const { return findChild<QWidget *>(name); }

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace orvane
