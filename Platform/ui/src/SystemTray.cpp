#include <platform/ui/SystemTray.h>

#include <platform/ui/Notifier.h>

#include "SelectionOwnerWatch.h"
#include "StatusNotifierHostWatch.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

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

bool saysHostRegistered(const QDBusMessage& reply) {
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return false;
    return reply.arguments().constFirst().value<QDBusVariant>().variant().toBool();
}

struct Trays {
    Notifier changes;
    SelectionOwnerWatch xembed{"_NET_SYSTEM_TRAY_S", true};
    StatusNotifierHostWatch statusNotifier{changes};

    Trays() { QObject::connect(&xembed.changes(), &Notifier::changed, &changes, &Notifier::notify); }
};

Trays& trays() {
    static auto* shared = new Trays;
    return *shared;
}

}  // namespace

StatusNotifierHostWatch::StatusNotifierHostWatch(Notifier& changes) : changes_(changes) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    auto* names = new QDBusServiceWatcher(watcherService, bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(names, &QDBusServiceWatcher::serviceOwnerChanged, this, &StatusNotifierHostWatch::readAgain);
    for (const char* signal : {"StatusNotifierHostRegistered", "StatusNotifierHostUnregistered"})
        bus.connect(watcherService, watcherPath, watcherInterface, QString::fromLatin1(signal), this, SLOT(readAgain()));
    if (bus.interface()->isServiceRegistered(watcherService))
        hasHost_ = saysHostRegistered(bus.call(hostQuestion(), QDBus::Block, firstAnswerTimeoutMs));
}

void StatusNotifierHostWatch::readAgain() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    auto* answer = new QDBusPendingCallWatcher(bus.asyncCall(hostQuestion()), this);
    connect(answer, &QDBusPendingCallWatcher::finished, this, [this, answer] {
        answer->deleteLater();
        take(saysHostRegistered(answer->reply()));
    });
}

void StatusNotifierHostWatch::take(bool hasHost) {
    if (hasHost == hasHost_) return;
    hasHost_ = hasHost;
    changes_.notify();
}

bool SystemTray::isAvailable() { return trays().statusNotifier.hasHost() || trays().xembed.isOwned(); }
Notifier& SystemTray::changes() { return trays().changes; }

}  // namespace platform::ui
