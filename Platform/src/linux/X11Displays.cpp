#include <platform/Displays.h>

#include "linux/X11Connection.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace platform {

namespace {

using linux_backend::reply;
using linux_backend::X11Session;

std::optional<Rect> intersection(const Rect& a, const Rect& b) {
    const double x = std::max(a.minX(), b.minX()), y = std::max(a.minY(), b.minY());
    const double right = std::min(a.maxX(), b.maxX()), bottom = std::min(a.maxY(), b.maxY());
    if (right <= x || bottom <= y) return std::nullopt;
    return Rect{{x, y}, {right - x, bottom - y}};
}

std::optional<std::uint32_t> cardinal(const X11Session& session, std::string_view name) {
    auto value = reply(xcb_get_property_reply(
        session.connection(), xcb_get_property(session.connection(), 0, session.root(), session.atom(name), XCB_ATOM_CARDINAL, 0, 1),
        nullptr));
    if (!value || xcb_get_property_value_length(value.get()) < 4) return std::nullopt;
    return *static_cast<const std::uint32_t*>(xcb_get_property_value(value.get()));
}

// The current desktop's _NET_WORKAREA in root coordinates, when the window manager sets one.
std::optional<Rect> workArea(const X11Session& session) {
    const std::uint32_t desktop = cardinal(session, "_NET_CURRENT_DESKTOP").value_or(0);
    auto value = reply(xcb_get_property_reply(session.connection(),
                                              xcb_get_property(session.connection(), 0, session.root(), session.atom("_NET_WORKAREA"),
                                                               XCB_ATOM_CARDINAL, desktop * 4, 4),
                                              nullptr));
    if (!value || xcb_get_property_value_length(value.get()) < 16) return std::nullopt;
    const auto* area = static_cast<const std::uint32_t*>(xcb_get_property_value(value.get()));
    return Rect{{double(area[0]), double(area[1])}, {double(area[2]), double(area[3])}};
}

class X11Displays final : public Displays {
public:
    std::vector<Rect> frames() override { return read(false); }
    std::vector<Rect> visibleFrames() override { return read(true); }

private:
    std::vector<Rect> read(bool visible) {
        auto session = connection_.session();
        if (!session) return {};
        auto frames = session->monitors();
        if (!frames) return {};
        const Point primary = frames->front().origin;
        const auto area = visible ? workArea(*session) : std::nullopt;
        for (Rect& frame : *frames) {
            if (area) frame = intersection(frame, *area).value_or(frame);
            frame.origin = {frame.origin.x - primary.x, frame.origin.y - primary.y};
        }
        return *frames;
    }

    linux_backend::X11Connection connection_;
};

}  // namespace

std::shared_ptr<Displays> makeX11Displays() { return std::make_shared<X11Displays>(); }

}  // namespace platform
