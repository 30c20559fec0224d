#include <mireluneoverlays/DragLockChargeOverlayPanel.h>

namespace mireluneoverlays {

DragLockChargeOverlayPanel::DragLockChargeOverlayPanel(std::unique_ptr<platform::ui::WindowPort> window, QWidget* hostingView)
    : window_(std::move(window)), hostingView_(hostingView) {
    window_->setLevel(platform::ui::statusWindowLevel + 2);
    window_->setIgnoresMouseEvents(true);
    window_->setTakesKeyboardOnClick(false);
    window_->setMovableByBackground(false);
    window_->setFrame({{0, 0}, size});
    if (hostingView_) window_->configureTransparentHosting(hostingView_);
}

void DragLockChargeOverlayPanel::centre(platform::Point point) {
    const platform::Size frameSize = window_->frame().size;
    window_->setFrame({{point.x - frameSize.width / 2, point.y - frameSize.height / 2}, frameSize});
}

}  // namespace mireluneoverlays
