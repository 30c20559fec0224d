#pragma once

#include <platform/Clock.h>
#include <platform/Scheduler.h>

#include <QDBusConnection>
#include <QString>
#include <QVariantList>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace platform::linux_backend {

class SessionClosedListener;

// Input posted through the compositor's remote-desktop service on the session bus, over one
// connection of its own that lives as long as this object (a session dies with the connection
// that made it). A session opens on the first event and closes after `idleClose` without one,
// so the desktop's "Stop Screen Sharing" indicator shows only while input is being posted.
//
// A session that ends under us (the user stopped it) fails the event in progress and every
// event that follows it closely; once a quiet `idleClose` has passed, the next event opens a
// new session. The end is noticed as the service announces it, when the Qt main thread serves
// its event loop, and else by the first call that fails. Thread-safe: the idle close runs on
// the scheduler's main thread.
class MutterRemoteDesktop {
public:
    static constexpr const char* serviceName = "org.gnome.Mutter.RemoteDesktop";

    // The bus connection is named `connectionName` (a fresh name when empty).
    explicit MutterRemoteDesktop(Scheduler& scheduler, Duration idleClose = Duration(3), const QString& connectionName = {});
    ~MutterRemoteDesktop();
    MutterRemoteDesktop(const MutterRemoteDesktop&) = delete;
    MutterRemoteDesktop& operator=(const MutterRemoteDesktop&) = delete;

    // Whether the service's name has an owner on the session bus.
    static bool isOffered();

    // Keys by evdev code or by keysym; buttons by evdev code (BTN_LEFT 0x110 on); motion in
    // pixels; wheel steps on axis 0 (vertical, positive down) or 1 (horizontal, positive right).
    // False when the event was not posted; lastError() says why.
    bool keycode(std::uint32_t evdevCode, bool pressed);
    bool keysym(std::uint32_t keysym, bool pressed);
    bool button(std::int32_t evdevButton, bool pressed);
    bool motionRelative(double dx, double dy);
    // To a point of the primary monitor, through the screen cast that each session records of it
    // (the service places the pointer absolutely only within one); false when that cast could not
    // be made, as without PipeWire.
    bool motionAbsolute(double x, double y);
    bool axisDiscrete(std::uint32_t axis, std::int32_t steps);

    std::string lastError() const;
    // Counts the sessions opened so far: a change tells a caller that the previous one ended.
    std::uint64_t sessionNumber() const;
    bool isOpen() const;
    // Ends the open session now.
    void close();

private:
    enum class State { idle, open, ended };

    // `inStream`: the call names the session's screen cast first.
    bool notify(const char* method, QVariantList arguments, bool inStream = false);
    bool openLocked();
    bool startSessionLocked(bool withScreenCast);
    void recordPrimaryMonitorLocked();
    void stopLocked();
    void armIdleCloseLocked();
    void failLocked(const QString& message);
    void sessionClosed(const QString& path);

    Scheduler& scheduler_;
    const Duration idleClose_;
    const QString connectionName_;
    QDBusConnection bus_;
    std::unique_ptr<SessionClosedListener> closedListener_;
    mutable std::mutex mutex_;
    State state_ = State::idle;
    QString sessionPath_;
    QString streamPath_;
    std::string lastError_;
    std::uint64_t sessionNumber_ = 0;
    TimerHandle idleTimer_;
    Duration startedAt_{};
};

}  // namespace platform::linux_backend
