#include <platform/ui/testing/X11TestDisplay.h>

#include <platform/testing/PeerLog.h>

#include <platform/ui/testing/WidgetApplication.h>

#include <QApplication>
#include <QProcess>
#include <QWidget>

#include <cctype>
#include <optional>
#include <stdexcept>
#include <string>

namespace platform::ui::testing {

using platform::testing::runCommand;

X11TestDisplay::X11TestDisplay(const std::vector<std::string>& serverArguments)
    : server_(std::make_unique<platform::testing::PrivateXServer>("1280x800x24", true, serverArguments)) {
    // Once it framed a window, the window manager takes every map request.
    server_->openWindow(1200, 700, 20, 20);
    platform_ = std::make_unique<platform::testing::ScopedEnvironment>("QT_QPA_PLATFORM", "xcb");
    ensureWidgetApplication();
    if (QGuiApplication::platformName() != "xcb") throw std::logic_error("the widget application was made before the X display");
}

bool X11TestDisplay::settles(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    return platform::testing::eventually(
        [&] {
            QApplication::processEvents();
            return condition();
        },
        timeout);
}

namespace {

// The number after `label` in xwininfo's report, if it has one.
std::optional<int> reported(const std::string& report, const std::string& label) {
    const auto at = report.find(label + ":");
    if (at == std::string::npos) return std::nullopt;
    try {
        return std::stoi(report.substr(at + label.size() + 1));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

bool X11TestDisplay::shown(QWidget& window) {
    // The window manager maps the window once it has placed it, and the placement reaches Qt as a
    // configure event after the map: shown once Qt has the window where the server shows it.
    return settles([&] {
        const std::string report = runCommand("xwininfo -id " + std::to_string(window.winId())).output;
        const QPoint origin = window.mapToGlobal(QPoint(0, 0));
        return report.find("IsViewable") != std::string::npos && reported(report, "Absolute upper-left X") == origin.x() &&
               reported(report, "Absolute upper-left Y") == origin.y();
    });
}

void X11TestDisplay::pointAt(QWidget& widget, QPointF local) {
    const QPoint global = widget.mapToGlobal(local.toPoint());
    runCommand("xdotool mousemove " + std::to_string(global.x()) + " " + std::to_string(global.y()));
}

void X11TestDisplay::click(QWidget& widget, QPointF local) {
    pointAt(widget, local);
    settles([] { return false; }, std::chrono::milliseconds(50));
    runCommand("xdotool click 1");
}

std::string X11TestDisplay::activeWindow() {
    std::string id = runCommand("xdotool getactivewindow").output;
    while (!id.empty() && std::isspace(static_cast<unsigned char>(id.back()))) id.pop_back();
    return id;
}

bool X11TestDisplay::xdotool(const std::string& arguments) {
    QProcess tool;
    platform::testing::logPeerOutput(tool, "xdotool");
    tool.start("xdotool", QProcess::splitCommand(QString::fromStdString(arguments)));
    if (!tool.waitForStarted()) return false;
    // A safety bound: xdotool ends in milliseconds unless the machine starves it.
    const bool ended = settles([&] { return tool.state() == QProcess::NotRunning; }, std::chrono::seconds(30));
    return ended && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

}  // namespace platform::ui::testing
