/*
 * Shows a text bubble above the Siri-style orb and keeps it placed as the text, its measured size
 * and the orb's position change. refreshLayout() is the entry point: it derives a presentation
 * from the model, then hides the bubble, re-anchors it, updates it live or starts an entrance.
 * Sizes are first predicted, then corrected by the reports that reach
 * scheduleContentSizeDidChange(). Delayed work lives in one task handle per purpose, and a set
 * handle also means that the step is still pending, so handles must be cleared when their step
 * runs or is dropped.
 */
#include <mireluneoverlays/VoiceCaptureSiriTextOverlayPanel.h>

#include <mireluneoverlays/VoiceCaptureOverlayLayout.h>
#include <mireluneoverlays/VoiceCaptureOverlayModel.h>

#include <platform/ui/Appearance.h>

#include <algorithm>
#include <cmath>

namespace mireluneoverlays {

using platform::Duration;
using platform::Rect;
using platform::Size;
using platform::ui::Animation;

namespace {

constexpr Duration entranceDelay{0.180};
// Longer than the 0.16 s fade in hideWithAnimation(), so the window is ordered out only after it
// has become transparent.
constexpr Duration hideDelay{0.180};
constexpr Duration sizeReportDebounce{0.016};
constexpr Duration presentationDelay{0.001};
constexpr Duration reanchorStepInterval{0.008};
constexpr double reanchorDuration = 0.2;
constexpr double entryScaleStart = 0.88;
// The gap between the orb's drawing and the bubble, and the margin kept to the visible frame.
constexpr double orbGap = 14;
constexpr double screenMargin = 8;

// Both sides must be zero: a size of 100 by 0 still counts as a measurement.
bool isZero(Size size) { return size.width == 0 && size.height == 0; }
double midX(const Rect& r) { return r.origin.x + r.size.width / 2; }
double midY(const Rect& r) { return r.origin.y + r.size.height / 2; }

}  // namespace

VoiceCaptureSiriTextOverlayPanel::VoiceCaptureSiriTextOverlayPanel(platform::ui::Screen targetScreen, platform::ui::WindowPort& window)
    : targetScreen_(std::move(targetScreen)), window_(window) {
    // The window starts tiny and transparent; refreshLayout() gives it a real frame before
    // ordering it front. Mouse events are ignored so that clicks are not caught by the bubble.
    window_.setFrame({{0, 0}, {1, 1}});
    window_.setLevel(platform::ui::statusWindowLevel);
    window_.setAlpha(0);
    window_.setIgnoresMouseEvents(true);
}

VoiceCaptureSiriTextOverlayPanel::~VoiceCaptureSiriTextOverlayPanel() {
    // The scheduled callbacks capture this, so none may stay pending once the panel is gone.
    for (Task* task : {&pendingShowTask_, &pendingHideTask_, &pendingContentSizeTask_, &pendingPresentationTask_, &reanchorAnimationTask_})
        cancel(*task);
}

void VoiceCaptureSiriTextOverlayPanel::cancel(Task& task) {
    // The handle is cleared as well as cancelled, because other methods test it to see whether the
    // step is still due.
    if (task) task->cancel();
    task.reset();
}

std::optional<SiriTextOverlayPresentation> VoiceCaptureSiriTextOverlayPanel::presentation(const VoiceCaptureOverlayModel& model,
                                                                                        const platform::ui::Screen& targetScreen) {
    using Stage = keelbase::VoiceCaptureStage;
    if (model.resolvedVoiceOverlayStyle() != VoiceOverlayVisualStyle::siri) return std::nullopt;
    if (model.stage().is<Stage::AutomationRunning>() || model.stage().is<Stage::AutomationCompleted>()) return std::nullopt;
    const auto& capture = model.presentation();
    // Nothing is shown until capture is past the armed phase, so idle and armed hide the bubble
    // just like another style or an automation stage does.
    if (!capture || capture->phase == VoiceCaptureOverlayPhase::idle || capture->phase == VoiceCaptureOverlayPhase::armed) return std::nullopt;
    const double screenWidth = targetScreen.frame.size.width;
    const double fontSize = model.transcriptionFontSize();
    SiriTextOverlayPresentation result{
        model.showPromptName() ? model.promptNameResolver()(model.stage()) : std::nullopt,
        model.microphoneName(),
        VoiceCaptureOverlayLayout::truncatedLiveText(model.partialText(), fontSize, false, 0, screenWidth),
        fontSize,
        OverlayTranscriptionTextStyle::resolve(model.overlayStyle(), platform::ui::ColorScheme::dark),
        VoiceCaptureOverlayLayout::siriTextMaxWidth(screenWidth),
        model.overlayLiquidGradientEnabled(),
    };
    // A presentation without content counts as none, which makes refreshLayout() hide the bubble.
    if (!result.hasContent()) return std::nullopt;
    return result;
}

Size VoiceCaptureSiriTextOverlayPanel::fallbackSize(const SiriTextOverlayPresentation& presentation) const {
    // Names of only white space get no row in the bubble, so none in its size either.
    return VoiceCaptureOverlayLayout::siriTextOverlaySize(
        presentation.liveTranscriptionText, presentation.hasPromptName() ? presentation.promptName : std::nullopt,
        presentation.hasMicrophoneName() ? presentation.microphoneName : std::nullopt, presentation.transcriptionFontSize,
        targetScreen_.frame.size.width);
}

Rect VoiceCaptureSiriTextOverlayPanel::frame(const Rect& above, Size contentSize) const {
    const Rect& visible = targetScreen_.visibleFrame;
    // The bubble is centred on the orb, then pushed inside the visible frame. With a visible range
    // of 0 to 1440 and a width of 300, an orb centred at 100 gives -50, moved to 8, and one at
    // 1400 gives 1250, moved to 1132. The right edge is applied last, so it wins when the bubble
    // is too wide for both margins.
    double x = midX(above) - contentSize.width * 0.5;
    x = std::max(x, visible.minX() + screenMargin);
    x = std::min(x, visible.maxX() - contentSize.width - screenMargin);
    // Here y grows upward, so the bubble's lower edge sits above the orb at its largest drawn
    // radius. Only the lower screen margin is enforced.
    const double y = std::max(midY(above) + VoiceCaptureOverlayLayout::siriOrbMaximumVisualRadius + orbGap, visible.minY() + screenMargin);
    return {{x, y}, contentSize};
}

double VoiceCaptureSiriTextOverlayPanel::entranceStartY(const Rect& target, const Rect& anchor,
                                                        const SiriTextOverlayPresentation& presentation) const {
    // Without live text the bubble enters in place, with no vertical travel.
    if (!presentation.liveTranscriptionText) return target.origin.y;
    const double orbTop = midY(anchor) + VoiceCaptureOverlayLayout::siriOrbMaximumVisualRadius + 2;
    // A target from frame() normally lies 12 above orbTop, so the bubble rises by 12. If the
    // screen margin has lifted the target further, the rise grows with it but stops at 18.
    return std::min(target.origin.y - 9, std::max(orbTop, target.origin.y - 18));
}

void VoiceCaptureSiriTextOverlayPanel::refreshLayout(const VoiceCaptureOverlayModel& model, const std::shared_ptr<OverlayAnchor>& anchorPanel) {
    const auto next = presentation(model, targetScreen_);
    if (!next) {
        hideWithAnimation();
        return;
    }
    // A hide that is still waiting would order the window out under the new content.
    cancel(pendingHideTask_);
    anchorPanel_ = anchorPanel;

    // An equal presentation only re-anchors while the bubble shows or is about to; after a fade
    // has begun, it enters again instead of staying transparent.
    if (state_.isVisible() || pendingShowTask_) {
        if ((pendingPresentation_ && *pendingPresentation_ == *next) || (lastAppliedPresentation_ && *lastAppliedPresentation_ == *next)) {
            reanchor(anchorPanel->frame());
            return;
        }
    }
    // The content has changed, so an update still waiting for its turn is out of date.
    cancel(pendingPresentationTask_);
    pendingPresentation_.reset();

    // During a fade-out the window is still on screen while the state is already not visible, and
    // that case must go through a new entrance.
    const bool shown = window_.isVisible() && state_.isVisible() && !pendingShowTask_;
    const Size predicted = fallbackSize(*next);
    const Rect target = frame(anchorPanel->frame(), predicted);
    const double startY = entranceStartY(target, anchorPanel->frame(), *next);

    if (shown) {
        window_.setAlpha(1);
        state_.setEntryScale(1);
        // Growth in either direction counts: going from 300 by 40 to 280 by 60 reserves the new
        // frame first.
        const bool growth = target.size.width > lastAppliedFrame_.size.width || target.size.height > lastAppliedFrame_.size.height;
        scheduleLivePresentation(*next, predicted, growth);
        return;
    }
    lastAppliedFrame_ = target;
    const Rect start{{target.origin.x, startY}, predicted};
    if (!pendingShowTask_) {
        // The content goes in while still invisible, so the view can lay it out and report its
        // size during the entrance delay.
        applyPresentation(*next, false);
        state_.setEntryScale(entryScaleStart);
        pendingEntranceTargetFrame_ = target;
        window_.setFrame(start);
        window_.setAlpha(0);
        window_.orderFrontRegardless();
        scheduleEntranceAnimation();
    } else {
        pendingEntranceTargetFrame_ = target;
        state_.setEntryScale(entryScaleStart);
        window_.setFrame(start);
    }
}

void VoiceCaptureSiriTextOverlayPanel::applyPresentation(const SiriTextOverlayPresentation& presentation, bool isVisible) {
    // Remembered so that refreshLayout() can recognise an equal presentation and only re-anchor.
    lastAppliedPresentation_ = presentation;
    state_.setPresentation(presentation);
    state_.setIsVisible(isVisible);
}

bool VoiceCaptureSiriTextOverlayPanel::pendingPresentationStillDue(const SiriTextOverlayPresentation& presentation) const {
    // Checked again when a delayed step runs, since a newer presentation or a hide may have come
    // in between.
    return pendingPresentation_ && *pendingPresentation_ == presentation && window_.isVisible();
}

void VoiceCaptureSiriTextOverlayPanel::scheduleLivePresentation(const SiriTextOverlayPresentation& presentation, Size predictedSize,
                                                                bool reservesGrowth) {
    cancel(pendingPresentationTask_);
    pendingPresentation_ = presentation;
    pendingPresentationTask_ = platform::Scheduler::shared().after(presentationDelay, [this, presentation, predictedSize, reservesGrowth] {
        if (!pendingPresentationStillDue(presentation)) return;
        const auto anchorPanel = anchor();
        // Without growth, or with no orb to place against, the text can go in at once; the frame
        // is then corrected by the size report.
        if (!reservesGrowth || !anchorPanel) {
            applyPendingPresentation(presentation);
            return;
        }
        // A bubble that grows is enlarged before the new text goes in, so the text never draws clipped.
        const Rect target = frame(anchorPanel->frame(), predictedSize);
        // A re-anchoring still running would overwrite the enlarged frame on its next step.
        cancelReanchorAnimation();
        lastAppliedFrame_ = target;
        // Recording the prediction as measured means that a report of exactly this size causes no
        // further work.
        measuredSize_ = predictedSize;
        window_.setFrame(target);
        // The text waits for a second delayed step, after the window has been given its larger
        // frame.
        pendingPresentationTask_ = platform::Scheduler::shared().after(presentationDelay, [this, presentation] {
            if (pendingPresentationStillDue(presentation)) applyPendingPresentation(presentation);
        });
    });
}

void VoiceCaptureSiriTextOverlayPanel::applyPendingPresentation(const SiriTextOverlayPresentation& presentation) {
    pendingPresentation_.reset();
    pendingPresentationTask_.reset();
    applyPresentation(presentation, true);
}

void VoiceCaptureSiriTextOverlayPanel::scheduleEntranceAnimation() {
    cancel(pendingShowTask_);
    pendingShowTask_ = platform::Scheduler::shared().after(entranceDelay, [this] {
        // Cleared before anything else, because a set handle makes reanchor() and
        // contentSizeDidChange() treat the entrance as still waiting.
        pendingShowTask_.reset();
        const auto& shown = state_.presentation();
        if (!window_.isVisible() || !shown || !shown->hasContent() || !pendingEntranceTargetFrame_) return;
        Rect target = *pendingEntranceTargetFrame_;
        // The orb may have moved during the delay, so the position is computed afresh and only the
        // size is kept.
        if (const auto anchorPanel = anchor()) target = frame(anchorPanel->frame(), target.size);
        pendingEntranceTargetFrame_.reset();
        lastAppliedFrame_ = target;
        playEntranceAnimation(target);
    });
}

void VoiceCaptureSiriTextOverlayPanel::playEntranceAnimation(const Rect& target) {
    cancelReanchorAnimation();
    // The scale is first set without animation, so the animated call below starts from 0.88
    // whatever was there before.
    state_.setEntryScale(entryScaleStart);
    state_.setIsVisible(true, Animation::easeOut(0.18));
    state_.setEntryScale(1, Animation::easeOut(0.2));
    window_.animateFrame(target, Animation::easeOut(0.2));
    window_.animateAlpha(1, Animation::easeOut(0.2));
}

void VoiceCaptureSiriTextOverlayPanel::scheduleContentSizeDidChange(Size size) {
    if (isZero(size) || size == measuredSize_) return;
    // Each new size restarts the 16 ms wait, so a burst of reports during layout leads to one
    // frame change.
    cancel(pendingContentSizeTask_);
    pendingContentSizeTask_ = platform::Scheduler::shared().after(sizeReportDebounce, [this, size] {
        pendingContentSizeTask_.reset();
        contentSizeDidChange(size);
    });
}

void VoiceCaptureSiriTextOverlayPanel::contentSizeDidChange(Size size) {
    // Tested again after the wait, since scheduleLivePresentation() may have recorded the same
    // size in the meantime.
    if (isZero(size) || size == measuredSize_) return;
    cancelReanchorAnimation();
    measuredSize_ = size;
    const auto anchorPanel = anchor();
    // Before the entrance has played, only its start and target move; the window stays at its
    // start position until the animation runs.
    if (pendingShowTask_ && anchorPanel) {
        const Rect target = frame(anchorPanel->frame(), size);
        const double startY = state_.presentation() ? entranceStartY(target, anchorPanel->frame(), *state_.presentation()) : target.origin.y;
        pendingEntranceTargetFrame_ = target;
        lastAppliedFrame_ = target;
        state_.setEntryScale(entryScaleStart);
        window_.setFrame({{target.origin.x, startY}, size});
        return;
    }
    const auto& shown = state_.presentation();
    // Only a visible bubble without live text animates its resize. With live text the frame
    // changes at once, so it keeps up with the words.
    applyMeasuredSize(window_.isVisible() && state_.isVisible() && (!shown || !shown->liveTranscriptionText));
}

void VoiceCaptureSiriTextOverlayPanel::applyMeasuredSize(bool animated) {
    const auto anchorPanel = anchor();
    if (isZero(measuredSize_) || !anchorPanel) return;
    const Rect target = frame(anchorPanel->frame(), measuredSize_);
    // An unchanged target must not cancel a re-anchoring that is already on its way there.
    if (target == lastAppliedFrame_) return;
    cancelReanchorAnimation();
    lastAppliedFrame_ = target;
    if (animated)
        setFrame(target, 0.12);
    else
        window_.setFrame(target);
}

void VoiceCaptureSiriTextOverlayPanel::setFrame(const Rect& frame, double duration) {
    window_.animateFrame(frame, Animation::easeInOut(duration));
}

void VoiceCaptureSiriTextOverlayPanel::reanchor(const Rect& anchorFrame) {
    // Re-anchoring needs a measured size and a bubble that has begun its entrance; before that,
    // the entrance itself picks up the orb's position.
    if (isZero(measuredSize_) || !window_.isVisible() || !state_.isVisible() || pendingShowTask_) return;
    const Rect target = frame(anchorFrame, measuredSize_);
    if (target == lastAppliedFrame_) {
        // The target is already recorded, so there is nothing to do if a run is heading there or
        // the window has arrived. Otherwise the window is elsewhere and is moved again.
        if (reanchorAnimationTask_ || window_.frame() == target) return;
    } else {
        lastAppliedFrame_ = target;
    }
    animateReanchor(target);
}

void VoiceCaptureSiriTextOverlayPanel::animateReanchor(const Rect& target) {
    cancelReanchorAnimation();
    // With reduced motion the bubble jumps straight to its place.
    if (platform::ui::reduceMotion()) {
        window_.setFrame(target);
        return;
    }
    const Rect start = window_.frame();
    if (start == target) return;
    // Each run gets its own number, and a step that carries an older one stops without touching
    // the window.
    const std::uint64_t generation = ++reanchorAnimationGeneration_;
    reanchorStep(generation, start, target, platform::Scheduler::shared().uptime());
}

// One step of the re-anchoring, every 8 ms: a cubic ease-out over 0.2 s, on whole device pixels.
void VoiceCaptureSiriTextOverlayPanel::reanchorStep(std::uint64_t generation, Rect start, Rect target, Duration startTime) {
    reanchorAnimationTask_ = platform::Scheduler::shared().after(reanchorStepInterval, [this, generation, start, target, startTime] {
        if (generation != reanchorAnimationGeneration_) return;
        // Progress comes from the clock, not from counting steps, so late callbacks skip ahead
        // instead of stretching the run. After 0.1 s, p is 0.5 and e is 0.875: a move from 100 to
        // 200 is at 187.5, which stays on a scale of 2 and rounds to 188 on a scale of 1.
        const double p = std::clamp((platform::Scheduler::shared().uptime() - startTime).count() / reanchorDuration, 0.0, 1.0);
        const double e = 1 - std::pow(1 - p, 3);
        const double s = std::max(targetScreen_.backingScaleFactor, 1.0);
        const auto snapped = [&](double from, double to) { return std::round((from + (to - from) * e) * s) / s; };
        window_.setFrame({{snapped(start.origin.x, target.origin.x), snapped(start.origin.y, target.origin.y)},
                          {snapped(start.size.width, target.size.width), snapped(start.size.height, target.size.height)}});
        if (p >= 1) {
            // Rounding can miss a target that lies between device pixels, and reanchor() compares
            // the window's frame with the exact target.
            window_.setFrame(target);
            reanchorAnimationTask_.reset();
            return;
        }
        reanchorStep(generation, start, target, startTime);
    });
}

void VoiceCaptureSiriTextOverlayPanel::cancelReanchorAnimation() {
    // The new number stops a step even if its callback still runs after the cancel.
    ++reanchorAnimationGeneration_;
    cancel(reanchorAnimationTask_);
}

void VoiceCaptureSiriTextOverlayPanel::hideWithAnimation() {
    cancelReanchorAnimation();
    cancel(pendingShowTask_);
    cancel(pendingPresentationTask_);
    pendingPresentation_.reset();
    pendingEntranceTargetFrame_.reset();
    cancel(pendingContentSizeTask_);
    cancel(pendingHideTask_);
    // With no window on screen or nothing in it there is nothing to fade, so the hidden state is
    // set directly.
    if (!window_.isVisible() || !state_.presentation()) {
        state_.setPresentation(std::nullopt);
        state_.setIsVisible(false);
        state_.setEntryScale(1);
        window_.setAlpha(0);
        window_.orderOut();
        return;
    }
    window_.animateAlpha(0, Animation::easeIn(0.16));
    // The state turns invisible at the start of the fade, so a refreshLayout() during it enters
    // again. The presentation itself stays until the hide task runs, which keeps the text in place
    // while it fades.
    state_.setIsVisible(false, Animation::easeIn(0.16));
    pendingHideTask_ = platform::Scheduler::shared().after(hideDelay, [this] {
        pendingHideTask_.reset();
        window_.orderOut();
        state_.setPresentation(std::nullopt);
        window_.setAlpha(0);
        state_.setEntryScale(1);
        // Forgetting the size lets the next bubble's first report through even if it measures the
        // same, and keeps reanchor() idle until then.
        measuredSize_ = {};
        lastAppliedPresentation_.reset();
        lastAppliedFrame_ = {};
        anchorPanel_.reset();
        cancel(pendingPresentationTask_);
        pendingPresentation_.reset();
        cancel(pendingContentSizeTask_);
    });
}

// Reaches the same end state as a finished hideWithAnimation(), but without the fade. The waiting
// tasks are cancelled first so that none acts on the cleared state.
void VoiceCaptureSiriTextOverlayPanel::hideImmediately() {
    cancelReanchorAnimation();
    cancel(pendingShowTask_);
    cancel(pendingHideTask_);
    cancel(pendingPresentationTask_);
    pendingPresentation_.reset();
    cancel(pendingContentSizeTask_);
    pendingEntranceTargetFrame_.reset();
    state_.setPresentation(std::nullopt);
    state_.setIsVisible(false);
    state_.setEntryScale(1);
    window_.setAlpha(0);
    window_.orderOut();
    measuredSize_ = {};
    lastAppliedPresentation_.reset();
    lastAppliedFrame_ = {};
    anchorPanel_.reset();
}

}  // namespace mireluneoverlays
