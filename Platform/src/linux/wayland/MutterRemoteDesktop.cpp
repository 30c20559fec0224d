/*
 * Posts keys, buttons and pointer motion as blocking D-Bus calls to a Mutter remote-desktop
 * session that it opens on demand and closes when idle. The event methods all go through notify(),
 * which holds mutex_ from the state check to the service's answer, so events go out one at a time.
 * The state goes from idle to open, to ended when a call fails or the service announces the end,
 * and back to idle through close(), which the idle timer also calls. Methods ending in Locked
 * expect mutex_ to be held.
 */
#include "linux/wayland/MutterRemoteDesktop.h"

#include <platform/DesktopNotice.h>

#include "linux/dbus/BusSignalListener.h"
#include "linux/dbus/SessionBus.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QThread>

#include <string_view>

namespace platform::linux_backend {

namespace {

constexpr const char* remoteDesktopPath = "/org/gnome/Mutter/RemoteDesktop";
constexpr const char* remoteDesktopInterface = "org.gnome.Mutter.RemoteDesktop";
constexpr const char* sessionInterface = "org.gnome.Mutter.RemoteDesktop.Session";
// Also the name of the interface that CreateSession is called on.
constexpr const char* screenCastService = "org.gnome.Mutter.ScreenCast";
constexpr const char* screenCastPath = "/org/gnome/Mutter/ScreenCast";
constexpr const char* screenCastSessionInterface = "org.gnome.Mutter.ScreenCast.Session";
constexpr const char* screenCastStreamInterface = "org.gnome.Mutter.ScreenCast.Stream";
// The two key methods have names here because notify() compares against them to tell keys from
// other events.
constexpr const char* keycodeMethod = "NotifyKeyboardKeycode";
constexpr const char* keysymMethod = "NotifyKeyboardKeysym";
constexpr std::uint32_t leftShift = 42;  // KEY_LEFTSHIFT

}  // namespace

MutterRemoteDesktop::MutterRemoteDesktop(Scheduler& scheduler, Duration idleClose, const QString& connectionName, Duration stoppedPause)
    : scheduler_(scheduler),
      idleClose_(idleClose),
      stoppedPause_(stoppedPause),
      connectionName_(connectionName.isEmpty() ? uniqueBusConnectionName() : connectionName),
      bus_(connectToSessionBus(connectionName_)),
      closedListener_(std::make_unique<BusSignalListener>([this](const QDBusMessage& closed) { sessionClosed(closed.path()); })),
      streamListener_(std::make_unique<BusSignalListener>([this](const QDBusMessage& added) { streamAnnouncement_.announced(added.path()); })),
      seatKeyboard_(SeatKeyboard::open()) {
    // Qt delivers a signal on its receiver's thread, so both listeners move before the connects
    // below, and the first signal already arrives on the right one.
    if (QCoreApplication::instance()) closedListener_->moveToThread(QCoreApplication::instance()->thread());
    streamListener_->moveToThread(announcements_.thread());
    // Every session's and every stream's announcement: the path tells whether it is the open one.
    bus_.connect(QString::fromLatin1(serviceName), QString(), QString::fromLatin1(sessionInterface), QStringLiteral("Closed"),
                 closedListener_.get(), SLOT(received(QDBusMessage)));
    bus_.connect(QString::fromLatin1(screenCastService), QString(), QString::fromLatin1(screenCastStreamInterface),
                 QStringLiteral("PipeWireStreamAdded"), streamListener_.get(), SLOT(received(QDBusMessage)));
}

MutterRemoteDesktop::~MutterRemoteDesktop() {
    bus_.disconnect(QString::fromLatin1(serviceName), QString(), QString::fromLatin1(sessionInterface), QStringLiteral("Closed"),
                    closedListener_.get(), SLOT(received(QDBusMessage)));
    bus_.disconnect(QString::fromLatin1(screenCastService), QString(), QString::fromLatin1(screenCastStreamInterface),
                    QStringLiteral("PipeWireStreamAdded"), streamListener_.get(), SLOT(received(QDBusMessage)));
    // Both callbacks capture this, and closedListener_ may be deleted by its own thread's event
    // loop only after this object is gone, so they are detached first. mutex_ is not held here,
    // since sessionClosed() takes it.
    closedListener_->detach();
    streamListener_->detach();
    // A QObject goes on its own thread.
    if (closedListener_->thread() != QThread::currentThread()) closedListener_.release()->deleteLater();
    {
        std::lock_guard lock(mutex_);
        idleTimer_.cancel();
        streamLimitTimer_.cancel();
        if (state_ == State::open) stopLocked();
    }
    // Comes after the Stop call above, which still needs the connection.
    QDBusConnection::disconnectFromBus(connectionName_);
}

bool MutterRemoteDesktop::isOffered() {
    const QString name = uniqueBusConnectionName();
    // The inner scope drops the QDBusConnection before the disconnect by name: Qt keeps a
    // connection open while an object still refers to it.
    bool offered = false;
    {
        const QDBusConnection bus = connectToSessionBus(name);
        offered = bus.isConnected() && bus.interface() &&
                  bus.interface()->isServiceRegistered(QString::fromLatin1(serviceName)).value();
    }
    QDBusConnection::disconnectFromBus(name);
    return offered;
}

bool MutterRemoteDesktop::keycode(std::uint32_t evdevCode, bool pressed) {
    // D-Bus distinguishes signed from unsigned integers, so the variant has to hold the exact
    // type: a std::uint32_t goes out as u, the std::int32_t of a button as i.
    return notify(keycodeMethod, {QVariant::fromValue(evdevCode), pressed});
}

bool MutterRemoteDesktop::keysym(std::uint32_t keysym, bool pressed) {
    return notify(keysymMethod, {QVariant::fromValue(keysym), pressed});
}

bool MutterRemoteDesktop::button(std::int32_t evdevButton, bool pressed) {
    return notify("NotifyPointerButton", {QVariant::fromValue(evdevButton), pressed});
}

bool MutterRemoteDesktop::motionRelative(double dx, double dy) {
    return notify("NotifyPointerMotionRelative", {dx, dy});
}

bool MutterRemoteDesktop::motionAbsolute(double x, double y) {
    return notify("NotifyPointerMotionAbsolute", {x, y}, true);
}

bool MutterRemoteDesktop::axisDiscrete(std::uint32_t axis, std::int32_t steps) {
    return notify("NotifyPointerAxisDiscrete", {QVariant::fromValue(axis), QVariant::fromValue(steps)});
}

// A success does not clear the text, so it describes the latest failure and tells something only
// after a call returned false. It waits while an event is in progress.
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

// Also lifts the pause after a stopped session: from ended the state returns to idle, and the next
// event may open a session.
void MutterRemoteDesktop::close() {
    std::lock_guard lock(mutex_);
    idleTimer_.cancel();
    if (state_ == State::open) stopLocked();
    state_ = State::idle;
}

bool MutterRemoteDesktop::notify(const char* method, QVariantList arguments, bool inStream) {
    std::lock_guard lock(mutex_);
    // Armed before the state check, so refused events count too: with the default pause of 3
    // seconds, an event every second keeps input refused until 3 quiet seconds have passed.
    armIdleCloseLocked();
    if (state_ == State::ended) {
        lastError_ = "The remote-desktop session was stopped; input resumes after a pause.";
        return false;
    }
    if (state_ == State::idle && !openLocked()) return false;
    // Compares the text, as comparing two const char pointers would compare addresses.
    if (method == std::string_view(keycodeMethod) || method == std::string_view(keysymMethod)) awaitSeatKeyboardLocked();
    if (inStream) {
        if (streamPath_.isEmpty()) {
            lastError_ = "The session has no screen cast to place the pointer in.";
            return false;
        }
        // Blocks with mutex_ held. The announcement and the limit that gives up on it both run on
        // the announcements_ thread and must not take mutex_, or this wait could not end. A
        // failure here leaves the session open for other events.
        if (!streamAnnouncement_.wait()) {
            lastError_ = "The screen cast to place the pointer in has not started.";
            return false;
        }
        // The service wants the stream first: {x, y} becomes {stream, x, y}.
        arguments.prepend(streamPath_);
    }
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(serviceName), sessionPath_,
                                                       QString::fromLatin1(sessionInterface), QString::fromLatin1(method));
    call.setArguments(arguments);
    const QDBusMessage answer = bus_.call(call);
    // Any error answer, a timeout included, is taken as the end of the session.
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
    // If this attempt fails with streamPath_ empty, it had no cast to blame, and a second one
    // without a cast would do nothing different.
    if (startSessionLocked(true)) return true;
    // A screen cast needs PipeWire; without one the session still carries keys and buttons.
    return streamPath_.isEmpty() ? false : startSessionLocked(false);
}

