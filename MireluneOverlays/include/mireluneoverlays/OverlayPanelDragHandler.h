#pragma once

#include <platform/Geometry.h>

#include <functional>
#include <memory>
#include <optional>

namespace platform::ui {
class WindowPort;
struct WindowEvent;
}  // namespace platform::ui

namespace mireluneoverlays {

// Lets the user drag a panel anywhere, off screen included, and tells the panel's owner when a
// drag begins so that it stops placing the panel itself. The first left drag begins a drag,
// later ones move the panel with the pointer, a left release ends it. Holds the panel weakly:
// once it is gone, events do nothing. The panel owns its handler. Main thread.
class OverlayPanelDragHandler {
public:
    OverlayPanelDragHandler(std::weak_ptr<platform::ui::WindowPort> panel, std::function<void()> markDragged);
    ~OverlayPanelDragHandler();
    OverlayPanelDragHandler(const OverlayPanelDragHandler&) = delete;
    OverlayPanelDragHandler& operator=(const OverlayPanelDragHandler&) = delete;

    // Follows the drags that `on`'s event hook sees, replacing that hook. The hook consumes
    // nothing, so the content keeps its clicks. A panel whose hook does more calls handle()
    // from its own hook instead.
    void install(platform::ui::WindowPort& on);
    // Takes a leftDrag or leftRelease; other kinds do nothing.
    void handle(const platform::ui::WindowEvent& event);

    bool isDragging() const;

private:
    struct Drag {
        std::weak_ptr<platform::ui::WindowPort> panel;
        std::function<void()> markDragged;
        std::optional<platform::Point> initialMouseLocation;
        std::optional<platform::Point> initialFrameOrigin;
        void handle(const platform::ui::WindowEvent& event);
    };
    // Shared with the installed hook, which outlives the handler in the window.
    std::shared_ptr<Drag> drag_;
};

}  // namespace mireluneoverlays
