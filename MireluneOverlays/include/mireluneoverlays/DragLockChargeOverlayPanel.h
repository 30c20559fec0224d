#pragma once

#include <platform/Geometry.h>
#include <platform/ui/WindowPort.h>

#include <memory>

class QWidget;

namespace mireluneoverlays {

// The 56 × 56 window that carries the drag-lock ring beside the pointer: two levels above the
// status level, click-through, never taking the keyboard. Main thread.
class DragLockChargeOverlayPanel {
public:
    static constexpr platform::Size size{56, 56};

    // Drives `window`; `hostingView` (the ring view; none in tests without a display) is hosted
    // in it.
    DragLockChargeOverlayPanel(std::unique_ptr<platform::ui::WindowPort> window, QWidget* hostingView);

    platform::ui::WindowPort& window() { return *window_; }
    QWidget* hostingView() const { return hostingView_; }
    // Centres the window on `point` (overlay coordinates); no screen confines it.
    void centre(platform::Point point);

private:
    std::unique_ptr<platform::ui::WindowPort> window_;
    QWidget* hostingView_;
};

}  // namespace mireluneoverlays
