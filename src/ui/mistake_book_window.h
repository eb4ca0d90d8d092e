#pragma once
// The 错字本 window: the weak characters weakest first, with their pictures, codes and keys; taking one
// out and undoing that, how many right tries in a row take one out, practising them, exporting the
// record; and the progress chart of one text or all. Rendered from MistakeBook, in the main window's
// fonts and colours.
#include <QDialog>
#include <functional>

#include "engine/tutor/mistake_book.h"
#include "ui/qt_platform.h"

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableView;

namespace orvane {

class MistakeBookTable;
class ProgressChart;

// Services a test may put in place of Qt's over the 错字本 window.
struct MistakeBookServices {
    MessageBoxes *messages = nullptr;
    FileDialogs *dialogs = nullptr;
};

class MistakeBookWindow : public QDialog {
    Q_OBJECT
public:
    // Shows the pictures as `pictures` decoded them for `book`. After 练习错字, `showPractice` brings the
    // main window up to date, and to the front when the practice text `opened`.
    MistakeBookWindow(MistakeBook book, QtPictureLoader &pictures, std::function<void(bool opened)> showPractice,
                      MistakeBookServices services = {}, QWidget *parent = nullptr);
    ~MistakeBookWindow() override;

    QWidget *control(const QString &name) const;   // a control by its objectName
    QTableView *table() const { return table_; }
    ProgressChart *chart() const { return chart_; }
    // Reads the record afresh: the book, the texts and the chart.
    void reload();

protected:
    void changeEvent(QEvent *event) override;

private:
    void render();
    void showChosenText();
    QString selectedCharacter() const;
    void select(int row);

    MistakeBook book_;
    QtMessageBoxes ownMessages_;
    QtFileDialogs ownDialogs_;
    MessageBoxes &messages_;
    FileDialogs &dialogs_;
    std::function<void(bool)> showPractice_;
    MistakeBookTable *rows_ = nullptr;
    QLabel *unavailable_ = nullptr;
    QLabel *count_ = nullptr;
    QTableView *table_ = nullptr;
    QPushButton *takeOut_ = nullptr;
    QPushButton *undo_ = nullptr;
    QPushButton *practise_ = nullptr;
    QPushButton *export_ = nullptr;
    QSpinBox *leaveAfter_ = nullptr;
    QComboBox *text_ = nullptr;
    ProgressChart *chart_ = nullptr;
    bool staleWhileAway_ = false;
};

} // namespace orvane
