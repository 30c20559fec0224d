/*
 * Tells whether a tray can show the application's item and which colours surround it there. Two
 * kinds of tray are followed side by side, the owner of the X11 tray selection and the D-Bus
 * status-notifier watcher; either one is enough, and both report through one notifier. The D-Bus
 * answer is read with a bounded wait at first and asynchronously afterwards, and kept in between.
 * The two colours are read afresh at each call.
 */
#include <platform/ui/SystemTray.h>

#include <platform/ui/Notifier.h>

#include "SelectionOwnerWatch.h"
#include "StatusNotifierHostWatch.h"
#include "XcbNative.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <cstdlib>
#include <memory>
#include <string>

namespace platform::ui {

namespace {

const QString watcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString watcherPath = QStringLiteral("/StatusNotifierWatcher");
const QString watcherInterface = QStringLiteral("org.kde.StatusNotifierWatcher");
// The first answer is waited for, so that the start knows whether a tray shows its item.
constexpr int firstAnswerTimeoutMs = 1000;

QDBusMessage hostQuestion() {
    QDBusMessage question = QDBusMessage::createMethodCall(watcherService, watcherPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                           QStringLiteral("Get"));
    question << watcherInterface << QStringLiteral("IsStatusNotifierHostRegistered");
    return question;
}

// The property arrives inside a variant and is unpacked here. An error reply counts as no host, so
// a vanished watcher needs no case of its own.
bool saysHostRegistered(const QDBusMessage& reply) {
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return false;
    return reply.arguments().constFirst().value<QDBusVariant>().variant().toBool();
}

// The order of the members matters: `changes` must be constructed before the status-notifier watch
// that keeps a reference to it.
struct Trays {
    Notifier changes;
    SelectionOwnerWatch xembed{"_NET_SYSTEM_TRAY_S", true};
    StatusNotifierHostWatch statusNotifier{changes};

    Trays() { QObject::connect(&xembed.changes(), &Notifier::changed, &changes, &Notifier::notify); }
};

Trays& trays() {
    // Created on first use and not deleted, so the notifier handed out by changes() stays valid
    // until the process ends.
    static auto* shared = new Trays;
    return *shared;
}

}  // namespace

StatusNotifierHostWatch::StatusNotifierHostWatch(Notifier& changes) : changes_(changes) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    // Subscribing comes before the first question, so a change that happens while that question is
    // being answered still leads to another read.
    auto* names = new QDBusServiceWatcher(watcherService, bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(names, &QDBusServiceWatcher::serviceOwnerChanged, this, &StatusNotifierHostWatch::readAgain);
    for (const char* signal : {"StatusNotifierHostRegistered", "StatusNotifierHostUnregistered"})
        bus.connect(watcherService, watcherPath, watcherInterface, QString::fromLatin1(signal), this, SLOT(readAgain()));
    // The name is checked first because calling an absent service could make the bus try to start
    // it. The first answer is stored without a notification.
    if (bus.interface()->isServiceRegistered(watcherService))
        hasHost_ = saysHostRegistered(bus.call(hostQuestion(), QDBus::Block, firstAnswerTimeoutMs));
}

void StatusNotifierHostWatch::readAgain() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    auto* answer = new QDBusPendingCallWatcher(bus.asyncCall(hostQuestion()), this);
    connect(answer, &QDBusPendingCallWatcher::finished, this, [this, answer] {
        // This runs inside the watcher's own signal, so the watcher is released through the event
        // loop instead of being deleted on the spot.
        answer->deleteLater();
        take(saysHostRegistered(answer->reply()));
    });
}

void StatusNotifierHostWatch::take(bool hasHost) {
    // Several signals can lead to the same answer: a watcher that appears and then registers its
    // host causes two reads, and if both say true the second notifies nobody.
    if (hasHost == hasHost_) return;
    hasHost_ = hasHost;
    changes_.notify();
}

std::optional<QColor> SystemTray::symbolColor() {
    xcb_connection_t* connection = x11Connection();
    if (!connection) return std::nullopt;
    // The selection is named per screen: screen 0 gives _NET_SYSTEM_TRAY_S0.
    const xcb_atom_t selection = internAtom(connection, "_NET_SYSTEM_TRAY_S" + std::to_string(x11Screen()));
    const std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr), &std::free);
    if (!owner || owner->owner == XCB_NONE) return std::nullopt;
    const xcb_atom_t colors = internAtom(connection, "_NET_SYSTEM_TRAY_COLORS");
    // Four colours of three 16-bit channels each, in 32-bit items: normal, error, warning, success.
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> property(
        xcb_get_property_reply(connection, xcb_get_property(connection, 0, owner->owner, colors, XCB_ATOM_CARDINAL, 0, 12), nullptr), &std::free);
    // The length is in bytes, so 12 covers three 32-bit items: the first colour, normal, which is
    // the only one read.
    if (!property || property->format != 32 || xcb_get_property_value_length(property.get()) < 12) return std::nullopt;
    const auto* channels = static_cast<const std::uint32_t*>(xcb_get_property_value(property.get()));
    return QColor::fromRgba64(QRgba64::fromRgba64(std::uint16_t(channels[0]), std::uint16_t(channels[1]), std::uint16_t(channels[2]), 0xffff));
}

std::optional<QColor> SystemTray::backgroundBehind(const QRect& itemGeometry) {
    QScreen* screen = itemGeometry.isEmpty() ? nullptr : QGuiApplication::screenAt(itemGeometry.center());
    if (!screen || !x11Connection()) return std::nullopt;
    // The grab takes coordinates relative to the screen: on a screen that starts at x 1920, an
    // item at 1930 is grabbed from 10.
    const QRect local = itemGeometry.translated(-screen->geometry().topLeft());
    const QImage grabbed = screen->grabWindow(0, local.x(), local.y(), local.width(), local.height()).toImage();
    if (grabbed.isNull()) return std::nullopt;
    const int right = grabbed.width() - 1, bottom = grabbed.height() - 1;
    int red = 0, green = 0, blue = 0;
    // The corners are where an item's symbol is least likely to cover the panel. Their average is
    // the answer: reds of 40, 40, 42 and 43 add up to 165 and give 41.
    for (const QPoint corner : {QPoint(0, 0), QPoint(right, 0), QPoint(0, bottom), QPoint(right, bottom)}) {
        const QColor pixel = grabbed.pixelColor(corner);
        red += pixel.red();
        green += pixel.green();
        blue += pixel.blue();
    }
    return QColor(red / 4, green / 4, blue / 4);
}

bool SystemTray::isAvailable() { return trays().statusNotifier.hasHost() || trays().xembed.isOwned(); }
Notifier& SystemTray::changes() { return trays().changes; }

}  // namespace platform::ui
