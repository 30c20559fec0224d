/*
 * Brings up a headless Mutter or GNOME Shell with its own session bus and XWayland, points this
 * process's environment at it and takes it down again. start() writes a shell script that records
 * the bus address and process id in files under home_, then waits for those files, the Wayland
 * socket and a line in the log. The order matters: makeApplication() runs once DISPLAY is set, and
 * the remote desktop is looked for once the bus address is. stop() finds the processes through the
 * same files, so it also cleans up after a start that failed partway.
 */
#include <platform/testing/PrivateMutter.h>
#include <platform/testing/PeerGuard.h>

#include "PrivateSystemBus.h"

#include "linux/wayland/MutterRemoteDesktop.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>

#include <csignal>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace platform::testing {

namespace {

namespace fs = std::filesystem;

// A file that does not exist yet reads as empty text, which lets the waits poll for it.
std::string mutterFileText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The process id a file of the script holds; 0 while it holds none (never a group or everyone).
pid_t processIn(const fs::path& path) {
    pid_t id = 0;
    return std::istringstream(mutterFileText(path)) >> id && id > 1 ? id : 0;
}

}  // namespace

// The condition is tested before the deadline, so one that already holds succeeds even with a zero
// timeout. Qt events are handled between the tests, because what is waited for may need this
// process to answer. The deadline is not looked at while done() runs, so a slow condition can
// overrun it.
bool waitWhileServing(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

PrivateMutter::PrivateMutter(const std::function<void()>& makeApplication, Compositor compositor, Keeper keeper) {
    try {
        start(makeApplication, compositor, keeper);
    } catch (...) {
        stop();
        throw;
    }
}

PrivateMutter::~PrivateMutter() { stop(); }

void PrivateMutter::start(const std::function<void()>& makeApplication, Compositor compositor, Keeper keeper) {
    fs::permissions(runtime(), fs::perms::owner_all, fs::perm_options::replace);
    const fs::path script = home_.path() / "start-mutter";
    const fs::path log = home_.path() / "mutter.log";
    // The script runs inside dbus-run-session and so sees the new bus's address. exec keeps the
    // process id, which makes the id written by "echo $$" that of the compositor.
    std::ofstream(script) << "echo \"$DBUS_SESSION_BUS_ADDRESS\" > '" << (home_.path() / "bus").string() << "'\n"
                          << "echo $$ > '" << (home_.path() / "pid").string() << "'\n"
                          << (compositor == Compositor::gnomeShell ? systemBusLines() + "exec gnome-shell" : std::string("exec mutter"))
                          << " --headless --wayland --virtual-monitor 1280x800 --wayland-display " << waylandName << "\n";
    mutter_.setProcessChannelMode(QProcess::MergedChannels);
    mutter_.setStandardOutputFile(QString::fromStdString(log.string()));
    guardPeer(mutter_);
    mutter_.start("dbus-run-session", {"--", "sh", QString::fromStdString(script.string())});
    if (!mutter_.waitForStarted()) throw std::runtime_error("dbus-run-session did not start");
    if (compositor == Compositor::gnomeShell) watchShellForks();
    const std::regex displayLine("public X11 display (:[0-9]+)");
    const bool up = waitWhileServing(
        [&] {
            // The shell creates the bus file before it writes to it, so existence alone would not
            // do; the text must have arrived.
            return fs::exists(runtime() / waylandName) && fs::exists(home_.path() / "pid") && !mutterFileText(home_.path() / "bus").empty() &&
                   std::regex_search(mutterFileText(log), displayLine);
        },
        std::chrono::seconds(30));
    if (!up) throw std::runtime_error("mutter did not come up: " + mutterFileText(log));
    std::smatch display;
    // The match keeps iterators into the searched string, so the text needs a name that outlives
    // it. A log line with "public X11 display :3" gives ":3".
    const std::string logText = mutterFileText(log);
    std::regex_search(logText, display, displayLine);
    displayName_ = display[1].str();
    display_.emplace("DISPLAY", displayName_);
    // The authority file's name is known only by its beginning, so the folder is searched for it.
    for (const auto& entry : fs::directory_iterator(runtime()))
        if (entry.path().filename().string().starts_with(".mutter-Xwaylandauth")) xauthority_.emplace("XAUTHORITY", entry.path().string());
    makeApplication();
    pipeWire_.emplace();
    std::string bus = mutterFileText(home_.path() / "bus");
    // Cuts the newline that echo added. If the text were nothing but newlines, npos + 1 would wrap
    // to 0 and all of it would go.
    bus.erase(bus.find_last_not_of('\n') + 1);
    bus_.emplace("DBUS_SESSION_BUS_ADDRESS", bus);
    if (!waitWhileServing([] { return linux_backend::MutterRemoteDesktop::isOffered(); }, std::chrono::seconds(30)))
        throw std::runtime_error("mutter's remote desktop did not appear on the bus");
    if (keeper == Keeper::session) {
        keeper_ = std::make_unique<linux_backend::MutterRemoteDesktop>(keeperClock_);
        // A key press, its release and a small motion show that the session really takes input.
        // The first one to fail stops the chain, and its error is thrown.
        if (!keeper_->keycode(42, true) || !keeper_->keycode(42, false) || !keeper_->motionRelative(1, 1))
            throw std::runtime_error(keeper_->lastError());
    }
    if (compositor == Compositor::gnomeShell) leaveTheOverview(log);
}

// From as soon as the script has written its id, which the shell keeps.
void PrivateMutter::watchShellForks() {
    pid_t shell = 0;
    if (!waitWhileServing([&] { return (shell = processIn(home_.path() / "pid")) != 0; }, std::chrono::seconds(30)))
        throw std::runtime_error("the shell's script did not start");
    shellForks_.emplace(shell);
}

// The shell starts in its overview, which takes the keyboard; it is left as a user leaves it
// once the shell has started.
void PrivateMutter::leaveTheOverview(const fs::path& log) {
    // On a machine busy with other tests the shell has taken more than 30 s to get there.
    if (!waitWhileServing([&] { return mutterFileText(log).find("GNOME Shell started") != std::string::npos; }, std::chrono::seconds(90)))
        throw std::runtime_error("GNOME Shell did not start: " + mutterFileText(log));
    const QString name = QStringLiteral("mirelune-test-shell");
    {
        // Opened by address under a name of its own, so it can be closed without touching Qt's
        // shared session bus connection.
        QDBusConnection bus = QDBusConnection::connectToBus(QString::fromUtf8(qgetenv("DBUS_SESSION_BUS_ADDRESS")), name);
        // Get and Set both begin with the interface and property names; Set adds the new value,
        // wrapped as a D-Bus variant.
        const auto overview = [&](const QString& method, const QVariantList& arguments) {
            QDBusMessage call = QDBusMessage::createMethodCall("org.gnome.Shell", "/org/gnome/Shell", "org.freedesktop.DBus.Properties", method);
            call.setArguments(QVariantList{QStringLiteral("org.gnome.Shell"), QStringLiteral("OverviewActive")} + arguments);
            return bus.call(call);
        };
        overview("Set", {QVariant::fromValue(QDBusVariant(false))});
        // The property is read back until it is false; an error reply counts as not yet left.
        const bool left = waitWhileServing([&] {
            const QDBusMessage active = overview("Get", {});
            return active.type() == QDBusMessage::ReplyMessage && !active.arguments().value(0).value<QDBusVariant>().variant().toBool();
        });
        if (!left) throw std::runtime_error("GNOME Shell stayed in its overview");
    }
    // Qt closes a connection only when no QDBusConnection object refers to it any more, which is
    // why the block above ends first.
    QDBusConnection::disconnectFromBus(name);
}

// The shell's system bus and its logind, started by the script before the shell, which asks
// logind for its session as it starts; their ids are kept for stop().
std::string PrivateMutter::systemBusLines() const {
    const fs::path configuration = home_.path() / "system-bus.conf";
    const fs::path socket = home_.path() / "system_bus_socket";
    // The temporary stream is closed at the end of this statement, so the configuration is
    // complete before the script can start the daemon.
    std::ofstream(configuration) << systemBusConfiguration(socket);
    const std::string home = home_.path().string();
    // The bus comes first, then its address is exported so that the mock and the shell both use
    // it. The closing loop holds the shell back until the mock owns logind's name; it has no limit
    // of its own, but start() gives up waiting after its timeout.
    return "dbus-daemon --fork --print-pid --config-file='" + configuration.string() + "' > '" + home + "/system-bus-pid'\n" +
           "export DBUS_SYSTEM_BUS_ADDRESS='unix:path=" + socket.string() + "'\n" +
           "/usr/bin/python3 -m dbusmock --system --template logind > '" + home + "/logind.log' 2>&1 &\n" +
           "echo $! > '" + home + "/logind-pid'\n" +
           "until dbus-send --system --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus "
           "org.freedesktop.DBus.GetNameOwner string:org.freedesktop.login1 >/dev/null 2>&1; do sleep 0.1; done\n";
}

void PrivateMutter::setInputSources(const std::string& sources) {
    // The double quotes keep a list such as [('xkb', 'us')] together as one argument, with its
    // single quotes intact.
    setSetting("org.gnome.desktop.input-sources", "sources", "\"" + sources + "\"");
}

void PrivateMutter::turnKeyRepeatOff() { setSetting("org.gnome.desktop.peripherals.keyboard", "repeat", "false"); }

// The value goes into the command line as it is, so callers add the quoting it needs. The command
// relies on the bus address that start() puts into the environment.
void PrivateMutter::setSetting(const std::string& schema, const std::string& key, const std::string& value) {
    const auto set = runCommand("gsettings set " + schema + " " + key + " " + value);
    if (set.exitStatus != 0) throw std::runtime_error("gsettings failed: " + set.output);
}

void PrivateMutter::stop() {
    // Released first, while the compositor it talks to is still running.
    keeper_.reset();
    shellForks_.reset();
    // The shell that wrote its id became the compositor; dbus-run-session ends with it.
    for (const char* process : {"pid", "logind-pid", "system-bus-pid"})
        if (const pid_t running = processIn(home_.path() / process)) ::kill(running, SIGTERM);
    // Gives dbus-run-session up to ten seconds to end by itself before it is stopped.
    mutter_.waitForFinished(10000);
    stopProcess(mutter_);
    removeXWaylandLeftovers();
}

// XWayland's lock and socket stay behind when it is ended before it could clean up.
void PrivateMutter::removeXWaylandLeftovers() {
    // Without display_ the DISPLAY in the environment is not this compositor's, and neither are
    // the files it would lead to.
    if (!display_) return;
    // Skips the colon: ":3" gives "3", and so the lock /tmp/.X3-lock.
    const std::string number = std::getenv("DISPLAY") + 1;
    const fs::path lock = "/tmp/.X" + number + "-lock";
    std::istringstream owner(mutterFileText(lock));
    int xwayland = 0;
    std::error_code ignored;
    // The lock holds its server's process id. While that process exists the files are in use and
    // stay; an unreadable lock also leaves them alone.
    if (owner >> xwayland && !fs::exists("/proc/" + std::to_string(xwayland))) {
        fs::remove(lock, ignored);
        fs::remove("/tmp/.X11-unix/X" + number, ignored);
    }
}

}  // namespace platform::testing
