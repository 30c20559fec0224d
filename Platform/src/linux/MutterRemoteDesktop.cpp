#include "linux/MutterRemoteDesktop.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>

#include <atomic>
#include <chrono>
#include <thread>

namespace platform::linux_backend {

namespace {

constexpr const char* remoteDesktopPath = "/org/gnome/Mutter/RemoteDesktop";
constexpr const char* remoteDesktopInterface = "org.gnome.Mutter.RemoteDesktop";
constexpr const char* sessionInterface = "org.gnome.Mutter.RemoteDesktop.Session";

constexpr auto deviceSettleTime = std::chrono::milliseconds(150);

QString uniqueConnectionName() {
    static std::atomic<int> next = 0;
    return QStringLiteral("mirelune-remote-desktop-%1").arg(next++);
}

}  // namespace

MutterRemoteDesktop::MutterRemoteDesktop(Scheduler& scheduler, Duration idleClose)
    : scheduler_(scheduler),
      idleClose_(idleClose),
      connectionName_(uniqueConnectionName()),
      bus_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName_)) {}

MutterRemoteDesktop::~MutterRemoteDesktop() {
    {
        std::lock_guard lock(mutex_);
        idleTimer_.cancel();
        if (state_ == State::open) stopLocked();
    }
    QDBusConnection::disconnectFromBus(connectionName_);
}

bool MutterRemoteDesktop::isOffered() {
    // A connection of its own: the shared one keeps the bus it first reached.
    const QString name = uniqueConnectionName();
    bool offered = false;
    {
        const QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
        offered = bus.isConnected() && bus.interface() &&
                  bus.interface()->isServiceRegistered(QString::fromLatin1(serviceName)).value();
    }
    QDBusConnection::disconnectFromBus(name);
    return offered;
}

bool MutterRemoteDesktop::keycode(std::uint32_t evdevCode, bool pressed) {
    return notify("NotifyKeyboardKeycode", {QVariant::fromValue(evdevCode), pressed});
}

bool MutterRemoteDesktop::keysym(std::uint32_t keysym, bool pressed) {
    return notify("NotifyKeyboardKeysym", {QVariant::fromValue(keysym), pressed});
}

bool MutterRemoteDesktop::button(std::int32_t evdevButton, bool pressed) {
    return notify("NotifyPointerButton", {QVariant::fromValue(evdevButton), pressed});
}

bool MutterRemoteDesktop::motionRelative(double dx, double dy) {
    return notify("NotifyPointerMotionRelative", {dx, dy});
}

bool MutterRemoteDesktop::axisDiscrete(std::uint32_t axis, std::int32_t steps) {
    return notify("NotifyPointerAxisDiscrete", {QVariant::fromValue(axis), QVariant::fromValue(steps)});
}

std::string MutterRemoteDesktop::lastError() const {
    std::lock_guard lock(mutex_);
    return lastError_;
}

std::uint64_t MutterRemoteDesktop::sessionNumber() const {
    std::lock_guard lock(mutex_);
    return sessionNumber_;
}

bool MutterRemoteDesktop::isOpen() const {
    std::lock_guard lock(mutex_);
    return state_ == State::open;
}

void MutterRemoteDesktop::close() {
    std::lock_guard lock(mutex_);
    idleTimer_.cancel();
    if (state_ == State::open) stopLocked();
    state_ = State::idle;
}

bool MutterRemoteDesktop::notify(const char* method, const QVariantList& arguments) {
    std::lock_guard lock(mutex_);
    armIdleCloseLocked();
    if (state_ == State::ended) {
        lastError_ = "The remote-desktop session was stopped; input resumes after a pause.";
        return false;
    }
    if (state_ == State::idle && !openLocked()) return false;
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(serviceName), sessionPath_,
                                                       QString::fromLatin1(sessionInterface), QString::fromLatin1(method));
    call.setArguments(arguments);
    const QDBusMessage answer = bus_.call(call);
    if (answer.type() == QDBusMessage::ErrorMessage) {
        // Mutter drops a session the user stopped; the object is gone and every call fails.
        failLocked(answer.errorMessage());
        return false;
    }
    return true;
}

bool MutterRemoteDesktop::openLocked() {
    if (!bus_.isConnected()) {
        lastError_ = "No session bus to reach the remote-desktop service.";
        return false;
    }
    const QDBusMessage created = bus_.call(QDBusMessage::createMethodCall(
        QString::fromLatin1(serviceName), QString::fromLatin1(remoteDesktopPath), QString::fromLatin1(remoteDesktopInterface),
        QStringLiteral("CreateSession")));
    if (created.type() == QDBusMessage::ErrorMessage || created.arguments().isEmpty()) {
        lastError_ = "The remote-desktop service refused a session: " + created.errorMessage().toStdString();
        return false;
    }
    sessionPath_ = created.arguments().front().value<QDBusObjectPath>().path();
    const QDBusMessage started = bus_.call(QDBusMessage::createMethodCall(
        QString::fromLatin1(serviceName), sessionPath_, QString::fromLatin1(sessionInterface), QStringLiteral("Start")));
    if (started.type() == QDBusMessage::ErrorMessage) {
        lastError_ = "The remote-desktop session did not start: " + started.errorMessage().toStdString();
        stopLocked();
        return false;
    }
    state_ = State::open;
    ++sessionNumber_;
    // The session's virtual devices reach the seat a moment after Start answers; an event sent
    // before then is dropped without an error.
    std::this_thread::sleep_for(deviceSettleTime);
    return true;
}

void MutterRemoteDesktop::stopLocked() {
    bus_.call(QDBusMessage::createMethodCall(QString::fromLatin1(serviceName), sessionPath_,
                                             QString::fromLatin1(sessionInterface), QStringLiteral("Stop")));
    sessionPath_.clear();
}

void MutterRemoteDesktop::armIdleCloseLocked() {
    idleTimer_.cancel();
    idleTimer_ = scheduler_.after(idleClose_, [this] { close(); });
}

void MutterRemoteDesktop::failLocked(const QString& message) {
    lastError_ = "The remote-desktop session ended: " + message.toStdString();
    sessionPath_.clear();
    state_ = State::ended;
}

}  // namespace platform::linux_backend
