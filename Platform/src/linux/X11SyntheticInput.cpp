#include <platform/SyntheticInput.h>

#include "linux/MediaKeys.h"
#include "linux/X11Connection.h"

#include <xcb/xtest.h>

#include <cmath>

namespace platform {

namespace {

using linux_backend::reply;

constexpr int pixelsPerWheelClick = 40;

// Moves are fake motion events (the held button makes a drag), the left button is button 1,
// and scrolls become wheel clicks of 40 pixels each, the remainder kept per axis.
class X11SyntheticInput final : public SyntheticInput {
public:
    bool postMouseEvent(MouseEventType type, Point location) override {
        auto session = connection_.session();
        if (!session) return false;
        const Point origin = session->primaryOrigin();
        const auto x = static_cast<std::int16_t>(std::lround(location.x + origin.x));
        const auto y = static_cast<std::int16_t>(std::lround(location.y + origin.y));
        bool posted = fake(*session, XCB_MOTION_NOTIFY, 0, x, y);
        if (type == MouseEventType::leftMouseDown) posted = posted && fake(*session, XCB_BUTTON_PRESS, 1);
        if (type == MouseEventType::leftMouseUp) posted = posted && fake(*session, XCB_BUTTON_RELEASE, 1);
        return posted;
    }

    bool postScroll(std::int32_t wheel1, std::int32_t wheel2) override {
        auto session = connection_.session();
        if (!session) return false;
        std::lock_guard lock(mutex_);
        return clicks(*session, vertical_, wheel1, 4, 5) && clicks(*session, horizontal_, wheel2, 6, 7);
    }

    std::optional<Point> pointerLocation() override {
        auto session = connection_.session();
        if (!session) return std::nullopt;
        auto pointer = reply(xcb_query_pointer_reply(session->connection(),
                                                     xcb_query_pointer(session->connection(), session->root()), nullptr));
        if (!pointer) return std::nullopt;
        const Point origin = session->primaryOrigin();
        return Point{pointer->root_x - origin.x, pointer->root_y - origin.y};
    }

    bool postSystemDefined(std::int16_t subtype, std::int64_t data1, std::int64_t) override {
        using namespace linux_backend;
        if (subtype != auxiliaryControlButtons) return false;
        const auto keysym = mediaKeysym(std::int32_t((std::uint32_t(data1) >> 16) & 0xFFFF));
        const std::uint8_t state = (std::uint32_t(data1) >> 8) & 0xFF;
        if (!keysym || (state != keyDownState && state != keyUpState)) return false;
        auto session = connection_.session();
        if (!session) return false;
        const auto keys = session->keycodes(*keysym);
        if (keys.empty()) return false;
        return fake(*session, state == keyDownState ? XCB_KEY_PRESS : XCB_KEY_RELEASE, keys.front());
    }

private:
    static bool fake(const linux_backend::X11Session& session, std::uint8_t type, std::uint8_t detail,
                     std::int16_t x = 0, std::int16_t y = 0) {
        const xcb_window_t root = type == XCB_MOTION_NOTIFY ? session.root() : xcb_window_t{XCB_NONE};
        auto error = reply(xcb_request_check(
            session.connection(), xcb_test_fake_input_checked(session.connection(), type, detail, XCB_CURRENT_TIME, root, x, y, 0)));
        return !error;
    }

    static bool click(const linux_backend::X11Session& session, std::uint8_t button) {
        return fake(session, XCB_BUTTON_PRESS, button) && fake(session, XCB_BUTTON_RELEASE, button);
    }

    static bool clicks(const linux_backend::X11Session& session, int& pending, std::int32_t pixels,
                       std::uint8_t positive, std::uint8_t negative) {
        pending += pixels;
        for (; pending >= pixelsPerWheelClick; pending -= pixelsPerWheelClick)
            if (!click(session, positive)) return false;
        for (; pending <= -pixelsPerWheelClick; pending += pixelsPerWheelClick)
            if (!click(session, negative)) return false;
        return true;
    }

    linux_backend::X11Connection connection_;
    std::mutex mutex_;
    int vertical_ = 0;
    int horizontal_ = 0;
};

}  // namespace

std::shared_ptr<SyntheticInput> makeX11SyntheticInput() { return std::make_shared<X11SyntheticInput>(); }

}  // namespace platform
