#pragma once

#include <cstdint>

struct xcb_connection_t;

namespace platform::ui::testing {

// A window of another client on the display of $DISPLAY (override-redirect, so no window
// manager moves it), with the clicks it receives counted: what lies below an overlay.
class WindowBelow {
public:
    WindowBelow(int x, int y, int width, int height);
    ~WindowBelow();
    WindowBelow(const WindowBelow&) = delete;
    WindowBelow& operator=(const WindowBelow&) = delete;

    int clicks();

private:
    xcb_connection_t* connection_;
    std::uint32_t window_ = 0;
    int clicks_ = 0;
};

}  // namespace platform::ui::testing
