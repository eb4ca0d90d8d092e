#pragma once
// The Qt implementations of the platform services.
#include <QCache>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <functional>

#include "engine/base/platform.h"

class QWidget;
class QSoundEffect;

namespace orvane {

class QtMessageBoxes : public MessageBoxes {
public:
    // `beforeShow` lets the window bring its controls up to date while the box is open.
    QtMessageBoxes(std::function<QWidget *()> parent, std::function<void()> beforeShow = {})
        : parent_(std::move(parent)), beforeShow_(std::move(beforeShow)) {}
    MsgResult show(const QString &text, MsgIcon icon, MsgButtons buttons) override;

private:
    std::function<QWidget *()> parent_;
    std::function<void()> beforeShow_;
};

class QtFileDialogs : public FileDialogs {
public:
    QtFileDialogs(std::function<QWidget *()> parent, std::function<void()> beforeShow = {})
        : parent_(std::move(parent)), beforeShow_(std::move(beforeShow)) {}
    QString showOpen(const FileDialogSettings &settings) override;
    QString showSave(const FileDialogSettings &settings) override;

private:
    QString run(const FileDialogSettings &settings, bool save);
    std::function<QWidget *()> parent_;
    std::function<void()> beforeShow_;
};

// Qt Multimedia's sound effects; on Windows the system's own PlaySound, which needs no media framework.
class QtSoundPlayer : public SoundPlayer {
public:
    ~QtSoundPlayer() override;
    void play(const QString &path) override;

private:
#ifdef Q_OS_WIN
    QHash<QString, QByteArray> waves_;   // each sound's file, read when first played; a failed read stays empty
#else
    QHash<QString, QSoundEffect *> effects_;
    QSoundEffect *current_ = nullptr;
#endif
};

class QtDayClock : public DayClock {
public:
    float secondsSinceMidnight() override;
    QDateTime currentDateTime() override { return QDateTime::currentDateTime(); }

private:
    // The local time's offset from UTC, read again once a minute (zones change their offset on whole minutes):
    // asking the C library for local time each time costs it a look at the zone file.
    qint64 offsetMs_ = 0;
    qint64 offsetValidUntilMs_ = 0;   // since the epoch, UTC
};

// Decodes by content, whatever the file's extension, and keeps the pictures used most recently
// (up to kCacheKb of them) so that each is decoded once while it is in use.
class QtPictureLoader : public PictureLoader {
public:
    bool load(const QString &path) override;
    QImage image(const QString &path);   // a null image when it does not load

private:
    static constexpr int kCacheKb = 32 * 1024;
    QCache<QString, QImage> cache_{kCacheKb};   // costs in KB; a picture that does not load costs 1
};

} // namespace orvane
