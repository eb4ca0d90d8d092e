#pragma once
// The settings window without its widgets: the version and the shared-text path it shows, read from
// the configuration in the program folder; a missing or broken configuration is replaced by the
// default one.
#include <QString>

#include "engine/base/platform.h"

namespace orvane {

struct SharedTextSettingsModel {
    QString version = QStringLiteral("版本");
    QString sharedPath;   // the configured path, shown greyed
};

class SharedTextSettings {
public:
    SharedTextSettings(const QString &programFolder, MessageBoxes &messages);

    // The window's loading: version, then the configured path; a configuration that cannot be
    // read is replaced by the default one.
    void load();
    // Writes the default configuration; when the folder cannot be written, says so once.
    bool writeDefault();

    const SharedTextSettingsModel &model() const { return model_; }
    QString iniPath() const;

private:
    QString folder_;
    MessageBoxes &messages_;
    SharedTextSettingsModel model_;
};

} // namespace orvane
