#include <mireluneoverlays/SonatraErrorOverlayPanel.h>

#include <mireluneoverlays/OverlayPanelDragHandler.h>
#include <mireluneoverlays/OverlayPanelPositioning.h>
#include <mireluneoverlays/SonatraErrorOverlayRootView.h>
#include <mireluneoverlays/VoiceCaptureOverlayModel.h>

#include <Qt>

#include <algorithm>
#include <cmath>

namespace mireluneoverlays {

using platform::Rect;
using platform::Size;
using platform::ui::WindowEvent;

namespace {

constexpr platform::Duration errorLayoutDebounce{0.016};
constexpr platform::Size initialSize{388, 148};
constexpr double bottomOffset = 36;

enum class KeyAction { none, details, dismiss };

KeyAction actionOf(const WindowEvent& event) {
    switch (event.key) {
    case Qt::Key_Return:
    case Qt::Key_Space:
    case Qt::Key_Enter: return KeyAction::details;
    case Qt::Key_Backspace:
    case Qt::Key_Escape:
    case Qt::Key_Delete: return KeyAction::dismiss;
    default: break;
    }
    if (event.text == "\r" || event.text == " ") return KeyAction::details;
    if (event.text == "\x1b" || event.text == "\b" || event.text == "\x7f") return KeyAction::dismiss;
    return KeyAction::none;
}

}  // namespace

SonatraErrorOverlayPanel::RootViewFactory SonatraErrorOverlayPanel::defaultRootView() {
    return [](SonatraErrorOverlayCardModel& card) { return new SonatraErrorOverlayRootView(card); };
}

SonatraErrorOverlayPanel::SonatraErrorOverlayPanel(VoiceCaptureOverlayModel* overlayModel, platform::ui::Screen targetScreen,
                                                   std::shared_ptr<platform::ui::WindowPort> window, const RootViewFactory& makeRootView)
    : targetScreen_(std::move(targetScreen)), overlayModel_(overlayModel), window_(std::move(window)) {
    window_->setFrame({{0, 0}, initialSize});
    window_->setLevel(platform::ui::statusWindowLevel);
    // Shown, the panel leaves the keyboard with the application in front; a press inside it
    // hands the keyboard over, so the user's typing never lands here unasked.
    window_->setTakesKeyboardOnClick(true);
    window_->setMovableByBackground(true);
    // Its hover area is the whole window, the shadow's margin included.
    window_->setInputRegion(std::nullopt);
    card_ = std::make_unique<SonatraErrorOverlayCardModel>(overlayModel, targetScreen_, interactionModel_, [this] { refreshLayout(); });
    if (makeRootView) {
        hostingView_ = makeRootView(*card_);
        window_->configureTransparentHosting(hostingView_);
    }
    dragHandler_ = std::make_unique<OverlayPanelDragHandler>(window_, [this] { hasUserDragged_ = true; });
    window_->setEventHook([this](const WindowEvent& event) { handle(event); });
}

SonatraErrorOverlayPanel::~SonatraErrorOverlayPanel() {
    window_->setEventHook({});
    if (pendingLayoutTask_) pendingLayoutTask_->cancel();
}

void SonatraErrorOverlayPanel::handle(const WindowEvent& event) {
    switch (event.kind) {
    case WindowEvent::Kind::leftDrag:
        // Any drag counts, whether or not it ends up moving the panel.
        hasUserDragged_ = true;
        dragHandler_->handle(event);
        return;
    case WindowEvent::Kind::leftRelease: dragHandler_->handle(event); return;
    case WindowEvent::Kind::keyPress: handleKeyDown(event); return;
    }
}

bool SonatraErrorOverlayPanel::handleKeyDown(const WindowEvent& event) {
    switch (actionOf(event)) {
    case KeyAction::details: presentDetails(); return true;
    case KeyAction::dismiss: dismiss(); return true;
    case KeyAction::none: return false;
    }
    return false;
}

void SonatraErrorOverlayPanel::dismiss() {
    if (overlayModel_) overlayModel_->dismissSonatraErrorOverlay()();
}

Size SonatraErrorOverlayPanel::fittingContentSize() const {
    return fittingSize(card_->naturalSize(), overlayModel_ ? overlayModel_->panelFontSize() : 13, targetScreen_);
}

Size SonatraErrorOverlayPanel::fittingSize(Size fit, double panelFontSize, const platform::ui::Screen& screen) {
    const double scale = std::max(panelFontSize - 13, 0.0);
    const Rect& visible = screen.visibleFrame;
    const double half = std::floor(visible.size.width * 0.5);
    const double minWidth = std::min(half, 336 + 8 * scale);
    const double minHeight = 116 + 3 * scale;
    const double maxHeight = std::max(minHeight, visible.size.height - 96);
    return {std::min(std::max(fit.width, minWidth), half), std::min(std::max(fit.height, minHeight), maxHeight)};
}

void SonatraErrorOverlayPanel::positionOnTargetScreen() {
    if (hasUserDragged_) return;
    const Size size = fittingContentSize();
    // The bottom placement clamps only across; the panel's lower edge stays 36 above the bottom.
    window_->setFrame({OverlayPanelPositioning::origin(targetScreen_, size, "bottom", 0, bottomOffset), size});
}

void SonatraErrorOverlayPanel::resizeToFit() {
    const Size size = fittingContentSize();
    if (window_->frame().size == size) return;
    window_->setFrame({window_->frame().origin, size});
}

void SonatraErrorOverlayPanel::refreshLayout() {
    if (!window_->isVisible()) {
        resizeToFit();
        return;
    }
    if (pendingLayoutTask_) pendingLayoutTask_->cancel();
    pendingLayoutTask_ = platform::Scheduler::shared().after(errorLayoutDebounce, [this] {
        pendingLayoutTask_.reset();
        if (!window_->isVisible()) return;
        resizeToFit();
        positionOnTargetScreen();
    });
}

}  // namespace mireluneoverlays
