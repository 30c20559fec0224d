#include <platform/testing/PrivateXServer.h>

#include <platform/testing/PeerGuard.h>
#include <platform/testing/PeerLog.h>

#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform::testing {

namespace {

// In a group of its own that ends with the test process (PeerGuard), writing into a log of its own.
pid_t spawn(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    const std::string log = peerLogFile(arguments[0]).string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = 0;
    const int failed = ::posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (failed != 0) throw std::runtime_error(arguments[0] + " could not be started; scripts/install-deps installs it");
    adoptPeerGroup(pid);
    return pid;
}

// A peer that has not ended `graceTime` after `signal` is killed: openbox can sleep through a
// SIGTERM that comes just as it goes to wait for the X server, and would hold the test forever.
// A peer sent SIGKILL is waited for at once.
constexpr std::chrono::seconds graceTime{10};

void end(pid_t& pid, int signal) {
    if (pid <= 0) return;
    ::kill(pid, signal);
    if (signal == SIGKILL || !eventually([&] { return ::waitpid(pid, nullptr, WNOHANG) != 0; }, graceTime)) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    releasePeerGroup(pid);
    pid = 0;
}

// Holds the name of the abstract socket that an X server of `display` (":5") listens on, bound
// but never listening: a server that picks its own number (-displayfd) passes over one whose
// socket is in use, and a client connecting there is refused. -1 when another process holds it.
int holdDisplaySocket(const std::string& display) {
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (descriptor < 0) return -1;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string name = "/tmp/.X11-unix/X" + display.substr(1);
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    if (::bind(descriptor, reinterpret_cast<const sockaddr*>(&address), socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size())) != 0) {
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

bool hasProperty(xcb_connection_t* connection, xcb_window_t window, const char* name) {
    auto* atom = xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
    if (!atom) return false;
    auto* property = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, atom->atom, XCB_ATOM_ANY, 0, 0), nullptr);
    const bool present = property && property->type != XCB_ATOM_NONE;
    std::free(property);
    std::free(atom);
    return present;
}

}  // namespace

struct PrivateXServer::Windows {
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
    ~Windows() {
        if (connection) xcb_disconnect(connection);
    }
};

PrivateXServer::PrivateXServer(const std::string& screen, bool withWindowManager, const std::vector<std::string>& serverArguments) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) throw std::runtime_error("no pipe for Xvfb");
    try {
        std::vector<std::string> arguments{"Xvfb", "-displayfd", std::to_string(pipeEnds[1]), "-nolisten", "tcp", "-screen", "0", screen};
        arguments.insert(arguments.end(), serverArguments.begin(), serverArguments.end());
        server_ = spawn(arguments);
    } catch (...) {
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        throw;
    }
    ::close(pipeEnds[1]);
    std::string number;
    char c;
    while (::read(pipeEnds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(pipeEnds[0]);
    if (number.empty()) throw std::runtime_error("Xvfb did not start");
    display_ = ":" + number;
    displayVariable_.emplace("DISPLAY", display_);
    // Asked for the session bus with none given, libdbus and GIO would start one through the
    // display (dbus-launch --autolaunch), and with it the desktop portals, which outlive the test.
    if (!std::getenv("DBUS_SESSION_BUS_ADDRESS")) noSessionBus_.emplace("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null/no-session-bus");

    windows_ = std::make_unique<Windows>();
    windows_->connection = xcb_connect(display_.c_str(), nullptr);
    if (xcb_connection_has_error(windows_->connection)) throw std::runtime_error("Xvfb accepts no client");
    windows_->root = xcb_setup_roots_iterator(xcb_get_setup(windows_->connection)).data->root;
    if (!withWindowManager) return;
    windowManager_ = spawn({"openbox", "--sm-disable"});
    if (!eventually([&] { return hasProperty(windows_->connection, windows_->root, "_NET_SUPPORTING_WM_CHECK"); }))
        throw std::runtime_error("openbox did not take over the display");
    // openbox names itself before it manages windows: a window a test shows in between is never
    // framed, and a toolkit shows its windows once. A window of our own, managed and gone, says
    // that openbox now takes every map request.
    xcb_destroy_window(windows_->connection, openWindow(0, 0, 1, 1));
    xcb_flush(windows_->connection);
}

PrivateXServer::~PrivateXServer() {
    windows_.reset();
    end(windowManager_, SIGTERM);
    end(server_, SIGTERM);
    if (heldSocket_ >= 0) ::close(heldSocket_);
}

void PrivateXServer::kill() {
    windows_.reset();
    end(windowManager_, SIGKILL);
    if (server_ <= 0) return;
    end(server_, SIGKILL);
    heldSocket_ = holdDisplaySocket(display_);
    if (heldSocket_ < 0) throw std::runtime_error("another X server took " + display_ + " as this one ended");
}

std::uint32_t PrivateXServer::openWindow(int x, int y, int width, int height) {
    xcb_connection_t* connection = windows_->connection;
    const xcb_window_t window = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, windows_->root, static_cast<std::int16_t>(x),
                      static_cast<std::int16_t>(y), static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height),
                      0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    if (!windowManager_) {
        xcb_map_window(connection, window);
        xcb_flush(connection);
        return window;
    }
    // openbox may still be starting up and miss the first map request; mapping again asks anew.
    // Each attempt waits twice as long as the one before, so a slow openbox is not asked again
    // while it is still framing the window: together about a minute.
    for (int attempt = 0; attempt < 6; ++attempt) {
        xcb_unmap_window(connection, window);
        xcb_map_window(connection, window);
        xcb_flush(connection);
        if (eventually([&] { return hasProperty(connection, window, "WM_STATE") && hasProperty(connection, window, "_NET_FRAME_EXTENTS"); },
                       std::chrono::seconds(1 << attempt)))
            return window;
    }
    throw std::runtime_error("openbox did not manage the test window");
}

}  // namespace platform::testing