// The order matters: the cast is tied to the session before Start, and its announcement is
// expected before Start. On failure state_ stays idle, so the next event tries again at once.
bool MutterRemoteDesktop::startSessionLocked(bool withScreenCast) {
    const QDBusMessage created = bus_.call(QDBusMessage::createMethodCall(
        QString::fromLatin1(serviceName), QString::fromLatin1(remoteDesktopPath), QString::fromLatin1(remoteDesktopInterface),
        QStringLiteral("CreateSession")));
    if (created.type() == QDBusMessage::ErrorMessage || created.arguments().isEmpty()) {
        lastError_ = "The remote-desktop service refused a session: " + created.errorMessage().toStdString();
        // Once per process, across all objects; otherwise each event that retries would show the
        // notice again.
        static std::once_flag told;
        std::call_once(told, [&] { showDesktopNotice(lastError_); });
        return false;
    }
    sessionPath_ = created.arguments().front().value<QDBusObjectPath>().path();
    // Stopping a session leaves its stream path in place, so the old one is dropped here.
    streamPath_.clear();
    if (withScreenCast) recordPrimaryMonitorLocked();
    // The stream is announced once the session has started it, possibly before Start answers.
    const std::uint64_t expectation = streamPath_.isEmpty() ? 0 : streamAnnouncement_.expect(streamPath_);
    const QDBusMessage started = bus_.call(QDBusMessage::createMethodCall(
        QString::fromLatin1(serviceName), sessionPath_, QString::fromLatin1(sessionInterface), QStringLiteral("Start")));
    if (started.type() == QDBusMessage::ErrorMessage) {
        lastError_ = "The remote-desktop session did not start: " + started.errorMessage().toStdString();
        // The session exists although it did not start, so it is stopped, and the expected
        // announcement is forgotten with it.
        stopLocked();
        return false;
    }
    state_ = State::open;
    // The first session is number 1, which differs from the initial 0 of keyboardMadeIn_ and
    // keyboardAwaitedIn_, so its keyboard is still made and awaited.
    ++sessionNumber_;
    // The service makes each virtual device as the first event for it arrives, in that event's
    // call and ahead of it: there is nothing to wait for before the first key or button.
    if (expectation != 0)
        streamLimitTimer_ = scheduler_.after(
            streamAnnouncementLimit, [this, expectation] { streamAnnouncement_.giveUp(expectation); }, announcements_.handle());
    return true;
}

