#pragma once
// The main window: creates its controls at their places, forwards every event to the core and
// renders the core's model back onto the controls.
#include <QLineEdit>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "shell/main_window.h"
#include "shell/qt_platform.h"

class QLabel;

namespace orvane {

// The input box: every key press goes through the window's one dispatcher first.
class InputBox : public QLineEdit {
public:
    InputBox(QWidget *parent, std::function<bool(QKeyEvent *)> onKey) : QLineEdit(parent), onKey_(std::move(onKey)) {}

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::function<bool(QKeyEvent *)> onKey_;
};

// Services a test may put in place of the Qt ones; a null one means the Qt implementation.
struct Form1Services {
    MessageBoxes *messages = nullptr;
    FileDialogs *dialogs = nullptr;
    SoundPlayer *sounds = nullptr;
    DayClock *clock = nullptr;
};

class Form1 : public QWidget {
    Q_OBJECT
public:
    explicit Form1(const QString &programFolder, Form1Services services = {}, QWidget *parent = nullptr);
    ~Form1() override;

    MainWindow &core() { return *core_; }
    QLineEdit *txtInput() const { return txtInput_; }
    QLabel *label(const QString &name) const;   // a label or picture by its control name
    void render();

    // Secondary windows are shown by the shell; a hook lets the application provide them.
    std::function<void(SecondaryWindow)> showSecondary;

    static int keyCode(int qtKey);   // the key code the handlers know, or the Qt key itself

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool handleKey(QKeyEvent *event, bool fromInputBox);
    void afterEvent(SecondaryWindow request = SecondaryWindow::None);

    struct LabelBinding { LabelModel *model; QLabel *widget; };
    struct PictureBinding { PictureModel *model; QLabel *widget; QString shown; };

    QLabel *addLabel(const QString &name, int left, int top, int width, int height, LabelModel *model);
    QLabel *addPicture(const QString &name, int left, int top, int width, int height, PictureModel *model,
                       bool stretch, Spot spot = Spot::Other);
    QPixmap pixmapFor(const QString &source, QSize size);

    QtPictureLoader pictures_;
    QtMessageBoxes messages_;
    QtFileDialogs dialogs_;
    QtSoundPlayer sounds_;
    QtDayClock clock_;
    std::unique_ptr<MainWindow> core_;

    QLabel *background_ = nullptr;
    InputBox *txtInput_ = nullptr;
    QTimer timer1_;
    int focusRequestsSeen_ = 0;
    bool rendering_ = false;
    std::vector<LabelBinding> labels_;
    std::vector<PictureBinding> pictureBindings_;
    QHash<QObject *, Spot> spots_;
    QHash<QString, QLabel *> byName_;
};

} // namespace orvane
