/*
 * Drives the window that hosts the result card: its size, place, input region and first fade-in.
 * Sizes come from the model's presentation and style through the layout functions. refreshLayout()
 * is the entry point after a change; it applies at once while the window is hidden and with a
 * short delay while it is visible. The first visible layout also starts the fade-in, and a drag by
 * the user ends automatic placement.
 */
#include <mireluneoverlays/TranscriptionResultOverlayPanel.h>

#include <mireluneoverlays/OverlayPanelDragHandler.h>
#include <mireluneoverlays/OverlayPanelPositioning.h>
#include <mireluneoverlays/TranscriptionResultOverlayLayout.h>
#include <mireluneoverlays/VoiceCaptureOverlayModel.h>

#include <QGraphicsOpacityEffect>
#include <QWidget>

#include <base/RawValues.h>

#include <algorithm>

namespace mireluneoverlays {

namespace resultLayout = TranscriptionResultOverlayLayout;
using platform::Rect;
using platform::Size;
using platform::ui::Animation;

namespace {

// Collects several changes in a row into a single layout of the visible window.
constexpr platform::Duration resultLayoutDebounce{0.016};
constexpr double appearDuration = 0.18;
constexpr double bottomMargin = 20;
constexpr double topMargin = 52;

}  // namespace

TranscriptionResultOverlayPanel::TranscriptionResultOverlayPanel(QWidget* rootView, VoiceCaptureOverlayModel* overlayModel,
                                                                 platform::ui::Screen targetScreen, std::shared_ptr<platform::ui::WindowPort> window)
    : targetScreen_(std::move(targetScreen)),
      overlayModel_(overlayModel),
      window_(std::move(window)),
      hostingView_(rootView),
      contentOpacity_(0, [this](const double& opacity) {
          // Without a root view no effect is ever created, so opacity changes have nothing to act
          // on.
          if (opacityEffect_) opacityEffect_->setOpacity(opacity);
      }) {
    const Size size = fittingContentSize();
    window_->setLevel(platform::ui::statusWindowLevel);
    window_->setTakesKeyboardOnClick(false);
    window_->setMovableByBackground(true);
    // Only the size matters here; the origin is a placeholder until positionOnTargetScreen() runs.
    window_->setFrame({{0, 0}, size});
    applyInputRegion(size);
    if (hostingView_) {
        window_->configureTransparentHosting(hostingView_);
        // The content stays invisible until the appear animation.
        opacityEffect_ = new QGraphicsOpacityEffect(hostingView_);
        opacityEffect_->setOpacity(0);
        // The view takes ownership of the effect, so the panel does not delete it.
        hostingView_->setGraphicsEffect(opacityEffect_);
    }
    // Any left drag counts, one that selects text or moves a scroll bar too.
    dragHandler_ = std::make_unique<OverlayPanelDragHandler>(window_, [this] { hasUserDragged_ = true; });
    dragHandler_->install(*window_);
}

TranscriptionResultOverlayPanel::~TranscriptionResultOverlayPanel() {
    // The window is shared and may outlive this panel, so its event hook is cleared before the
    // drag handler goes.
    window_->setEventHook({});
    // The pending task captures `this`.
    if (pendingLayoutTask_) pendingLayoutTask_->cancel();
}

Size TranscriptionResultOverlayPanel::fittingContentSize() const {
    const VoiceCaptureOverlayModel* model = overlayModel_.data();
    // Without a model or a presentation there is nothing to measure, and the window gets a fixed
    // size.
    if (!model || !model->transcriptionResultPresentation()) return resultLayout::emptyPanelSize;
    const auto& presentation = *model->transcriptionResultPresentation();
    if (model->resolvedVoiceOverlayStyle() == VoiceOverlayVisualStyle::dynamicIsland)
        return resultLayout::dynamicIslandPanelSize(presentation, model->panelFontSize(), targetScreen_,
                                              targetScreen_.resolvedNotchSize().height);
    return resultLayout::regularPanelSize(presentation, model->panelFontSize(), targetScreen_);
}

void TranscriptionResultOverlayPanel::positionOnTargetScreen(bool animated) {
    // After a drag the panel stays where the user put it; the return comes before the size and the
    // input region are touched as well.
    if (hasUserDragged_) return;
    const Size size = fittingContentSize();
    const VoiceCaptureOverlayModel* model = overlayModel_.data();
    // The parsed style, so that a text which is no style places as siri.
    const auto style = model ? model->resolvedVoiceOverlayStyle() : VoiceOverlayVisualStyle::siri;
    applyInputRegion(size);
    OverlayPanelPositioning::position(*window_, targetScreen_, size, base::rawValue(style), topMargin, bottomMargin, animated);
}

void TranscriptionResultOverlayPanel::refreshLayout() {
    if (!window_->isVisible()) {
        applyRefreshLayout();
        return;
    }
    // Each call replaces the one still waiting, so three quick calls lead to one layout, counted
    // from the last.
    if (pendingLayoutTask_) pendingLayoutTask_->cancel();
    pendingLayoutTask_ = platform::Scheduler::shared().after(resultLayoutDebounce, [this] {
        pendingLayoutTask_.reset();
        // The window may have been hidden during the delay, so its visibility is checked again.
        if (window_->isVisible()) applyRefreshLayout();
    });
}

void TranscriptionResultOverlayPanel::applyRefreshLayout() {
    const Size size = fittingContentSize();
    if (window_->isVisible()) {
        // Only the first visible placement is animated. The flag is read here and must therefore
        // be set afterwards.
        positionOnTargetScreen(!hasAppeared_);
        if (!hasAppeared_) {
            hasAppeared_ = true;
            playAppearAnimation();
        }
        return;
    }
    // While hidden, only the size is brought up to date and the origin is kept; placement waits
    // until the window is visible.
    if (window_->frame().size != size) {
        window_->setFrame({window_->frame().origin, size});
        applyInputRegion(size);
    }
}

void TranscriptionResultOverlayPanel::playAppearAnimation() {
    if (!hostingView_) return;
    // Goes back to fully transparent first, so that the animation always runs the whole way from 0
    // to 1.
    contentOpacity_.set(0);
    contentOpacity_.animate(1, Animation::easeOut(appearDuration));
}

// Clicks go to the card; the regular card's transparent margin passes them to what lies below.
// The island card fills its panel.
void TranscriptionResultOverlayPanel::applyInputRegion(Size size) {
    const VoiceCaptureOverlayModel* model = overlayModel_.data();
    if (model && model->resolvedVoiceOverlayStyle() == VoiceOverlayVisualStyle::dynamicIsland) {
        // No region means no restriction: the whole window takes clicks.
        window_->setInputRegion(std::nullopt);
        return;
    }
    const double margin = resultLayout::shadowMargin;
    // The region is the window less the shadow margin on all four sides. Sizes are held at 0,
    // since a window smaller than two margins would otherwise give a negative width or height.
    window_->setInputRegion(std::vector<Rect>{{{margin, margin}, {std::max(size.width - 2 * margin, 0.0), std::max(size.height - 2 * margin, 0.0)}}});
}

}  // namespace mireluneoverlays
