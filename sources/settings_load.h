#pragma once
// The settings window without its widgets: what it shows of the shared-text configuration and the
// loading that reads the configuration on a channel of its own, replacing a missing or broken file.
#include <QString>

#include "practice/field_reader.h"
#include "shell/platform.h"

namespace orvane {

struct ReadandsetModel {
    QString lblVersion = QStringLiteral("版本");
    QString setfilename;   // the configured path, shown greyed
};

class ReadandsetCore {
public:
    ReadandsetCore(const QString &programFolder, MessageBoxes &messages);

    // The window's loading: version, then the configured path; a configuration that cannot be
    // read is replaced by the default one.
    void load();
    // Writes the default configuration; when the folder cannot be written, says so once.
    bool writeDefault();

    const ReadandsetModel &model() const { return model_; }
    QString iniPath() const;

private:
    QString folder_;
    MessageBoxes &messages_;
    FieldReader channel7_;
    ReadandsetModel model_;
};

} // namespace orvane
