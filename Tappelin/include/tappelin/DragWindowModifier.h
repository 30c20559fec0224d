#pragma once

#include <platform/Geometry.h>

#include <functional>
#include <optional>

namespace platform::ui {
class WindowPort;
}

namespace tappelin {

// Moves the keyboard panel by the pointer's movement while its background is dragged, storing
// and posting each new origin. The pointer is read in overlay coordinates each time, so every
// change moves the panel by what the pointer moved since the previous one. Main thread.
class DragWindowModifier {
public:
    using PanelLookup = std::function<platform::ui::WindowPort*()>;
    using PointerLocation = std::function<std::optional<platform::Point>()>;

    // By default the first visible keyboard panel and the X server's pointer.
    explicit DragWindowModifier(bool isEnabled, PanelLookup panel = {}, PointerLocation pointer = {});

    bool isEnabled() const { return isEnabled_; }
    const std::optional<platform::Point>& startLocation() const { return startLocation_; }

    void dragChanged();
    void dragEnded();

    // A global (top-left) location in overlay coordinates: bottom-left of the primary display, y up.
    static platform::Point overlayLocation(platform::Point global);

private:
    bool isEnabled_;
    PanelLookup panel_;
    PointerLocation pointer_;
    std::optional<platform::Point> startLocation_;
};

}  // namespace tappelin
