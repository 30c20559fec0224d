/*
 * Decides when a voice capture overlay appears and leaves, and what it draws meanwhile. Model
 * signals are copied into a snapshot of active fields, which contentInputs() hands out, and
 * listeners are then told to lay out and redraw. Changes are ignored once the model says not to
 * show, so the last stage stays on screen while the overlay leaves. The Siri style runs a timed
 * sequence of armed status, orb and dismissal through cancellable tasks, while other styles show
 * and fade directly. Both exits end by clearing the snapshot and calling the model's panel-hiding
 * callback.
 */
#include <mireluneoverlays/VoiceCaptureOverlayRootView.h>

#include "CaptureStages.h"

#include <mireluneoverlays/VoiceCaptureOverlayModel.h>

#include <QObject>

namespace mireluneoverlays {

namespace {

using RootStage = keelbase::VoiceCaptureStage;

const platform::ui::Animation showSpring = platform::ui::Animation::spring(0.18, 0.82);
// Has to end before the 0.15 s wait in hide(), which then clears the content; a longer fade would
// finish on an empty overlay.
const platform::ui::Animation hideFade = platform::ui::Animation::easeOut(0.14);

// The content keeps drawing the orb, not the armed status, while the orb leaves.
void preserveSiriOrbBranchForDismissal(RootStage& stage) {
    // A Recording stage with no capture running counts as armed, and shouldRenderActiveOverlay()
    // draws nothing for it once the armed status is off. Transcribing avoids that and keeps the
    // request ID and purpose. Other stages are left as they are.
    if (auto* recording = std::get_if<RootStage::Recording>(&stage.value)) {
        // Built in a local first, because emplace destroys the Recording that the pointer refers
        // to.
        RootStage::Transcribing transcribing{recording->requestID, std::move(recording->purpose)};
        stage.value.emplace<RootStage::Transcribing>(std::move(transcribing));
    }
}

}  // namespace

// If the model already wants the overlay, its content is copied here, but visibility still waits
// for appear() or a shouldShowChanged signal.
VoiceCaptureOverlayRootView::VoiceCaptureOverlayRootView(VoiceCaptureOverlayModel& model, platform::ui::Screen targetScreen,
                                                         std::function<void()> onLayoutNeeded)
    : model_(model), targetScreen_(std::move(targetScreen)), onLayoutNeeded_(std::move(onLayoutNeeded)), connections_(std::make_unique<QObject>()) {
    if (model_.shouldShow()) copyModelValues();
    connectModel();
}

VoiceCaptureOverlayRootView::~VoiceCaptureOverlayRootView() {
    cancel(pendingSiriArmedStatusTask_);
    cancel(pendingSiriOrbRevealTask_);
    cancel(pendingSiriDismissTask_);
}

void VoiceCaptureOverlayRootView::connectModel() {
    // The lambdas capture this, so they are tied to a QObject that the view owns; destroying it
    // disconnects them.
    QObject* context = connections_.get();
    QObject::connect(&model_, &VoiceCaptureOverlayModel::shouldShowChanged, context, [this] { model_.shouldShow() ? show() : hide(); });
    QObject::connect(&model_, &VoiceCaptureOverlayModel::stageChanged, context, [this] { onChange([this] { activeModelStage_ = model_.stage(); }); });
    // A new summary brings both details along, so it is not drawn beside details of an earlier
    // result.
    QObject::connect(&model_, &VoiceCaptureOverlayModel::resultSummaryChanged, context, [this] {
        onChange([this] {
            activeResultSummary_ = model_.resultSummary();
            activeResultDetail_ = model_.resultDetail();
            activeProgressDetail_ = model_.progressDetail();
        });
    });
    QObject::connect(&model_, &VoiceCaptureOverlayModel::resultDetailChanged, context,
                     [this] { onChange([this] { activeResultDetail_ = model_.resultDetail(); }); });
    QObject::connect(&model_, &VoiceCaptureOverlayModel::progressDetailChanged, context,
                     [this] { onChange([this] { activeProgressDetail_ = model_.progressDetail(); }); });
    // Expansion touches none of the copied fields, so a layout pass is all that is requested.
    QObject::connect(&model_, &VoiceCaptureOverlayModel::isAutomationConsoleContentExpandedChanged, context, [this] {
        if (model_.shouldShow()) layoutNeeded();
    });
    QObject::connect(&model_, &VoiceCaptureOverlayModel::partialTextChanged, context, [this] {
        if (!model_.shouldShow()) return;
        cancel(pendingSiriDismissTask_);
        // The Siri style shows live text in its own text panel.
        if (isSiri()) return;
        activeLiveTranscriptionText_ = model_.partialText();
        updateSiriEntranceForCurrentStage();
        layoutNeeded();
        contentChanged();
    });
}

// The order matters: apply() updates the snapshot first because the entrance logic reads
// activeModelStage_, and the listeners come last so that they read settled state.
void VoiceCaptureOverlayRootView::onChange(const std::function<void()>& apply) {
    if (!model_.shouldShow()) return;
    cancel(pendingSiriDismissTask_);
    apply();
    updateSiriEntranceForCurrentStage();
    layoutNeeded();
    contentChanged();
}

void VoiceCaptureOverlayRootView::appear() {
    if (model_.shouldShow()) show();
}

// Stops the timed Siri steps but keeps the connections and the snapshot, so a later appear() can
// show the overlay again.
void VoiceCaptureOverlayRootView::disappear() {
    cancel(pendingSiriArmedStatusTask_);
    cancel(pendingSiriOrbRevealTask_);
    cancel(pendingSiriDismissTask_);
}

// Content is copied and laid out first, and visibility follows in a zero-delay callback, so
// listeners have the new content before the overlay turns visible.
void VoiceCaptureOverlayRootView::show() {
    cancel(pendingSiriDismissTask_);
    resetSiriEntranceStateIfNeeded();
    copyModelValues();
    layoutNeeded();
    contentChanged();
    after(0, [this] {
        if (isSiri()) {
            // The Siri container appears without animation, since its entrance consists of the
            // delayed armed status or orb.
            setVisible(true, platform::ui::Animation::none());
            updateSiriEntranceForCurrentStage();
            contentChanged();
            return;
        }
        activeSiriOrbVisible_ = true;
        setVisible(true, showSpring);
        contentChanged();
    });
}

void VoiceCaptureOverlayRootView::hide() {
    if (isSiri()) {
        scheduleSiriIdleDismissal();
        return;
    }
    cancel(pendingSiriDismissTask_);
    setVisible(false, hideFade);
    // This timer's handle is not kept, so a show() during the fade cannot cancel it; the
    // shouldShow() check makes it do nothing instead.
    after(0.15, [this] {
        if (model_.shouldShow()) return;
        clearActiveOverlayState();
        contentChanged();
        model_.hideOverlayPanels()();
    });
}

void VoiceCaptureOverlayRootView::copyModelValues() {
    activeModelStage_ = model_.stage();
    activeResultSummary_ = model_.resultSummary();
    activeResultDetail_ = model_.resultDetail();
    activeProgressDetail_ = model_.progressDetail();
    activeLiveTranscriptionText_ = model_.partialText();
}

void VoiceCaptureOverlayRootView::setVisible(bool visible, const platform::ui::Animation& animation) {
    isVisible_ = visible;
    if (visibilityListener_) visibilityListener_(visible, animation);
}

// An idle stage without a summary is what lets shouldRenderActiveOverlay() return false once
// isVisible_ is off.
void VoiceCaptureOverlayRootView::clearActiveOverlayState() {
    activeModelStage_ = RootStage::idle();
    activeResultSummary_.reset();
    activeResultDetail_.reset();
    activeProgressDetail_.reset();
    activeLiveTranscriptionText_.reset();
    activeSiriOrbVisible_ = hasSiriOrbPresented_ = isSiriArmedStatusVisible_ = false;
}

void VoiceCaptureOverlayRootView::resetSiriEntranceStateIfNeeded() {
    if (!isSiri()) {
        activeSiriOrbVisible_ = hasSiriOrbPresented_ = true;
        isSiriArmedStatusVisible_ = false;
        return;
    }
    cancel(pendingSiriArmedStatusTask_);
    cancel(pendingSiriOrbRevealTask_);
    activeSiriOrbVisible_ = hasSiriOrbPresented_ = isSiriArmedStatusVisible_ = false;
}

// Armed and orb are exclusive Siri states. Arming clears hasSiriOrbPresented_, so the orb goes
// through its delay again afterwards; leaving the armed stage cancels the status timer, so the
// status cannot turn up beside the orb.
void VoiceCaptureOverlayRootView::updateSiriEntranceForCurrentStage() {
    if (!isSiri()) {
        activeSiriOrbVisible_ = hasSiriOrbPresented_ = true;
        isSiriArmedStatusVisible_ = false;
    } else if (isCurrentSiriArmedStage()) {
        cancel(pendingSiriOrbRevealTask_);
        activeSiriOrbVisible_ = hasSiriOrbPresented_ = false;
        scheduleSiriArmedStatusIfNeeded();
    } else {
        cancel(pendingSiriArmedStatusTask_);
        isSiriArmedStatusVisible_ = false;
        revealSiriOrbIfNeeded();
    }
}

// Each call hides the status and restarts the 0.18 s wait. The stage is tested again when the
// timer fires, so capture that starts after 0.1 s keeps the status from appearing.
void VoiceCaptureOverlayRootView::scheduleSiriArmedStatusIfNeeded() {
    cancel(pendingSiriArmedStatusTask_);
    isSiriArmedStatusVisible_ = false;
    pendingSiriArmedStatusTask_ = after(0.18, [this] {
        pendingSiriArmedStatusTask_.reset();
        if (!model_.shouldShow() || !isCurrentSiriArmedStage()) return;
        isSiriArmedStatusVisible_ = true;
        layoutNeeded();
        contentChanged();
    });
}

// An orb already presented stays on without a new delay. Otherwise it is laid out hidden and
// turned on 0.12 s later, and a repeated call within that time restarts the wait.
void VoiceCaptureOverlayRootView::revealSiriOrbIfNeeded() {
    if (hasSiriOrbPresented_) {
        activeSiriOrbVisible_ = true;
        return;
    }
    cancel(pendingSiriOrbRevealTask_);
    activeSiriOrbVisible_ = false;
    layoutNeeded();
    pendingSiriOrbRevealTask_ = after(0.12, [this] {
        pendingSiriOrbRevealTask_.reset();
        if (!model_.shouldShow() || !isSiri() || isCurrentSiriArmedStage()) return;
        if (!isVisible_) setVisible(true, platform::ui::Animation::none());
        activeSiriOrbVisible_ = hasSiriOrbPresented_ = true;
        contentChanged();
    });
}

// Texts go at once, but an orb that was shown leaves in steps: it stays on until 0.04 s, is turned
// off, and the overlay finishes at 0.04 + 0.22 = 0.26 s. Without an orb the overlay finishes in
// the next zero-delay callback.
void VoiceCaptureOverlayRootView::scheduleSiriIdleDismissal() {
    cancel(pendingSiriDismissTask_);
    cancel(pendingSiriArmedStatusTask_);
    cancel(pendingSiriOrbRevealTask_);
    activeResultSummary_.reset();
    activeResultDetail_.reset();
    activeProgressDetail_.reset();
    activeLiveTranscriptionText_.reset();
    isSiriArmedStatusVisible_ = false;
    if (!isVisible_) setVisible(true, platform::ui::Animation::none());
    const bool orbShown = hasSiriOrbPresented_ || activeSiriOrbVisible_;
    if (orbShown) preserveSiriOrbBranchForDismissal(activeModelStage_);
    layoutNeeded();
    contentChanged();
    if (!orbShown) {
        pendingSiriDismissTask_ = after(0, [this] {
            pendingSiriDismissTask_.reset();
            finishDismissal();
        });
        return;
    }
    activeSiriOrbVisible_ = true;
    pendingSiriDismissTask_ = after(0.04, [this] {
        if (model_.shouldShow()) return;
        activeSiriOrbVisible_ = false;
        layoutNeeded();
        contentChanged();
        // The second step reuses the same handle, so one cancel() covers whichever step is
        // pending.
        pendingSiriDismissTask_ = after(0.22, [this] {
            pendingSiriDismissTask_.reset();
            if (!model_.shouldShow()) finishDismissal();
        });
    });
}

void VoiceCaptureOverlayRootView::finishDismissal() {
    setVisible(false, platform::ui::Animation::none());
    clearActiveOverlayState();
    contentChanged();
    model_.hideOverlayPanels()();
}

SonatraStatusOverlayContent::Inputs VoiceCaptureOverlayRootView::contentInputs() const {
    return {activeModelStage_, activeResultSummary_, activeResultDetail_, activeProgressDetail_, activeLiveTranscriptionText_,
            activeSiriOrbVisible_};
}

bool VoiceCaptureOverlayRootView::isSiri() const { return model_.resolvedVoiceOverlayStyle() == VoiceOverlayVisualStyle::siri; }

// The stage comes from the snapshot but the two capture flags are read live from the model, so the
// answer can change without a stage signal.
bool VoiceCaptureOverlayRootView::isCurrentSiriArmedStage() const {
    return isSiri() && activeModelStage_.is<RootStage::Recording>() && !model_.isSonatraCapturing() && !model_.isSonatraAudioCollectionFinishing();
}

// For example, an idle stage without a summary renders nothing in the top style, but still renders
// in the Siri style while isVisible_ is true. An armed Siri stage renders only after its status
// delay has passed.
bool VoiceCaptureOverlayRootView::shouldRenderActiveOverlay() const {
    const bool keepsSiriIdleOrbMounted = isSiri() && isVisible_;
    if (activeModelStage_.is<RootStage::Idle>() && !activeResultSummary_ && !keepsSiriIdleOrbMounted) return false;
    if (!isSiri()) return true;
    return isCurrentSiriArmedStage() ? isSiriArmedStatusVisible_ : true;
}

// The condition covers the whole || expression: Siri stays at 1.0 even when hidden, and other
// styles shrink to 0.975.
double VoiceCaptureOverlayRootView::overlayVisibilityScale() const { return isSiri() || isVisible_ ? 1.0 : 0.975; }

bool VoiceCaptureOverlayRootView::anchorsAtBottom() const { return resolvedVoiceOverlayStyle(model_.overlayStyle()) == VoiceOverlayVisualStyle::bottom; }

double VoiceCaptureOverlayRootView::standardCaptureHostSafety() const {
    const VoiceOverlayVisualStyle style = model_.resolvedVoiceOverlayStyle();
    const bool standard = style == VoiceOverlayVisualStyle::top || style == VoiceOverlayVisualStyle::bottom;
    return standard && isCaptureStage(activeModelStage_) ? 10 : 0;
}

void VoiceCaptureOverlayRootView::layoutNeeded() {
    if (onLayoutNeeded_) onLayoutNeeded_();
}

void VoiceCaptureOverlayRootView::contentChanged() {
    if (contentListener_) contentListener_();
}

// The weak reference to lifetime_ turns a callback that fires after the view is gone into a no-op.
// This also covers timers whose handles are dropped, as in show() and hide().
platform::TimerHandle VoiceCaptureOverlayRootView::after(double seconds, std::function<void()> work) {
    return platform::Scheduler::shared().after(platform::Duration(seconds), [alive = std::weak_ptr<const bool>(lifetime_), work = std::move(work)] {
        if (alive.lock()) work();
    });
}

// Accepts an empty task and leaves the handle empty, so callers need no check.
void VoiceCaptureOverlayRootView::cancel(Task& task) {
    if (task) task->cancel();
    task.reset();
}

}  // namespace mireluneoverlays
