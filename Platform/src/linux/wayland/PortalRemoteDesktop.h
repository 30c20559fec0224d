#pragma once

#include "linux/wayland/RemoteDesktopSession.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <mutex>

namespace platform::linux_backend {

class BusSignalListener;

// A remote-desktop session of the desktop portal (org.freedesktop.portal.RemoteDesktop) over a
// bus connection of its own. The portal may ask the user before it starts a session, so one is
// opened as this object is made and kept while it lives: CreateSession, SelectDevices for the
// keyboard and the pointer, then Start, each answered by the Response signal of its request
// object, whose path follows from the connection's name and the call's handle token.
//
// Events fail until Start is answered, and for good once the portal refused a step or closed
// the session; `ended` is called once, at that end. The session selects no screen cast, so it
// has no stream to place the pointer in: motion is relative only.
//
// Make it on the Qt main thread, whose event loop receives the answers; events may be posted
// from any thread.
class PortalRemoteDesktop final : public RemoteDesktopSession {
public:
    static constexpr const char* serviceName = "org.freedesktop.portal.Desktop";
    enum class State { opening, open, ended };

    explicit PortalRemoteDesktop(std::function<void()> ended = {});
    ~PortalRemoteDesktop() override;
    PortalRemoteDesktop(const PortalRemoteDesktop&) = delete;
    PortalRemoteDesktop& operator=(const PortalRemoteDesktop&) = delete;

    // Whether the session bus's portal offers remote-desktop sessions with a keyboard or a
    // pointer (asking starts the portal where the bus can start it).
    static bool isOffered();

    State state() const;

    bool keycode(std::uint32_t evdevCode, bool pressed) override;
    bool button(std::int32_t evdevButton, bool pressed) override;
    bool motionRelative(double dx, double dy) override;
    bool motionAbsolute(double x, double y) override;
    bool axisDiscrete(std::uint32_t axis, std::int32_t steps) override;

    std::string lastError() const override;
    // 1 once the session is open: there is only ever the one.
    std::uint64_t sessionNumber() const override;
    bool isOpen() const override;

private:
    enum class Step { createSession, selectDevices, start };

    // The calls of the opening run on the main thread, as do the answers.
    void send(Step step);
    void received(const QDBusMessage& message);
    void answered(const QVariantList& arguments);
    void listen(const QString& path, const char* interface, const char* signal);
    void stopListening(const QString& path, const char* interface, const char* signal);
    void end(const std::string& reason);
    bool notify(const char* method, const QVariantList& arguments);

    const std::function<void()> ended_;
    const QString connectionName_;
    QDBusConnection bus_;
    std::unique_ptr<BusSignalListener> listener_;
    Step step_ = Step::createSession;
    int requests_ = 0;
    QString requestPath_;

    mutable std::mutex mutex_;
    State state_ = State::opening;
    QString sessionPath_;
    std::string lastError_ = "The desktop portal has not started the remote-desktop session yet.";
};

}  // namespace platform::linux_backend
