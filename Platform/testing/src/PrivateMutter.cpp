#include <platform/testing/PrivateMutter.h>

#include "linux/MutterRemoteDesktop.h"

#include <QCoreApplication>

#include <csignal>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace platform::testing {

namespace {

namespace fs = std::filesystem;

std::string mutterFileText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

bool waitWhileServing(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

PrivateMutter::PrivateMutter(const std::function<void()>& makeApplication) {
    try {
        start(makeApplication);
    } catch (...) {
        stop();
        throw;
    }
}

PrivateMutter::~PrivateMutter() { stop(); }

void PrivateMutter::start(const std::function<void()>& makeApplication) {
    fs::permissions(runtime(), fs::perms::owner_all, fs::perm_options::replace);
    const fs::path script = home_.path() / "start-mutter";
    const fs::path log = home_.path() / "mutter.log";
    std::ofstream(script) << "echo \"$DBUS_SESSION_BUS_ADDRESS\" > '" << (home_.path() / "bus").string() << "'\n"
                          << "echo $$ > '" << (home_.path() / "pid").string() << "'\n"
                          << "exec mutter --headless --wayland --virtual-monitor 1280x800 --wayland-display " << waylandName << "\n";
    mutter_.setProcessChannelMode(QProcess::MergedChannels);
    mutter_.setStandardOutputFile(QString::fromStdString(log.string()));
    mutter_.start("dbus-run-session", {"--", "sh", QString::fromStdString(script.string())});
    if (!mutter_.waitForStarted()) throw std::runtime_error("dbus-run-session did not start");
    const std::regex displayLine("public X11 display (:[0-9]+)");
    const bool up = waitWhileServing(
        [&] {
            return fs::exists(runtime() / waylandName) && fs::exists(home_.path() / "pid") && !mutterFileText(home_.path() / "bus").empty() &&
                   std::regex_search(mutterFileText(log), displayLine);
        },
        std::chrono::seconds(30));
    if (!up) throw std::runtime_error("mutter did not come up: " + mutterFileText(log));
    std::smatch display;
    const std::string logText = mutterFileText(log);
    std::regex_search(logText, display, displayLine);
    display_.emplace("DISPLAY", display[1].str());
    for (const auto& entry : fs::directory_iterator(runtime()))
        if (entry.path().filename().string().starts_with(".mutter-Xwaylandauth")) xauthority_.emplace("XAUTHORITY", entry.path().string());
    makeApplication();
    pipeWire_.emplace();
    std::string bus = mutterFileText(home_.path() / "bus");
    bus.erase(bus.find_last_not_of('\n') + 1);
    bus_.emplace("DBUS_SESSION_BUS_ADDRESS", bus);
    if (!waitWhileServing([] { return linux_backend::MutterRemoteDesktop::isOffered(); }, std::chrono::seconds(30)))
        throw std::runtime_error("mutter's remote desktop did not appear on the bus");
    keeper_ = std::make_unique<linux_backend::MutterRemoteDesktop>(keeperClock_);
    if (!keeper_->keycode(42, true) || !keeper_->keycode(42, false) || !keeper_->motionRelative(1, 1))
        throw std::runtime_error(keeper_->lastError());
}

void PrivateMutter::stop() {
    keeper_.reset();
    // The shell that wrote its id became mutter; dbus-run-session ends with it.
    std::istringstream pid(mutterFileText(home_.path() / "pid"));
    if (int mutter = 0; pid >> mutter) {
        ::kill(mutter, SIGTERM);
        mutter_.waitForFinished(10000);
    }
    stopProcess(mutter_);
    removeXWaylandLeftovers();
}

fs::path PrivateMutter::runtime() const { return std::getenv("XDG_RUNTIME_DIR"); }

// XWayland's lock and socket stay behind when it is ended before it could clean up.
void PrivateMutter::removeXWaylandLeftovers() {
    if (!display_) return;
    const std::string number = std::getenv("DISPLAY") + 1;
    const fs::path lock = "/tmp/.X" + number + "-lock";
    std::istringstream owner(mutterFileText(lock));
    int xwayland = 0;
    std::error_code ignored;
    if (owner >> xwayland && !fs::exists("/proc/" + std::to_string(xwayland))) {
        fs::remove(lock, ignored);
        fs::remove("/tmp/.X11-unix/X" + number, ignored);
    }
}

}  // namespace platform::testing
