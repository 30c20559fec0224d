/*
 * Opens a portal session as a chain of requests, then posts input events through it. The
 * constructor sends CreateSession; the Response to each request reaches received() through
 * listener_, and answered() sends the next step until Start succeeds and the state becomes open.
 * From then on notify() turns each event into a blocking call on the session. A failed step or a
 * Closed signal leads to end(), which is final. mutex_ covers what the answers' thread shares with
 * the threads that post events.
 */
#include "linux/wayland/PortalRemoteDesktop.h"

#include "linux/dbus/BusSignalListener.h"
#include "linux/dbus/SessionBus.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QThread>

namespace platform::linux_backend {

namespace {

constexpr const char* portalPath = "/org/freedesktop/portal/desktop";
constexpr const char* portalInterface = "org.freedesktop.portal.RemoteDesktop";
constexpr const char* portalRequestInterface = "org.freedesktop.portal.Request";
constexpr const char* portalSessionInterface = "org.freedesktop.portal.Session";
constexpr std::uint32_t portalKeyboard = 1;
constexpr std::uint32_t portalPointer = 2;
// The portal starts on the first call where the bus starts services.
constexpr int portalOfferTimeoutMilliseconds = 5000;

QDBusMessage portalCall(const QString& method, const QVariantList& arguments) {
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(PortalRemoteDesktop::serviceName), QString::fromLatin1(portalPath),
                                                       QString::fromLatin1(portalInterface), method);
    call.setArguments(arguments);
    return call;
}

}  // namespace

// bus_ is built from connectionName_, so the latter must stay declared first. Without a bus, or
// when CreateSession is refused at once, `ended` runs before this constructor returns.
PortalRemoteDesktop::PortalRemoteDesktop(std::function<void()> ended)
    : ended_(std::move(ended)),
      connectionName_(uniqueBusConnectionName()),
      bus_(connectToSessionBus(connectionName_)),
      listener_(std::make_unique<BusSignalListener>([this](const QDBusMessage& message) { received(message); })) {
    // Slots run on the thread the listener belongs to, so it is moved to the application's thread
    // before send() subscribes to the first signal.
    if (QCoreApplication::instance()) listener_->moveToThread(QCoreApplication::instance()->thread());
    if (!bus_.isConnected()) {
        end("No session bus to reach the desktop portal.");
        return;
    }
    send(Step::createSession);
}

PortalRemoteDesktop::~PortalRemoteDesktop() {
    if (!requestPath_.isEmpty()) stopListening(requestPath_, portalRequestInterface, "Response");
    if (!sessionPath_.isEmpty()) stopListening(sessionPath_, portalSessionInterface, "Closed");
    // The listener's callback holds a bare `this`, and deleteLater() below may leave the listener
    // alive after this destructor, so it is detached first.
    listener_->detach();
    // A QObject goes on its own thread.
    if (listener_->thread() != QThread::currentThread()) listener_.release()->deleteLater();
    // The session would end with the connection too; closing it says so to the portal at once.
    if (!sessionPath_.isEmpty() && state() != State::ended)
        bus_.call(QDBusMessage::createMethodCall(QString::fromLatin1(serviceName), sessionPath_, QString::fromLatin1(portalSessionInterface),
                                                 QStringLiteral("Close")));
    // Qt keeps a named connection until it is disconnected by that name; destroying bus_ alone
    // would not close it.
    QDBusConnection::disconnectFromBus(connectionName_);
}

