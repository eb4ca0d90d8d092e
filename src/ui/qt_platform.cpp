#include "ui/qt_platform.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QImageReader>
#include <QMessageBox>
#ifdef Q_OS_WIN
#include <qt_windows.h>
#include <mmsystem.h>
#else
#include <QSoundEffect>
#endif
#include <QTime>
#include <QTreeView>
#include <QUrl>

namespace orvane {
namespace {

// Qt sizes the detail view's columns for short English samples, which cuts Chinese types and local
// dates: once a folder is read, the size, type and date columns take the width of what they show and
// the name column the rest.
void fitColumnsWhenRead(QFileDialog &dialog)
{
    auto *files = dialog.findChild<QTreeView *>();
    auto *model = dialog.findChild<QFileSystemModel *>();
    if (!files || !model)
        return;   // the platform's own dialog
    QObject::connect(model, &QFileSystemModel::directoryLoaded, files, [files] {
        QHeaderView *columns = files->header();
        int others = 0;
        for (int column = 1; column < columns->count(); ++column) {
            files->resizeColumnToContents(column);
            others += columns->isSectionHidden(column) ? 0 : columns->sectionSize(column);
        }
        columns->resizeSection(0, std::max(columns->sectionSize(0), files->viewport()->width() - others));
    });
}

} // namespace

MsgResult QtMessageBoxes::show(const QString &text, MsgIcon icon, MsgButtons buttons)
{
    if (beforeShow_)
        beforeShow_();
    QMessageBox box(parent_());
    box.setWindowTitle(QStringLiteral("Orvane"));
    QString shown = text;
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    box.setText(shown);
    switch (icon) {
    case MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MsgIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    }
    if (buttons == MsgButtons::OkCancel) {
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
        box.button(QMessageBox::Cancel)->setText(QStringLiteral("取消"));
    } else {
        box.setStandardButtons(QMessageBox::Ok);
        box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    }
    box.setDefaultButton(QMessageBox::Ok);
    return box.exec() == QMessageBox::Ok ? MsgResult::Ok : MsgResult::Cancel;
}

QString QtFileDialogs::showOpen(const FileDialogSettings &settings) { return run(settings, false); }
QString QtFileDialogs::showSave(const FileDialogSettings &settings) { return run(settings, true); }

QString QtFileDialogs::run(const FileDialogSettings &settings, bool save)
{
    if (beforeShow_)
        beforeShow_();
    QFileDialog dialog(parent_(), save ? QStringLiteral("另存为") : QStringLiteral("打开"), settings.initDir);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // "description|pattern": the description already names its pattern in parentheses.
    const qsizetype bar = settings.filter.indexOf(QLatin1Char('|'));
    if (bar > 0) {
        const QString description = settings.filter.left(bar);
        const QString pattern = settings.filter.mid(bar + 1);
        dialog.setNameFilter(description.endsWith(QLatin1Char('(') + pattern + QLatin1Char(')'))
                                 ? description
                                 : description + QStringLiteral(" (") + pattern + QLatin1Char(')'));
    }
    QString suffix = settings.defaultExt;
    suffix.remove(QStringLiteral("*.")).remove(QLatin1Char('.'));
    dialog.setDefaultSuffix(suffix);
    if (!settings.fileName.isEmpty())
        dialog.selectFile(settings.fileName);
    dialog.resize(760, 440);   // room for the four columns of the detail view, on a screen of 1024 × 600
    fitColumnsWhenRead(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

#ifdef Q_OS_WIN
QtSoundPlayer::~QtSoundPlayer()
{
    PlaySoundW(nullptr, nullptr, 0);   // stops a sound still playing from memory about to be freed
}

void QtSoundPlayer::play(const QString &path)
{
    auto wave = waves_.find(path);
    if (wave == waves_.end()) {
        // Read once, when first played. A missing sound is silent; so is anything but a regular file.
        QByteArray bytes;
        QFile file(path);
        if (QFileInfo(path).isFile() && file.open(QIODevice::ReadOnly))
            bytes = file.readAll();
        wave = waves_.insert(path, bytes);
    }
    // A sound that is playing stops for the new one, as with the sound effects elsewhere.
    if (wave->isEmpty())
        PlaySoundW(nullptr, nullptr, 0);
    else
        PlaySoundW(reinterpret_cast<LPCWSTR>(wave->constData()), nullptr, SND_MEMORY | SND_ASYNC | SND_NODEFAULT);
}
#else
QtSoundPlayer::~QtSoundPlayer()
{
    qDeleteAll(effects_);
}

void QtSoundPlayer::play(const QString &path)
{
    if (current_)
        current_->stop();
    current_ = nullptr;
    QSoundEffect *effect = effects_.value(path);
    if (!effect) {
        // Looked at once, when first played. A missing sound is silent; so is anything but a regular
        // file (a FIFO would block the loader for good).
        if (!QFileInfo(path).isFile())
            return;
        effect = new QSoundEffect;
        effect->setSource(QUrl::fromLocalFile(path));
        effects_.insert(path, effect);
    }
    current_ = effect;
    effect->play();
}
#endif

float QtDayClock::secondsSinceMidnight()
{
    constexpr qint64 minuteMs = 60 * 1000, dayMs = 24 * 60 * minuteMs;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (now >= offsetValidUntilMs_ || now < offsetValidUntilMs_ - minuteMs) {   // also when the clock was set back
        offsetMs_ = qint64(QDateTime::fromMSecsSinceEpoch(now).offsetFromUtc()) * 1000;
        offsetValidUntilMs_ = (now / minuteMs + 1) * minuteMs;
    }
    const qint64 local = ((now + offsetMs_) % dayMs + dayMs) % dayMs;
    return static_cast<float>(local) / 1000.0f;
}

bool QtPictureLoader::load(const QString &path)
{
    return !image(path).isNull();
}

QImage QtPictureLoader::image(const QString &path)
{
    if (const QImage *kept = cache_.object(path))
        return *kept;
    QImage decoded;
    // Only a regular file: reading a FIFO would block the window until someone writes to it.
    if (QFileInfo(path).isFile()) {
        QImageReader reader(path);
        reader.setDecideFormatFromContent(true);
        decoded = reader.read();
    }
    cache_.insert(path, new QImage(decoded), 1 + int(decoded.sizeInBytes() / 1024));
    return decoded;
}

} // namespace orvane
