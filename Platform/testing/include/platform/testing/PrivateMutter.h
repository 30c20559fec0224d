#pragma once

#include <platform/testing/ManualScheduler.h>
#include <platform/testing/PrivatePipeWire.h>
#include <platform/testing/StuckForkReaper.h>
#include <platform/testing/Testing.h>

#include <QProcess>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform::linux_backend {
class MutterRemoteDesktop;
}

namespace platform::testing {

// A headless GNOME compositor on a private session bus, with its XWayland and a PipeWire daemon,
// inside a temporary home, as a GNOME Wayland desktop runs them. For its lifetime DISPLAY,
// XAUTHORITY and DBUS_SESSION_BUS_ADDRESS point at them, QT_QPA_PLATFORM is xcb (this process
// is an X11 program on XWayland) and XDG_SESSION_TYPE is wayland.
//
// `makeApplication` makes the test process's Qt application once the X display is known (an xcb
// application connects as it is made). The compositor then holds a remote-desktop session for
// the fixture's lifetime (unless `keeper` is Keeper::none): a headless seat has a keyboard and a
// pointer only while a session's virtual devices exist, as a machine without a keyboard of its
// own has them only while the program holds its session. Throws std::runtime_error when the
// compositor does not come up.
//
// `Compositor::gnomeShell` runs GNOME Shell on the same compositor instead, as a GNOME desktop
// does (with python-dbusmock's logind on a private system bus, which the shell needs): the shell
// applies the desktop's input sources to the keymap of the seat and so of XWayland.
class PrivateMutter {
public:
    enum class Compositor { mutter, gnomeShell };
    enum class Keeper { session, none };

    explicit PrivateMutter(const std::function<void()>& makeApplication = ensureApplication, Compositor compositor = Compositor::mutter,
                           Keeper keeper = Keeper::session);
    ~PrivateMutter();
    PrivateMutter(const PrivateMutter&) = delete;
    PrivateMutter& operator=(const PrivateMutter&) = delete;

    // The runtime folder of the compositor's home and its Wayland socket there, which native
    // Wayland programs reach by this path even from a home of their own.
    const std::filesystem::path& runtime() const { return runtime_; }
    std::filesystem::path waylandSocket() const { return runtime_ / waylandName; }
    // Its XWayland's X display (":N").
    const std::string& display() const { return displayName_; }
    // The remote-desktop service's object of the session the fixture holds, if it holds one.
    const platform::linux_backend::MutterRemoteDesktop& keeper() const { return *keeper_; }

    // Sets the desktop's keyboard layouts (org.gnome.desktop.input-sources sources, a GVariant
    // text such as "[('xkb', 'de')]") in the private settings; throws std::runtime_error when
    // gsettings fails.
    void setInputSources(const std::string& sources);
    // Keys stop repeating on the seat: a starved machine may take longer than the repeat delay
    // from a key's press to its release.
    void turnKeyRepeatOff();

    static constexpr const char* waylandName = "mirelune-test-wayland";

private:
    void setSetting(const std::string& schema, const std::string& key, const std::string& value);
    void start(const std::function<void()>& makeApplication, Compositor compositor, Keeper keeper);
    std::string systemBusLines() const;
    void watchShellForks();
    void leaveTheOverview(const std::filesystem::path& log);
    void stop();
    void removeXWaylandLeftovers();

    ScopedHome home_;
    const std::filesystem::path runtime_ = std::getenv("XDG_RUNTIME_DIR");  // home_'s
    ScopedEnvironment sessionType_{"XDG_SESSION_TYPE", "wayland"};
    ScopedEnvironment desktop_{"XDG_CURRENT_DESKTOP", "GNOME"};
    ScopedEnvironment wayland_{"WAYLAND_DISPLAY", std::nullopt};
    ScopedEnvironment platform_{"QT_QPA_PLATFORM", "xcb"};
    std::string displayName_;
    std::optional<ScopedEnvironment> display_, xauthority_;
    // Mutter's screen casts, which place the pointer, go through PipeWire in the same runtime
    // folder; it needs the application, so it starts once that is made.
    std::optional<PrivatePipeWire> pipeWire_;
    std::optional<ScopedEnvironment> bus_;
    QProcess mutter_;
    // GNOME Shell's forks for its input method (see StuckForkReaper).
    std::optional<StuckForkReaper> shellForks_;
    ManualScheduler keeperClock_;
    std::unique_ptr<platform::linux_backend::MutterRemoteDesktop> keeper_;
};

// Spins the event loop, when there is one, until `done` holds or `timeout` passes.
bool waitWhileServing(const std::function<bool()>& done, std::chrono::milliseconds timeout = hangGuard);

}  // namespace platform::testing
