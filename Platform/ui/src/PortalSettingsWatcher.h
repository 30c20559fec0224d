#pragma once

#include <QDBusVariant>
#include <QObject>
#include <QString>

namespace platform::ui {

class Notifier;

// Relays the settings portal's SettingChanged of the colour scheme to a notifier.
class PortalSettingsWatcher final : public QObject {
    Q_OBJECT

public:
    explicit PortalSettingsWatcher(Notifier& changes);

private Q_SLOTS:
    void settingChanged(const QString& settingsNamespace, const QString& key, const QDBusVariant& value);

private:
    Notifier& changes_;
};

}  // namespace platform::ui
