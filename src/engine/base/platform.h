#pragma once
// The services the program asks of its platform. The Qt shell implements them; tests script fakes.
#include <QDateTime>
#include <QString>

namespace orvane {

enum class MsgIcon { None, Exclamation, Critical, Information };
enum class MsgButtons { Ok, OkCancel };
enum class MsgResult { Ok, Cancel };

// Something to tell the learner in a message box; an operation returns it and its window shows it.
struct Notice {
    QString text;
    MsgIcon icon = MsgIcon::Exclamation;
};

// Modal message box titled with the program title. A CR in the text is a line break.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    virtual MsgResult show(const QString &text, MsgIcon icon, MsgButtons buttons) = 0;
};

// The settings of the open and save dialogs.
struct FileDialogSettings {
    QString fileName;
    QString initDir;
    QString defaultExt;
    QString filter;   // "description|pattern"
};

// Modal open and save dialogs; an empty result means the learner cancelled.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    virtual QString showOpen(const FileDialogSettings &settings) = 0;
    virtual QString showSave(const FileDialogSettings &settings) = 0;
};

// Starts a sound and returns at once; a new sound cuts off one still playing.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    virtual void play(const QString &path) = 0;
};

// Seconds since local midnight, with the fraction of the second; and the local date and time, for
// the learner's record.
class DayClock {
public:
    virtual ~DayClock() = default;
    virtual float secondsSinceMidnight() = 0;
    virtual QDateTime currentDateTime() = 0;
};

// Loads a picture file for display; false when it is missing or does not decode.
class PictureLoader {
public:
    virtual ~PictureLoader() = default;
    virtual bool load(const QString &path) = 0;
};

struct Platform {
    MessageBoxes &messages;
    FileDialogs &dialogs;
    SoundPlayer &sounds;
    DayClock &clock;
    PictureLoader &pictures;
};

} // namespace orvane
