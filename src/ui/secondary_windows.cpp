#include "ui/secondary_windows.h"

#include <QEvent>
#include <QWindow>

#include "ui/about_box.h"
#include "ui/lookup_window.h"
#include "ui/main_window.h"
#include "ui/mistake_book_window.h"
#include "ui/settings_window.h"

namespace orvane {

SecondaryWindows::SecondaryWindows(MainWindow &form, MessageBoxes *messages, FileDialogs *dialogs)
    : form_(&form), givenMessages_(messages), givenDialogs_(dialogs)
{
    if (!messages) {
        ownMessages_ = std::make_unique<QtMessageBoxes>([this]() -> QWidget * { return form_.data(); });
        messages = ownMessages_.get();
    }
    messages_ = messages;
    setFactory(SecondaryWindow::Settings, [this] {
        return new SettingsWindow(form_->tutor().programFolder(), *messages_);
    });
    setFactory(SecondaryWindow::Lookup, [this] {
        return new LookupWindow(form_->tutor().characterLookup(), form_->pictures(), givenMessages_);
    });
    setFactory(SecondaryWindow::About, [] { return new AboutBox; });
    setFactory(SecondaryWindow::MistakeBook, [this] {
        return new MistakeBookWindow(form_->tutor().mistakeBook(), form_->pictures(), [form = form_](bool opened) {
            if (!form)
                return;
            form->render();
            if (opened) {
                form->raise();
                form->activateWindow();
            }
        }, {.messages = givenMessages_, .dialogs = givenDialogs_});
    });
    form.showSecondary = [this](SecondaryWindow kind) { show(kind); };
    form.installEventFilter(this);
}

SecondaryWindows::~SecondaryWindows()
{
    if (form_)
        form_->showSecondary = nullptr;
    for (auto &entry : open_)
        delete entry.second.data();
}

void SecondaryWindows::setFactory(SecondaryWindow kind, Factory factory)
{
    factories_[kind] = std::move(factory);
}

QDialog *SecondaryWindows::window(SecondaryWindow kind) const
{
    const auto found = open_.find(kind);
    return found == open_.end() ? nullptr : found->second.data();
}

QDialog *SecondaryWindows::show(SecondaryWindow kind)
{
    QDialog *dialog = window(kind);
    if (!dialog) {
        const auto factory = factories_.find(kind);
        if (factory == factories_.end() || !factory->second)
            return nullptr;
        dialog = factory->second();
        if (!dialog)
            return nullptr;
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        // Once closed it is gone for this registry, even before its deletion comes round.
        connect(dialog, &QDialog::finished, this, [this, kind, dialog] {
            if (window(kind) == dialog)
                open_.erase(kind);
        });
        open_[kind] = dialog;
        // Kept above the main window as its tool dialog, and first shown over its middle.
        if (form_ && form_->isVisible()) {
            dialog->winId();
            if (QWindow *handle = dialog->windowHandle())
                handle->setTransientParent(form_->windowHandle());
            dialog->move(form_->geometry().center() - dialog->rect().center());
        }
    }
    dialog->show();
    if (dialog->isMinimized())
        dialog->showNormal();
    dialog->raise();
    dialog->activateWindow();
    return dialog;
}

// A window tied to the main window would close the program with it: when the main window
// closes, the lookup, settings and about windows become windows of their own. The 错字本 works on
// the main window's practice and closes with it.
bool SecondaryWindows::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Close && watched == form_.data()) {
        if (QDialog *book = window(SecondaryWindow::MistakeBook))
            book->close();
        for (auto &entry : open_) {
            if (entry.second && entry.second->windowHandle())
                entry.second->windowHandle()->setTransientParent(nullptr);
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace orvane
