/*
 * Lets a window be moved by dragging with the left button. Events arrive through the installed
 * hook or a direct handle call, and both feed one shared Drag, which records where the drag began
 * and sets the frame from it. A release clears that record.
 */
#include <mireluneoverlays/OverlayPanelDragHandler.h>

#include <platform/ui/WindowPort.h>

namespace mireluneoverlays {

OverlayPanelDragHandler::OverlayPanelDragHandler(std::weak_ptr<platform::ui::WindowPort> panel, std::function<void()> markDragged)
    : drag_(std::make_shared<Drag>(Drag{std::move(panel), std::move(markDragged), std::nullopt, std::nullopt})) {}

OverlayPanelDragHandler::~OverlayPanelDragHandler() = default;

void OverlayPanelDragHandler::install(platform::ui::WindowPort& on) {
    // The hook holds the state weakly, so it does nothing once the handler is gone, even if the
    // window keeps the hook.
    on.setEventHook([weak = std::weak_ptr<Drag>(drag_)](const platform::ui::WindowEvent& event) {
        if (const auto drag = weak.lock()) drag->handle(event);
    });
}

void OverlayPanelDragHandler::handle(const platform::ui::WindowEvent& event) { drag_->handle(event); }

bool OverlayPanelDragHandler::isDragging() const { return drag_->initialMouseLocation.has_value(); }

void OverlayPanelDragHandler::Drag::handle(const platform::ui::WindowEvent& event) {
    using Kind = platform::ui::WindowEvent::Kind;
    const auto window = panel.lock();
    if (!window) return;
    switch (event.kind) {
    case Kind::leftDrag:
        if (!initialMouseLocation) {
            initialMouseLocation = event.screenLocation;
            initialFrameOrigin = window->frame().origin;
            if (markDragged) markDragged();
            return;
        }
        {
            platform::Rect frame = window->frame();
            // The offset is taken from the drag's start, so rounding does not add up: origin (20,
            // 30), start (100, 100) and pointer (110, 95) give (30, 25).
            frame.origin = {initialFrameOrigin->x + event.screenLocation.x - initialMouseLocation->x,
                            initialFrameOrigin->y + event.screenLocation.y - initialMouseLocation->y};
            window->setFrame(frame);
        }
        return;
    case Kind::leftRelease:
        initialMouseLocation.reset();
        initialFrameOrigin.reset();
        return;
    case Kind::keyPress:
        return;
    }
}

}  // namespace mireluneoverlays
