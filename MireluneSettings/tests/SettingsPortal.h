#pragma once

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QThread>

#include <atomic>
#include <string>

namespace mirelunesettings::testing {

// The desktop's settings portal as it documents itself (org.freedesktop.portal.Settings at
// /org/freedesktop/portal/desktop, name org.freedesktop.portal.Desktop), serving only the
// appearance's colour scheme: Read answers the value in a variant inside a variant, an unknown
// setting is an error, and a change is announced with SettingChanged. It answers from a thread
// of its own, so the main thread may wait for it. A virtual object, so it needs no generated
// meta-object code.
class SettingsPortal final : public QDBusVirtualObject {
public:
    explicit SettingsPortal(const std::string& busAddress, uint colorScheme);
    ~SettingsPortal() override;

    // Stores the new value and announces it, as the portal does when the desktop's changes.
    void change(uint colorScheme);
    int readCount() const { return reads_; }

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    QThread thread_;
    QDBusConnection bus_;
    std::atomic<uint> colorScheme_;
    std::atomic<int> reads_ = 0;
};

}  // namespace mirelunesettings::testing
