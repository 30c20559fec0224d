#include "SettingsPortal.h"

#include <QCoreApplication>
#include <QDBusMessage>

#include <stdexcept>

namespace mirelunesettings::testing {
namespace {

const QString portalName = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString appearance = QStringLiteral("org.freedesktop.appearance");
const QString colorSchemeKey = QStringLiteral("color-scheme");

}  // namespace

SettingsPortal::SettingsPortal(const std::string& busAddress, uint colorScheme)
    : bus_(QDBusConnection::connectToBus(QString::fromStdString(busAddress), QStringLiteral("settings-portal"))), colorScheme_(colorScheme) {
    if (!bus_.isConnected()) throw std::runtime_error("the portal cannot reach the bus: " + bus_.lastError().message().toStdString());
    if (!bus_.registerObject(portalPath, this, QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals))
        throw std::runtime_error("the portal cannot export its object");
    if (!bus_.registerService(portalName)) throw std::runtime_error("the portal cannot take its name");
    thread_.setObjectName(QStringLiteral("settings-portal"));
    thread_.start();
    moveToThread(&thread_);
}

SettingsPortal::~SettingsPortal() {
    bus_.unregisterService(portalName);
    bus_.unregisterObject(portalPath);
    // Back to the thread that destroys it, before its own thread ends.
    QThread* home = QCoreApplication::instance()->thread();
    QMetaObject::invokeMethod(this, [this, home] { moveToThread(home); }, Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
    QDBusConnection::disconnectFromBus(QStringLiteral("settings-portal"));
}

void SettingsPortal::change(uint colorScheme) {
    colorScheme_ = colorScheme;
    auto signal = QDBusMessage::createSignal(portalPath, QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("SettingChanged"));
    signal << appearance << colorSchemeKey << QVariant::fromValue(QDBusVariant(QVariant::fromValue(colorScheme)));
    if (!bus_.send(signal)) throw std::runtime_error("the portal cannot announce the change");
}

QDBusVariant SettingsPortal::Read(const QString& settingsNamespace, const QString& key) {
    ++reads_;
    if (settingsNamespace != appearance || key != colorSchemeKey) {
        sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"), QStringLiteral("Requested setting not found"));
        return {};
    }
    return QDBusVariant(QVariant::fromValue(QDBusVariant(QVariant::fromValue(uint(colorScheme_)))));
}

}  // namespace mirelunesettings::testing
