#pragma once

#include <platform/Clock.h>
#include <platform/Scheduler.h>
#include <platform/SerialQueue.h>

#include "linux/wayland/RemoteDesktopSession.h"
#include "linux/wayland/SeatKeyboard.h"
#include "linux/wayland/StreamAnnouncement.h"

#include <QDBusConnection>
#include <QString>
#include <QVariantList>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace platform::linux_backend {

class BusSignalListener;

// Input posted through the compositor's remote-desktop service on the session bus, over one
// connection of its own that lives as long as this object (a session dies with the connection
// that made it). A session opens with open() when the remote comes, or on the first event, and
// stays while the remote is in use: it closes after `idleClose` without an event, or by close()
// when the remote goes. A headless seat
// has a keyboard only while a session's exists, and a window loses its focus with it, so the
// session is not closed between bursts of typing; the desktop's "Stop Screen Sharing" indicator
// shows for as long.
//
// A session that ends under us (the user stopped it) fails the event in progress and every
// event that follows it closely; once a quiet `stoppedPause` has passed, the next event opens a
// new session. The end is noticed as the service announces it, when the Qt main thread serves
// its event loop, and else by the first call that fails. Thread-safe: the idle close runs on
// the scheduler's main thread. Needs the application object: the screen cast's announcement is
// received on a thread of this object's own, so that a caller on the main thread can wait for it.
class MutterRemoteDesktop final : public RemoteDesktopSession {
public:
    static constexpr const char* serviceName = "org.gnome.Mutter.RemoteDesktop";
    // Only a starved machine takes this long to bring a screen cast's stream up.
    static constexpr Duration streamAnnouncementLimit = Duration(5);
    // The first key of a session waits this long at most for the seat's keyboard.
    static constexpr Duration seatKeyboardLimit = Duration(2);

    // The bus connection is named `connectionName` (a fresh name when empty).
    explicit MutterRemoteDesktop(Scheduler& scheduler, Duration idleClose = Duration(180), const QString& connectionName = {},
                                 Duration stoppedPause = Duration(3));
    ~MutterRemoteDesktop();
    MutterRemoteDesktop(const MutterRemoteDesktop&) = delete;
    MutterRemoteDesktop& operator=(const MutterRemoteDesktop&) = delete;

    // Whether the service's name has an owner on the session bus.
    static bool isOffered();

    // The first key of a session waits until the seat has a keyboard (SeatKeyboard), at most
    // `seatKeyboardLimit`.
    bool keycode(std::uint32_t evdevCode, bool pressed) override;
    // A key by its keysym, which the compositor drops when its keymap lacks it.
    bool keysym(std::uint32_t keysym, bool pressed);
    bool button(std::int32_t evdevButton, bool pressed) override;
    bool motionRelative(double dx, double dy) override;
    // Through the screen cast that each session records of the primary monitor (the service
    // places the pointer absolutely only within one). The first motion of a session waits until
    // the service announces the cast's stream, for at most `streamAnnouncementLimit` after the
    // session started. False when that cast could not be made, as without PipeWire, or while
    // its stream is not announced after that limit (a caller then moves the pointer relatively).
    bool motionAbsolute(double x, double y) override;
    bool axisDiscrete(std::uint32_t axis, std::int32_t steps) override;

    std::string lastError() const override;
    std::uint64_t sessionNumber() const override;
    bool isOpen() const override;
    // Opens a session now, with its keyboard on the seat, so that the programs have it before
    // the first key; nothing when one is open.
    void open() override;
    // Ends the open session now.
    void close() override;

private:
    enum class State { idle, open, ended };

    // `inStream`: the call names the session's screen cast first.
    bool notify(const char* method, QVariantList arguments, bool inStream = false);
    bool openLocked();
    void makeSeatKeyboardLocked();
    void awaitSeatKeyboardLocked();
    bool startSessionLocked(bool withScreenCast);
    void recordPrimaryMonitorLocked();
    void stopLocked();
    void armIdleCloseLocked();
    void failLocked(const QString& message);
    void sessionClosed(const QString& path);

    Scheduler& scheduler_;
    const Duration idleClose_;
    const Duration stoppedPause_;
    const QString connectionName_;
    QDBusConnection bus_;
    std::unique_ptr<BusSignalListener> closedListener_;
    mutable std::mutex mutex_;
    State state_ = State::idle;
    QString sessionPath_;
    QString streamPath_;
    std::string lastError_;
    std::uint64_t sessionNumber_ = 0;
    TimerHandle idleTimer_;
    TimerHandle streamLimitTimer_;
    StreamAnnouncement streamAnnouncement_;
    std::unique_ptr<BusSignalListener> streamListener_;
    const std::unique_ptr<SeatKeyboard> seatKeyboard_;
    std::uint64_t keyboardMadeIn_ = 0;     // the session whose keyboard was made
    std::uint64_t keyboardAwaitedIn_ = 0;  // the session whose first key waited
    // Last: its thread, which delivers the announcement and ends its wait, stops first.
    SerialQueue announcements_{"com.mirelune.remote-desktop.announcements"};
};

}  // namespace platform::linux_backend