// The service makes a session's keyboard with its first key, which the seat's programs then miss:
// a Shift tap, which they take for nothing, makes it.
void MutterRemoteDesktop::makeSeatKeyboardLocked() {
    if (keyboardMadeIn_ == sessionNumber_) return;
    // Noted before the attempt, so a session gets one tap at most, whether or not it succeeds.
    keyboardMadeIn_ = sessionNumber_;
    if (!seatKeyboard_ || seatKeyboard_->isPresent()) return;
    // Press, then release, so Shift is not left held. The calls bypass notify(), which would lock
    // mutex_ a second time, and their answers are ignored.
    for (const bool pressed : {true, false}) {
        QDBusMessage shift = QDBusMessage::createMethodCall(QString::fromLatin1(serviceName), sessionPath_,
                                                            QString::fromLatin1(sessionInterface), QString::fromLatin1(keycodeMethod));
        shift.setArguments({QVariant::fromValue(leftShift), pressed});
        bus_.call(shift);
    }
}

// The key goes once the seat shows the keyboard, or after the limit in any case.
void MutterRemoteDesktop::awaitSeatKeyboardLocked() {
    // Only the first key of a session gets past this, even when its wait ran into the limit. If
    // open() made the keyboard earlier, just the wait is left to do.
    if (keyboardAwaitedIn_ == sessionNumber_) return;
    keyboardAwaitedIn_ = sessionNumber_;
    makeSeatKeyboardLocked();
    if (!seatKeyboard_ || seatKeyboard_->isPresent()) return;
    const base::CancellationToken givenUp;
    // The limit runs on the announcements_ thread because this one is about to block and may be
    // the main thread. The token is captured by value, so a late callback touches nothing of this
    // frame.
    const TimerHandle limit = scheduler_.after(seatKeyboardLimit, [givenUp] { givenUp.cancel(); }, announcements_.handle());
    seatKeyboard_->waitUntilPresent(givenUp);
    limit.cancel();
}

