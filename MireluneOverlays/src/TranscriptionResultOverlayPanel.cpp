#include <mireluneoverlays/TranscriptionResultOverlayPanel.h>

#include <mireluneoverlays/TranscriptionResultOverlayLayout.h>
#include <mireluneoverlays/VoiceCaptureOverlayModel.h>

#include <QGraphicsOpacityEffect>
#include <QWidget>

#include <algorithm>

namespace mireluneoverlays {

namespace layout = TranscriptionResultOverlayLayout;
using platform::Rect;
using platform::Size;
using platform::ui::Animation;

namespace {

constexpr platform::Duration resultLayoutDebounce{0.016};
constexpr double placementAnimationDuration = 0.28;
constexpr double appearDuration = 0.18;
constexpr double bottomMargin = 20;
constexpr double topMargin = 52;
constexpr double sideMargin = 24;

}  // namespace

TranscriptionResultOverlayPanel::TranscriptionResultOverlayPanel(QWidget* rootView, VoiceCaptureOverlayModel* overlayModel,
                                                                 platform::ui::Screen targetScreen, platform::ui::WindowPort& window)
    : targetScreen_(std::move(targetScreen)),
      overlayModel_(overlayModel),
      window_(window),
      hostingView_(rootView),
      contentOpacity_(0, [this](const double& opacity) {
          if (opacityEffect_) opacityEffect_->setOpacity(opacity);
      }) {
    const Size size = fittingContentSize();
    window_.setLevel(platform::ui::statusWindowLevel);
    window_.setTakesKeyboardOnClick(false);
    window_.setMovableByBackground(true);
    window_.setFrame({{0, 0}, size});
    applyInputRegion(size);
    if (hostingView_) {
        window_.configureTransparentHosting(hostingView_);
        // The content stays invisible until the appear animation.
        opacityEffect_ = new QGraphicsOpacityEffect(hostingView_);
        opacityEffect_->setOpacity(0);
        hostingView_->setGraphicsEffect(opacityEffect_);
    }
    // Any left drag counts, one that selects text or moves a scroll bar too.
    window_.setEventHook([this](const platform::ui::WindowEvent& event) {
        if (event.kind == platform::ui::WindowEvent::Kind::leftDrag) markDragged();
    });
}

TranscriptionResultOverlayPanel::~TranscriptionResultOverlayPanel() {
    window_.setEventHook({});
    if (pendingLayoutTask_) pendingLayoutTask_->cancel();
}

Size TranscriptionResultOverlayPanel::fittingContentSize() const {
    const VoiceCaptureOverlayModel* model = overlayModel_.data();
    if (!model || !model->transcriptionResultPresentation()) return layout::emptyPanelSize;
    const auto& presentation = *model->transcriptionResultPresentation();
    if (model->resolvedVoiceOverlayStyle() == VoiceOverlayVisualStyle::dynamicIsland)
        return layout::dynamicIslandPanelSize(presentation, model->panelFontSize(), targetScreen_,
                                              targetScreen_.resolvedNotchSize().height);
    return layout::regularPanelSize(presentation, model->panelFontSize(), targetScreen_);
}

void TranscriptionResultOverlayPanel::positionOnTargetScreen(bool animated) {
    if (hasUserDragged_) return;
    const Size size = fittingContentSize();
    const VoiceCaptureOverlayModel* model = overlayModel_.data();
    const auto style = model ? model->resolvedVoiceOverlayStyle() : VoiceOverlayVisualStyle::siri;
    const Rect& visible = targetScreen_.visibleFrame;
    double y = visible.minY() + bottomMargin;
    if (style == VoiceOverlayVisualStyle::top) y = visible.maxY() - size.height - topMargin;
    if (style == VoiceOverlayVisualStyle::dynamicIsland) y = targetScreen_.frame.maxY() - size.height;
    const double left = visible.minX() + sideMargin;
    const double right = std::max(visible.maxX() - sideMargin - size.width, left);
    const double x = std::min(std::max(visible.origin.x + visible.size.width / 2 - size.width / 2, left), right);
    const Rect frame{{x, y}, size};
    applyInputRegion(size);
    if (animated)
        window_.animateFrame(frame, Animation::easeInOut(placementAnimationDuration));
    else
        window_.setFrame(frame);
}

void TranscriptionResultOverlayPanel::refreshLayout() {
    if (!window_.isVisible()) {
        applyRefreshLayout();
        return;
    }
    if (pendingLayoutTask_) pendingLayoutTask_->cancel();
    pendingLayoutTask_ = platform::Scheduler::shared().after(resultLayoutDebounce, [this] {
        pendingLayoutTask_.reset();
        if (window_.isVisible()) applyRefreshLayout();
    });
}

void TranscriptionResultOverlayPanel::applyRefreshLayout() {
    const Size size = fittingContentSize();
    if (window_.isVisible()) {
        positionOnTargetScreen(!hasAppeared_);
        if (!hasAppeared_) {
            hasAppeared_ = true;
            playAppearAnimation();
        }
        return;
    }
    if (window_.frame().size != size) {
        window_.setFrame({window_.frame().origin, size});
        applyInputRegion(size);
    }
}

void TranscriptionResultOverlayPanel::playAppearAnimation() {
    if (!hostingView_) return;
    contentOpacity_.set(0);
    contentOpacity_.animate(1, Animation::easeOut(appearDuration));
}

// Clicks go to the card; the regular card's transparent margin passes them to what lies below.
// The island card fills its panel.
void TranscriptionResultOverlayPanel::applyInputRegion(Size size) {
    const VoiceCaptureOverlayModel* model = overlayModel_.data();
    if (model && model->resolvedVoiceOverlayStyle() == VoiceOverlayVisualStyle::dynamicIsland) {
        window_.setInputRegion(std::nullopt);
        return;
    }
    const double margin = layout::shadowMargin;
    window_.setInputRegion(std::vector<Rect>{{{margin, margin}, {std::max(size.width - 2 * margin, 0.0), std::max(size.height - 2 * margin, 0.0)}}});
}

}  // namespace mireluneoverlays