// Asks over a short-lived connection; the inner block destroys the QDBusConnection before its name
// is dropped. No bus, an error or no answer within 5 seconds leaves `devices` at 0 and so gives
// false.
bool PortalRemoteDesktop::isOffered() {
    const QString name = uniqueBusConnectionName();
    std::uint32_t devices = 0;
    {
        const QDBusConnection bus = connectToSessionBus(name);
        QDBusMessage get = QDBusMessage::createMethodCall(QString::fromLatin1(serviceName), QString::fromLatin1(portalPath),
                                                          QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        get.setArguments({QString::fromLatin1(portalInterface), QStringLiteral("AvailableDeviceTypes")});
        if (bus.isConnected()) {
            const QDBusMessage reply = bus.call(get, QDBus::Block, portalOfferTimeoutMilliseconds);
            if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
                devices = reply.arguments().front().value<QDBusVariant>().variant().toUInt();
        }
    }
    QDBusConnection::disconnectFromBus(name);
    // The device types are bits and either is enough: a portal reporting 2 gives 2 & 3 = 2 and
    // true, one reporting 4 gives 4 & 3 = 0 and false.
    return (devices & (portalKeyboard | portalPointer)) != 0;
}

PortalRemoteDesktop::State PortalRemoteDesktop::state() const {
    std::lock_guard lock(mutex_);
    return state_;
}

bool PortalRemoteDesktop::keycode(std::uint32_t evdevCode, bool pressed) {
    // QtDBus marshals by the C++ type, so the casts matter: the portal's method takes a signed key
    // code and an unsigned state, 1 for pressed and 0 for released.
    return notify("NotifyKeyboardKeycode", {static_cast<std::int32_t>(evdevCode), static_cast<std::uint32_t>(pressed)});
}

bool PortalRemoteDesktop::button(std::int32_t evdevButton, bool pressed) {
    return notify("NotifyPointerButton", {evdevButton, static_cast<std::uint32_t>(pressed)});
}

bool PortalRemoteDesktop::motionRelative(double dx, double dy) { return notify("NotifyPointerMotion", {dx, dy}); }

bool PortalRemoteDesktop::motionAbsolute(double, double) { return false; }

bool PortalRemoteDesktop::axisDiscrete(std::uint32_t axis, std::int32_t steps) {
    return notify("NotifyPointerAxisDiscrete", {axis, steps});
}

std::string PortalRemoteDesktop::lastError() const {
    std::lock_guard lock(mutex_);
    return lastError_;
}

std::uint64_t PortalRemoteDesktop::sessionNumber() const {
    std::lock_guard lock(mutex_);
    // 0 before Start is answered and again after the end, so a stored 1 no longer matches once the
    // session is gone.
    return state_ == State::open ? 1 : 0;
}

bool PortalRemoteDesktop::isOpen() const {
    std::lock_guard lock(mutex_);
    return state_ == State::open;
}

void PortalRemoteDesktop::send(Step step) {
    // The counter keeps the request paths apart: for connection ":1.42" the first is
    // /org/freedesktop/portal/desktop/request/1_42/mirelune1 and the second ends in mirelune2.
    const QString token = QStringLiteral("mirelune%1").arg(++requests_);
    // The portal names the request after our connection (":1.42" as "1_42") and the token; the
    // answer is listened for before the call, so that it cannot come first.
    requestPath_ = QStringLiteral("%1/request/%2/%3").arg(QString::fromLatin1(portalPath), bus_.baseService().mid(1).replace('.', '_'), token);
    listen(requestPath_, portalRequestInterface, "Response");
    step_ = step;
    QVariantMap options{{QStringLiteral("handle_token"), token}};
    QDBusMessage call;
    switch (step) {
    case Step::createSession:
        options.insert(QStringLiteral("session_handle_token"), QStringLiteral("mirelune"));
        call = portalCall(QStringLiteral("CreateSession"), {options});
        break;
    case Step::selectDevices:
        options.insert(QStringLiteral("types"), portalKeyboard | portalPointer);
        call = portalCall(QStringLiteral("SelectDevices"), {QVariant::fromValue(QDBusObjectPath(sessionPath_)), options});
        break;
    case Step::start:
        call = portalCall(QStringLiteral("Start"), {QVariant::fromValue(QDBusObjectPath(sessionPath_)), QString(), options});
        break;
    }
    // The reply brings only the request's handle; whether the step was allowed comes later, in the
    // Response signal.
    const QDBusMessage reply = bus_.call(call);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        stopListening(requestPath_, portalRequestInterface, "Response");
        requestPath_.clear();
        end("The desktop portal refused " + call.member().toStdString() + ": " + reply.errorMessage().toStdString());
        return;
    }
    // A portal older than handle tokens names the request itself.
    const QString handle = reply.arguments().front().value<QDBusObjectPath>().path();
    if (handle != requestPath_) {
        stopListening(requestPath_, portalRequestInterface, "Response");
        requestPath_ = handle;
        listen(requestPath_, portalRequestInterface, "Response");
    }
}

