#include <mireluneoverlays/TerminalCompletionOverlayPanel.h>

#include <mireluneoverlays/AccessibilityWindowTracker.h>
#include <mireluneoverlays/TerminalCompletionOverlayRootView.h>

#include <algorithm>

namespace mireluneoverlays {

using platform::Rect;

namespace {

constexpr double dockOffset = 12;
constexpr double fallbackOffset = 24;

}  // namespace

TerminalCompletionOverlayPanel::RootViewFactory TerminalCompletionOverlayPanel::defaultRootView() {
    return [](const std::string& title, std::function<void()> onClose) { return new TerminalCompletionOverlayRootView(title, std::move(onClose)); };
}

TerminalCompletionOverlayPanel::TerminalCompletionOverlayPanel(const std::string& title, TerminalWindowRef terminalWindowRef,
                                                               platform::ui::Screen targetScreen, std::function<void()> onClose,
                                                               std::shared_ptr<platform::ui::WindowPort> window,
                                                               std::shared_ptr<platform::Accessibility> accessibility, double primaryHeight,
                                                               const RootViewFactory& makeRootView)
    : targetScreen_(std::move(targetScreen)),
      terminalWindowRef_(std::move(terminalWindowRef)),
      window_(std::move(window)),
      accessibility_(std::move(accessibility)),
      primaryHeight_(primaryHeight) {
    window_->setLevel(platform::ui::floatingWindowLevel);
    window_->setTakesKeyboardOnClick(false);
    window_->setMovableByBackground(false);
    window_->setIgnoresMouseEvents(false);
    window_->setInputRegion(std::nullopt);
    window_->setFrame({{0, 0}, size});
    if (makeRootView) {
        hostingView_ = makeRootView(title, std::move(onClose));
        window_->configureTransparentHosting(hostingView_);
    }
}

TerminalCompletionOverlayPanel::~TerminalCompletionOverlayPanel() {
    for (const auto& retry : retries_) retry.cancel();
}

void TerminalCompletionOverlayPanel::positionOnTerminalWindow() {
    if (const auto frame = AccessibilityWindowTracker::windowFrame(*accessibility_, terminalWindowRef_.pid)) {
        dockToWindow(platform::ui::flippedFrame(*frame, primaryHeight_));
        return;
    }
    const Rect& visible = targetScreen_.visibleFrame;
    window_->setFrame({{visible.origin.x + visible.size.width / 2 - size.width / 2, visible.minY() + fallbackOffset}, size});
}

void TerminalCompletionOverlayPanel::retryPositioning(platform::Duration delay) {
    retries_.push_back(platform::Scheduler::shared().after(delay, [this] { positionOnTerminalWindow(); }));
}

void TerminalCompletionOverlayPanel::dockToWindow(const Rect& windowFrame) {
    const Rect& visible = targetScreen_.visibleFrame;
    const double x = windowFrame.origin.x + windowFrame.size.width / 2 - size.width / 2;
    const double y = windowFrame.minY() + dockOffset;
    window_->setFrame({{std::max(visible.minX(), std::min(visible.maxX() - size.width, x)),
                        std::max(visible.minY(), std::min(visible.maxY() - size.height, y))},
                       size});
}

}  // namespace mireluneoverlays