// During the pause after a stopped session this opens nothing and restarts the pause. A session
// that a button or motion opened still gets its keyboard here.
void MutterRemoteDesktop::open() {
    std::lock_guard lock(mutex_);
    armIdleCloseLocked();
    if (state_ == State::idle && !openLocked()) return;
    if (state_ == State::open) makeSeatKeyboardLocked();
}

// Reads the session's id, creates a screen cast session bound to that id and records a monitor in
// it. Each early return leaves streamPath_ empty, which is how the caller learns that there is no
// cast.
void MutterRemoteDesktop::recordPrimaryMonitorLocked() {
    QDBusMessage askId = QDBusMessage::createMethodCall(QString::fromLatin1(serviceName), sessionPath_,
                                                        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    askId.setArguments({QString::fromLatin1(sessionInterface), QStringLiteral("SessionId")});
    const QDBusMessage id = bus_.call(askId);
    if (id.type() == QDBusMessage::ErrorMessage || id.arguments().isEmpty()) return;
    QDBusMessage createCast = QDBusMessage::createMethodCall(QString::fromLatin1(screenCastService), QString::fromLatin1(screenCastPath),
                                                             QString::fromLatin1(screenCastService), QStringLiteral("CreateSession"));
    // Properties.Get answers with a variant, so the id is unwrapped from a QDBusVariant before it
    // goes into the options.
    createCast.setArguments({QVariantMap{{QStringLiteral("remote-desktop-session-id"),
                                          id.arguments().front().value<QDBusVariant>().variant().toString()}}});
    const QDBusMessage cast = bus_.call(createCast);
    if (cast.type() == QDBusMessage::ErrorMessage || cast.arguments().isEmpty()) return;
    QDBusMessage record = QDBusMessage::createMethodCall(QString::fromLatin1(screenCastService),
                                                         cast.arguments().front().value<QDBusObjectPath>().path(),
                                                         QString::fromLatin1(screenCastSessionInterface), QStringLiteral("RecordMonitor"));
    record.setArguments({QString(), QVariantMap{}});
    const QDBusMessage stream = bus_.call(record);
    if (stream.type() == QDBusMessage::ErrorMessage || stream.arguments().isEmpty()) return;
    streamPath_ = stream.arguments().front().value<QDBusObjectPath>().path();
}

// Leaves state_ to the caller and ignores the answer to Stop.
void MutterRemoteDesktop::stopLocked() {
    streamLimitTimer_.cancel();
    streamAnnouncement_.forget();
    bus_.call(QDBusMessage::createMethodCall(QString::fromLatin1(serviceName), sessionPath_,
                                             QString::fromLatin1(sessionInterface), QStringLiteral("Stop")));
    // With the path cleared, a Closed signal that arrives later for this session no longer matches
    // in sessionClosed(), so our own stop is not taken for the user's.
    sessionPath_.clear();
}

// Picks the delay by state_, so a change of state has to come first: by default 180 seconds
// normally and 3 once ended. The timer's close() takes mutex_ itself.
void MutterRemoteDesktop::armIdleCloseLocked() {
    idleTimer_.cancel();
    idleTimer_ = scheduler_.after(state_ == State::ended ? stoppedPause_ : idleClose_, [this] { close(); });
}

void MutterRemoteDesktop::sessionClosed(const QString& path) {
    std::lock_guard lock(mutex_);
    // Skips other sessions' signals, and one for a session that a failed call already ended, which
    // would otherwise restart the pause.
    if (state_ != State::open || path != sessionPath_) return;
    sessionPath_.clear();
    state_ = State::ended;
    armIdleCloseLocked();
}

// Sends no Stop, as the session is taken to be gone already.
void MutterRemoteDesktop::failLocked(const QString& message) {
    lastError_ = "The remote-desktop session ended: " + message.toStdString();
    sessionPath_.clear();
    state_ = State::ended;
    armIdleCloseLocked();
}

}  // namespace platform::linux_backend
