#pragma once

#include <platform/testing/PrivateXServer.h>
#include <platform/testing/Testing.h>

#include <QPointF>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace platform::ui::testing {

// A private X server with openbox for the widget application of the test process, which it
// makes on the xcb platform: start it before anything makes the application. Windows are
// driven with xdotool, as a person would.
class X11TestDisplay {
public:
    explicit X11TestDisplay(const std::vector<std::string>& serverArguments = {});

    // Runs the event loop until `condition` holds; whether it did.
    static bool settles(const std::function<bool()>& condition, std::chrono::milliseconds timeout = platform::testing::hangGuard);
    // Waits until the window is mapped and placed, and Qt knows where.
    static bool shown(QWidget& window);
    static void pointAt(QWidget& widget, QPointF local);
    static void click(QWidget& widget, QPointF local);
    // xdotool's active window, as a window id in decimal.
    static std::string activeWindow();
    // Runs xdotool with `arguments` while the event loop is served, as keys a tap of this process
    // holds need: the tap waits for the main thread's verdict on each press it holds, and lets
    // the press go on to the window in front when none comes in time. Whether xdotool succeeded.
    static bool xdotool(const std::string& arguments);

private:
    std::unique_ptr<platform::testing::PrivateXServer> server_;
    std::unique_ptr<platform::testing::ScopedEnvironment> platform_;
};

}  // namespace platform::ui::testing
