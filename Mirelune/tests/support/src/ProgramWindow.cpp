/*
 * Finds another process's X11 windows with xdotool, xprop and xwininfo, and works them with
 * synthetic mouse and keyboard input as a person would. A window is kept only as its id, so its
 * frame, client area and picture are read afresh at each call. Pointer actions take a point
 * counted from the client area's corner, move the pointer there and then press; key input names no
 * window and goes to whichever has the focus.
 */
#include <mirelune/testing/ProgramWindow.h>

#include <platform/testing/PrivateXServer.h>
#include <platform/testing/Testing.h>
#include <platform/ui/testing/ManagedFrame.h>

#include <regex>
#include <sstream>

namespace mirelune::testing {
namespace {

using platform::testing::runCommand;

// --all makes xdotool require each condition given, so a name narrows the process's windows
// instead of adding windows of other processes. Lines that don't start with a digit are dropped,
// and a search that finds nothing gives an empty list.
std::vector<std::uint32_t> visibleWindowsOf(std::int64_t processID, const std::string& nameCondition = {}) {
    const auto found = runCommand("xdotool search --all --onlyvisible --pid " + std::to_string(processID) + nameCondition + " 2>/dev/null");
    std::vector<std::uint32_t> ids;
    std::istringstream lines(found.output);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && std::isdigit(static_cast<unsigned char>(line.front()))) ids.push_back(std::uint32_t(std::stoul(line)));
    }
    return ids;
}

// The window manager marks the windows it manages; the tray's icon window is embedded instead.
bool isManaged(std::uint32_t id) {
    return runCommand("xprop -id " + std::to_string(id) + " WM_STATE").output.find("window state: Normal") != std::string::npos;
}

bool isOverrideRedirect(std::uint32_t id) {
    return runCommand("xwininfo -id " + std::to_string(id)).output.find("Override Redirect State: yes") != std::string::npos;
}

// xdotool reads a name as a regular expression that may match anywhere, so the title is escaped
// and anchored: "Open (1)" becomes '^Open \(1\)$'. The single quotes keep the shell from touching
// the backslashes and the dollar sign.
std::string anchoredPattern(const std::string& title) {
    static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
    return "'^" + std::regex_replace(title, special, R"(\$&)") + "$'";
}

}  // namespace

// --sync returns once the pointer has moved, so the press that follows as a separate command lands
// on the spot.
void ProgramWindow::pointAt(QPoint at) const {
    const QPoint spot = client().topLeft() + at;
    runCommand("xdotool mousemove --sync " + std::to_string(spot.x()) + " " + std::to_string(spot.y()));
}

std::optional<ProgramWindow> ProgramWindow::titled(std::int64_t processID, const std::string& title) {
    for (const std::uint32_t id : visibleWindowsOf(processID, " --name " + anchoredPattern(title))) {
        if (isManaged(id)) return ProgramWindow(id);
    }
    return std::nullopt;
}

std::vector<ProgramWindow> ProgramWindow::popups(std::int64_t processID) {
    std::vector<ProgramWindow> found;
    for (const std::uint32_t id : visibleWindowsOf(processID)) {
        const ProgramWindow window(id);
        // The tray's icon window is override-redirect too, but embedded in the panel's.
        if (isOverrideRedirect(id) && window.frame() == window.client()) found.push_back(window);
    }
    return found;
}

QRect ProgramWindow::frame() const { return platform::ui::testing::managedFrame(id_).value_or(QRect()); }

QRect ProgramWindow::client() const { return platform::ui::testing::clientArea(id_).value_or(QRect()); }

std::optional<platform::ui::testing::WindowPicture> ProgramWindow::picture() const { return platform::ui::testing::windowPicture(id_); }

// The wait ends when the picture has settled or when the window no longer gives one. `settled` is
// kept apart so that a vanished window isn't reported as settled merely because the wait ended.
bool ProgramWindow::settles(const std::optional<platform::ui::testing::WindowPicture>& before) const {
    platform::ui::testing::PictureSettling settling(before);
    bool settled = false;
    platform::testing::eventually(
        [&] {
            const auto now = picture();
            settled = settling.settledWith(now);
            return settled || !now;
        },
        hangGuard, platform::ui::testing::PictureSettling::lookEvery);
    return settled;
}

// A window that has closed gives no picture, which differs from any earlier picture and so counts
// as a change.
bool ProgramWindow::changesFrom(const std::optional<platform::ui::testing::WindowPicture>& before) const {
    return platform::testing::eventually([&] { return picture() != before; }, hangGuard, platform::ui::testing::PictureSettling::lookEvery);
}

void ProgramWindow::click(QPoint at, const std::string& modifiers) const {
    pointAt(at);
    if (modifiers.empty()) {
        runCommand("xdotool click 1");
    } else {
        // One xdotool call holds the modifiers down, clicks and lets them go, so no key stays
        // pressed for the next action.
        runCommand("xdotool keydown " + modifiers + " click 1 keyup " + modifiers);
    }
}

void ProgramWindow::rightClick(QPoint at) const {
    pointAt(at);
    runCommand("xdotool click 3");
}

void ProgramWindow::scroll(QPoint at, int notches) const {
    pointAt(at);
    // X11 reports the wheel as buttons: 5 is down, 4 is up. So 3 notches click button 5 three
    // times, and -3 clicks button 4 three times.
    runCommand("xdotool click --repeat " + std::to_string(std::abs(notches)) + " --delay 40 " + (notches > 0 ? "5" : "4"));
}

void ProgramWindow::keys(const std::string& sequence) { runCommand("xdotool key --delay 120 " + sequence); }

void ProgramWindow::type(const std::string& text) { runCommand("xdotool type --delay 20 '" + text + "'"); }

}  // namespace mirelune::testing
