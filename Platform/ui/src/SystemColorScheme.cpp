/*
 * Answers whether the system is dark or light from the first source that knows: a process-wide
 * override, the desktop portal's setting, then the application palette. The answer is not cached,
 * so without an override each question makes a blocking D-Bus call. Changes travel separately: a
 * portal signal or a new override fires one shared notifier, which carries no value, so a listener
 * has to ask again.
 */
#include <platform/ui/Appearance.h>
#include <platform/ui/Notifier.h>

#include "PortalSettingsWatcher.h"

#include <QDBusConnection>
#include <QDBusVariant>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QPalette>

namespace platform::ui {
namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString portalInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearanceNamespace = QStringLiteral("org.freedesktop.appearance");
const QString colorSchemeKey = QStringLiteral("color-scheme");
// A missing portal answers at once; a hung one must not hold the window up for long.
constexpr int portalTimeoutMs = 500;

// An empty value means that no override is set and the system is asked.
std::optional<ColorScheme>& colorSchemeOverride() {
    static std::optional<ColorScheme> value;
    return value;
}

// Read wraps the value in a second variant; SettingChanged does not.
QVariant unwrapped(QVariant value) {
    while (value.userType() == qMetaTypeId<QDBusVariant>())
        value = qvariant_cast<QDBusVariant>(value).variant();
    return value;
}

// 1 prefers dark, 2 prefers light, 0 (and anything else) states no preference.
std::optional<ColorScheme> fromPortalValue(const QVariant& value) {
    bool ok = false;
    const uint preference = unwrapped(value).toUInt(&ok);
    if (!ok) return std::nullopt;
    if (preference == 1) return ColorScheme::dark;
    if (preference == 2) return ColorScheme::light;
    return std::nullopt;
}

// No session bus, an error or timeout, an empty reply and a stated lack of preference all give
// none, which sends the caller on to the palette.
std::optional<ColorScheme> portalColorScheme() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return std::nullopt;
    auto call = QDBusMessage::createMethodCall(portalService, portalPath, portalInterface, QStringLiteral("Read"));
    call << appearanceNamespace << colorSchemeKey;
    const QDBusMessage reply = bus.call(call, QDBus::Block, portalTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return std::nullopt;
    return fromPortalValue(reply.arguments().constFirst());
}

ColorScheme paletteColorScheme() {
    // Lightness runs from 0 to 255, so a window colour of 127 counts as dark and one of 128 as
    // light.
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128 ? ColorScheme::dark : ColorScheme::light;
}

}  // namespace

PortalSettingsWatcher::PortalSettingsWatcher(Notifier& changes) : QObject(&changes), changes_(changes) {
    // Any sender: the portal's name may be taken after this connects.
    QDBusConnection::sessionBus().connect(QString(), portalPath, portalInterface, QStringLiteral("SettingChanged"), this,
                                          SLOT(settingChanged(QDBusMessage)));
}

void PortalSettingsWatcher::settingChanged(const QDBusMessage& message) {
    const QVariantList arguments = message.arguments();
    // The size test comes first so that both indexes are valid. The signal covers other portal
    // settings too, so namespace and key must both match.
    if (arguments.size() >= 2 && arguments[0].toString() == appearanceNamespace && arguments[1].toString() == colorSchemeKey)
        changes_.notify();
}

ColorScheme systemColorScheme() {
    if (colorSchemeOverride()) return *colorSchemeOverride();
    return portalColorScheme().value_or(paletteColorScheme());
}

Notifier& systemColorSchemeChanges() {
    // Built on the first call, which has to come after the application object exists so that it
    // can own the notifier. Portal signals are heard from then on.
    static Notifier* changes = [] {
        auto* notifier = new Notifier(qApp);
        new PortalSettingsWatcher(*notifier);
        return notifier;
    }();
    return *changes;
}

void setSystemColorSchemeOverride(std::optional<ColorScheme> scheme) {
    // Stored before notifying, so a listener that asks at once gets the new answer.
    colorSchemeOverride() = scheme;
    systemColorSchemeChanges().notify();
}

}  // namespace platform::ui
