#pragma once

#include <QDBusMessage>
#include <QObject>

namespace platform::ui {

class Notifier;

// Relays the settings portal's SettingChanged of the colour scheme to a notifier.
class PortalSettingsWatcher final : public QObject {
    Q_OBJECT

public:
    explicit PortalSettingsWatcher(Notifier& changes);

private Q_SLOTS:
    // (namespace, key, value); only the colour scheme's change counts.
    void settingChanged(const QDBusMessage& message);

private:
    Notifier& changes_;
};

}  // namespace platform::ui
