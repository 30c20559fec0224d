/*
 * Decides when the orb may appear, so that its reveal starts in a window whose geometry has
 * settled. update and viewDidMoveToWindow record the wanted state and start a run of timed
 * geometry samples; hiding skips the sampling. The wanted visibility and the applied one are kept
 * apart, and applyDisplayVisible is the step that brings them together. Motion stretch is switched
 * off around each change and comes back after a delay. The orb and the geometry source are held by
 * reference and have to outlive this object.
 */
#include <mireluneoverlays/SiriLiquidFlowOrbContainerView.h>

#include <mireluneoverlays/VoiceCaptureOverlayLayout.h>

#include <cmath>

namespace mireluneoverlays {

using platform::Duration;

namespace {

constexpr Duration sampleInterval{0.016};
constexpr Duration settleWait{0.024};
constexpr Duration motionStretchRestoreDelay{0.650};
constexpr int fallbackSampleCount = 24;
// Geometry differences of up to half a unit count as no change, so rounding noise does not restart
// the sampling.
constexpr double geometryTolerance = 0.5;

bool differs(double a, double b) { return std::abs(a - b) > geometryTolerance; }

}  // namespace

SiriLiquidFlowOrbContainerView::SiriLiquidFlowOrbContainerView(platform::ui::OrbContainer& orb, const OrbHostGeometry& geometry)
    : orb_(orb), geometry_(geometry) {
    orb_.setWavePreset(platform::ui::WavePreset::flowing);
    orb_.orbView()->setMotionStretchEnabled(false);
    orb_.setAudioScaleEnabled(true);
    orb_.setMaxListenScale(float(VoiceCaptureOverlayLayout::siriOrbScaleHeadroom));
    orb_.setLiquidGlassVariant(11);
    // Starts hidden without animation, so the first reveal has a hidden state to start from.
    orb_.setDisplayVisible(false, false);
}

SiriLiquidFlowOrbContainerView::~SiriLiquidFlowOrbContainerView() {
    // The scheduled callbacks capture this, so none may be left to run after destruction.
    cancel(pendingDisplayTask_);
    cancel(pendingMotionStretchRestoreTask_);
}

void SiriLiquidFlowOrbContainerView::cancel(Task& task) {
    if (task) task->cancel();
    task.reset();
}

// Centres the orb's required size in the host. The origin may be negative: a host 100 wide and an
// orb needing 140 give x = -20, an overhang of 20 on each side.
platform::Rect SiriLiquidFlowOrbContainerView::orbFrame() const {
    const QSizeF required = orb_.requiredViewSize();
    const platform::Size bounds = geometry_.bounds();
    return {{(bounds.width - required.width()) * 0.5, (bounds.height - required.height()) * 0.5}, {required.width(), required.height()}};
}

void SiriLiquidFlowOrbContainerView::forwardModeAndBands() {
    orb_.orbView()->setMode(currentMode_);
    orb_.orbView()->setBands(currentBands_);
}

void SiriLiquidFlowOrbContainerView::update(platform::ui::OrbMode mode, platform::ui::AudioBands bands, bool isVisible) {
    const bool previousTarget = targetDisplayVisible_;
    targetDisplayVisible_ = isVisible;
    currentMode_ = mode;
    currentBands_ = bands;
    forwardModeAndBands();
    // Acts on a change of target, so a stream of new bands does not restart the sampling. A change
    // made outside a window is picked up when the view enters one.
    if (isVisible != previousTarget && geometry_.isInWindow()) scheduleDisplayVisibility(true);
}

void SiriLiquidFlowOrbContainerView::viewDidMoveToWindow(bool inWindow) {
    if (inWindow) {
        forwardModeAndBands();
        scheduleDisplayVisibility(true);
        return;
    }
    // The applied visibility stays: coming back with the target still on replays no reveal.
    cancel(pendingDisplayTask_);
    cancel(pendingMotionStretchRestoreTask_);
    orb_.orbView()->setMotionStretchEnabled(false);
    // Samples from the earlier stay must not count towards the next one.
    resetReadinessSamples();
}

void SiriLiquidFlowOrbContainerView::resetReadinessSamples() {
    lastReadinessBoundsSize_ = {};
    lastReadinessWindowFrame_ = {};
    stableGeometrySampleCount_ = 0;
}

// Starts over from any state: a pending reveal is dropped first, so it cannot show the orb after a
// later request to hide it.
void SiriLiquidFlowOrbContainerView::scheduleDisplayVisibility(bool animated) {
    cancel(pendingDisplayTask_);
    resetReadinessSamples();
    if (!targetDisplayVisible_) {
        applyDisplayVisible(false, animated);
        return;
    }
    revealTry(animated, 0);
}

// Samples the geometry now and, if it is not ready, again after each interval. The earliest
// success is the third sample, after 2 × 0.016, and the settle wait of 0.024 brings the reveal to
// 0.056 after the request.
void SiriLiquidFlowOrbContainerView::revealTry(bool animated, int tries) {
    if (isReadyToApplyVisibleState()) {
        forwardModeAndBands();
        pendingDisplayTask_ = platform::Scheduler::shared().after(settleWait, [this, animated] {
            // The target is checked again because it may have changed during the wait.
            if (!targetDisplayVisible_) return;
            forwardModeAndBands();
            applyDisplayVisible(true, animated);
            pendingDisplayTask_.reset();
        });
        return;
    }
    pendingDisplayTask_ = platform::Scheduler::shared().after(sampleInterval, [this, animated, tries] {
        const int next = tries + 1;
        // tries runs from 0 to 23, so 24 samples fail before the fallback below, about 24 × 0.016
        // = 0.384 after the start.
        if (next < fallbackSampleCount) {
            revealTry(animated, next);
            return;
        }
        // Geometry that never settles still shows the orb when it is the expected square.
        if (targetDisplayVisible_ && hasRenderableGeometry() && hasExpectedSide()) {
            forwardModeAndBands();
            applyDisplayVisible(true, animated);
        }
        pendingDisplayTask_.reset();
    });
}

bool SiriLiquidFlowOrbContainerView::hasExpectedSide() const {
    const platform::Size bounds = geometry_.bounds();
    const double side = VoiceCaptureOverlayLayout::siriOrbViewSide;
    return !differs(bounds.width, side) && !differs(bounds.height, side);
}

// Counts matching samples in a row and changes that count on each call, so it is meant to be
// called once per sample. Lost geometry or a wrong size sets the count to 0, and a moved or
// resized window sets it to 1, the new first sample.
bool SiriLiquidFlowOrbContainerView::isReadyToApplyVisibleState() {
    if (!hasRenderableGeometry() || !geometry_.isInWindow()) {
        resetReadinessSamples();
        return false;
    }
    const platform::Size bounds = geometry_.bounds();
    const platform::Rect window = geometry_.windowFrame();
    if (!hasExpectedSide()) {
        lastReadinessBoundsSize_ = bounds;
        lastReadinessWindowFrame_ = window;
        stableGeometrySampleCount_ = 0;
        return false;
    }
    const platform::Rect& last = lastReadinessWindowFrame_;
    if (differs(bounds.width, lastReadinessBoundsSize_.width) || differs(bounds.height, lastReadinessBoundsSize_.height) ||
        differs(window.origin.x, last.origin.x) || differs(window.origin.y, last.origin.y) ||
        differs(window.size.width, last.size.width) || differs(window.size.height, last.size.height)) {
        lastReadinessBoundsSize_ = bounds;
        lastReadinessWindowFrame_ = window;
        stableGeometrySampleCount_ = 1;
        return false;
    }
    ++stableGeometrySampleCount_;
    // True from the third matching sample on.
    return stableGeometrySampleCount_ > 2;
}

bool SiriLiquidFlowOrbContainerView::hasRenderableGeometry() const {
    const platform::Size bounds = geometry_.bounds(), orb = geometry_.orbBounds();
    return geometry_.isInWindow() && geometry_.isWindowVisible() && bounds.width > 0 && bounds.height > 0 && geometry_.isOrbInWindow() &&
           orb.width > 0 && orb.height > 0;
}

void SiriLiquidFlowOrbContainerView::applyDisplayVisible(bool visible, bool animated) {
    // Repeated requests end here, so the reveal is not replayed and a pending stretch restore is
    // left alone.
    if (visible == appliedDisplayVisible_) return;
    // A restore left from the previous change could switch the stretch on in the middle of this
    // one.
    cancel(pendingMotionStretchRestoreTask_);
    orb_.orbView()->setMotionStretchEnabled(false);
    appliedDisplayVisible_ = visible;
    orb_.setDisplayVisible(visible, animated);
    if (visible) scheduleMotionStretchRestore();
}

void SiriLiquidFlowOrbContainerView::scheduleMotionStretchRestore() {
    pendingMotionStretchRestoreTask_ = platform::Scheduler::shared().after(motionStretchRestoreDelay, [this] {
        // The view may have been hidden or have left its window during the delay, so each
        // condition is checked again.
        if (targetDisplayVisible_ && appliedDisplayVisible_ && geometry_.isInWindow() && geometry_.isWindowVisible())
            orb_.orbView()->setMotionStretchEnabled(true);
        pendingMotionStretchRestoreTask_.reset();
    });
}

}  // namespace mireluneoverlays
