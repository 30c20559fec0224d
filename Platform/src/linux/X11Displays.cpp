#include <platform/Displays.h>

#include "linux/X11Connection.h"

namespace platform {

namespace {

using linux_backend::reply;

class X11Displays final : public Displays {
public:
    std::vector<Rect> frames() override {
        auto session = connection_.session();
        if (!session) return {};
        auto frames = session->monitors();
        if (!frames) return {};
        const Point primary = frames->front().origin;
        for (Rect& frame : *frames) frame.origin = {frame.origin.x - primary.x, frame.origin.y - primary.y};
        return *frames;
    }

private:
    linux_backend::X11Connection connection_;
};

}  // namespace

std::shared_ptr<Displays> makeX11Displays() { return std::make_shared<X11Displays>(); }

}  // namespace platform
