#pragma once
// The lookup window: type a character, see its code and how it splits into roots.
#include <QDialog>
#include <QTimer>

#include "engine/wubi/character_lookup.h"
#include "ui/qt_platform.h"

class QLabel;
class QLineEdit;

namespace orvane {

class LookupWindow : public QDialog {
    Q_OBJECT
public:
    // Shows the pictures as `pictures` decoded them for the look-ups (the loader behind the lookup's
    // Wubi data). What a look-up tells goes to `messages`, or to Qt's over this window when it is null.
    LookupWindow(CharacterLookup lookup, QtPictureLoader &pictures, MessageBoxes *messages = nullptr,
                 QWidget *parent = nullptr);

    QLineEdit *characterBox() const { return characterBox_; }
    QLabel *label(const QString &name) const;

private:
    void render();

    CharacterLookup lookup_;
    QtPictureLoader &pictures_;
    QtMessageBoxes ownMessages_;
    MessageBoxes &messages_;
    QLabel *picture_ = nullptr;
    QLabel *notFound_ = nullptr;
    QLabel *codeLetters_[4] = {};
    QLineEdit *characterBox_ = nullptr;
    QTimer focusTimer_;
    QString shownPicture_;
};

} // namespace orvane