void PortalRemoteDesktop::received(const QDBusMessage& message) {
    if (message.member() == QLatin1String("Closed")) {
        if (message.path() == sessionPath_) end("The desktop ended the remote-desktop session.");
        return;
    }
    if (message.member() != QLatin1String("Response") || message.path() != requestPath_) return;
    // The old path is unsubscribed and cleared before answered() runs, because answered() may call
    // send(), which stores the path of the next request in the same field.
    stopListening(requestPath_, portalRequestInterface, "Response");
    requestPath_.clear();
    answered(message.arguments());
}

void PortalRemoteDesktop::answered(const QVariantList& arguments) {
    // The signal carries a code and a map of results: 0 is success, 1 a cancel by the user, other
    // values another kind of end.
    const std::uint32_t response = arguments.value(0).toUInt();
    if (response == 1) {
        end("The user did not allow the remote to control this desktop.");
    } else if (response != 0) {
        end("The desktop portal did not allow the remote to control this desktop.");
    } else if (step_ == Step::createSession) {
        // QtDBus hands over a nested map still marshalled, so it is cast out of its QDBusArgument.
        // The session handle in it is a string, not an object path.
        const QVariantMap results = qdbus_cast<QVariantMap>(arguments.value(1).value<QDBusArgument>());
        {
            // The lock is released before send(), whose failure path takes the same mutex in
            // end().
            std::lock_guard lock(mutex_);
            sessionPath_ = results.value(QStringLiteral("session_handle")).toString();
        }
        listen(sessionPath_, portalSessionInterface, "Closed");
        send(Step::selectDevices);
    } else if (step_ == Step::selectDevices) {
        send(Step::start);
    } else {
        std::lock_guard lock(mutex_);
        // An ended session stays ended: a late answer to Start must not open it again.
        if (state_ != State::opening) return;
        state_ = State::open;
        lastError_.clear();
    }
}

void PortalRemoteDesktop::listen(const QString& path, const char* interface, const char* signal) {
    bus_.connect(QString::fromLatin1(serviceName), path, QString::fromLatin1(interface), QString::fromLatin1(signal), listener_.get(),
                 SLOT(received(QDBusMessage)));
}

void PortalRemoteDesktop::stopListening(const QString& path, const char* interface, const char* signal) {
    bus_.disconnect(QString::fromLatin1(serviceName), path, QString::fromLatin1(interface), QString::fromLatin1(signal), listener_.get(),
                    SLOT(received(QDBusMessage)));
}

void PortalRemoteDesktop::end(const std::string& reason) {
    {
        std::lock_guard lock(mutex_);
        // Only the first reason is kept, and the callback below runs at most once.
        if (state_ == State::ended) return;
        state_ = State::ended;
        lastError_ = reason;
    }
    // Called with the mutex released, so that the callback can ask for state() or lastError()
    // without a deadlock.
    if (ended_) ended_();
}

bool PortalRemoteDesktop::notify(const char* method, const QVariantList& arguments) {
    // Held across the blocking call, so events from several threads go out one at a time, and
    // end() waits for the one under way.
    std::lock_guard lock(mutex_);
    if (state_ != State::open) return false;
    // keycode(30, true) thus sends the session path, an empty options map, 30 and 1.
    QDBusMessage call = portalCall(QString::fromLatin1(method), QVariantList{QVariant::fromValue(QDBusObjectPath(sessionPath_)), QVariantMap{}} + arguments);
    const QDBusMessage answer = bus_.call(call);
    if (answer.type() == QDBusMessage::ErrorMessage) {
        // A refused event leaves the state open, so later events are still tried.
        lastError_ = "The desktop portal refused the event: " + answer.errorMessage().toStdString();
        return false;
    }
    return true;
}

}  // namespace platform::linux_backend
