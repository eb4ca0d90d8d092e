#pragma once
// The main window: creates its controls at their places, forwards every event to the tutor and
// renders the tutor's model back onto the controls.
#include <QCache>
#include <QLineEdit>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "engine/tutor/tutor.h"
#include "ui/main_window_controls.h"
#include "ui/qt_platform.h"

class QLabel;

namespace orvane {

// The input box: every key press goes through the window's one dispatcher first. Its panel is drawn
// flat, a white box in a one-pixel border (blue while it has the focus): the style's rounded,
// antialiased panel cost more than everything else the box draws on each key.
class InputBox : public QLineEdit {
public:
    InputBox(QWidget *parent, std::function<bool(QKeyEvent *)> onKey);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::function<bool(QKeyEvent *)> onKey_;
};

// The window's background picture. Draws only the parts a repaint asks for, piece by piece, rather
// than the whole picture through a clip: it lies under every control and takes part in most repaints.
class WindowBackground : public QWidget {
public:
    WindowBackground(QWidget *parent, QPixmap picture);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap picture_;
};

// Services a test may put in place of the Qt ones; a null one means the Qt implementation.
struct MainWindowServices {
    MessageBoxes *messages = nullptr;
    FileDialogs *dialogs = nullptr;
    SoundPlayer *sounds = nullptr;
    DayClock *clock = nullptr;
    // Where the learner's record is kept; empty means the account's data folder.
    QString dataFolder;
};

class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(const QString &programFolder, MainWindowServices services = {}, QWidget *parent = nullptr);
    ~MainWindow() override;

    Tutor &tutor() { return *tutor_; }
    QtPictureLoader &pictures() { return pictures_; }   // the tutor's picture loader, with its decoded pictures
    QLineEdit *inputBox() const { return inputBox_; }
    QLabel *label(const QString &name) const;   // a label or picture by its control name
    void render();

    // Secondary windows are shown by the shell; a hook lets the application provide them.
    std::function<void(SecondaryWindow)> showSecondary;

    static Key keyOf(int qtKey);   // the key the tutor knows, or Other

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;

private:
    bool handleKey(QKeyEvent *event, bool fromInputBox);
    void afterEvent(SecondaryWindow request = SecondaryWindow::None);

    // What each control shows now, so that a render touches only the controls whose content changed.
    struct LabelBinding {
        const LabelModel *model;
        QLabel *widget;
        LabelModel shown = {};
        bool rendered = false;
    };
    struct CellBinding {
        int cell;
        QLabel *widget;
        CellState shown = CellState::Untyped;
        bool rendered = false;
    };
    struct PictureBinding {
        ControlPlace control;
        QLabel *widget;
        QString shown = {};
        bool visible = false;
        bool rendered = false;
        std::unique_ptr<QCache<QString, QPixmap>> ready = std::make_unique<QCache<QString, QPixmap>>(16);
    };

    void addControl(const ControlPlace &control);
    QPixmap pixmapFor(const QString &source, QSize size);   // a picture file or a built-in picture
    static const QString &sourceOf(const PictureBinding &binding);
    // A picture as the binding draws it (`key` says how), converted and scaled once.
    QPixmap readyPixmap(PictureBinding &binding, const QString &source, const QString &key, int uncovered);
    void prepareNextPictures();
    QString lookAheadKey() const;

    QtPictureLoader pictures_;
    QtMessageBoxes messages_;
    QtFileDialogs dialogs_;
    QtSoundPlayer sounds_;
    QtDayClock dayClock_;
    std::unique_ptr<Tutor> tutor_;

    WindowBackground *background_ = nullptr;
    InputBox *inputBox_ = nullptr;
    QTimer clock_;
    int focusRequestsSeen_ = 0;
    bool rendering_ = false;
    bool shownOnce_ = false;
    bool afterFramePosted_ = false;   // the record's writes and the next pictures wait for the frame on screen
    QString lookedAheadFor_;          // the lookAheadKey() the next pictures were last readied for
    std::vector<LabelBinding> labelBindings_;
    std::vector<CellBinding> cellBindings_;
    std::vector<PictureBinding> pictureBindings_;
    QHash<QObject *, Spot> spots_;
    QHash<QString, QLabel *> byName_;
};

} // namespace orvane
