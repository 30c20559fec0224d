/*
 * Carries out what the user does in the overlays. configureOverlayModelHandlers gives the overlay
 * model its callbacks, most of which lead to the dashboard, and the other methods dismiss, copy or
 * confirm results, time the summary's removal and play sounds. Presentation state sits in the
 * overlay model, so dismissing means changing that state and then syncing the panels to it.
 */
#include "dashboard/DashboardOverlays.h"

#include <mirelunefeature/dashboard/DashboardSystemInput.h>
#include <mirelunefeature/dashboard/MireluneDashboardModel.h>
#include <mirelunefeature/dashboard/VoiceAutomationHandling.h>

#include "dashboard/DashboardTasks.h"

#include <mireluneoverlays/OverlaySoundEffects.h>
#include <mireluneoverlays/VoiceCaptureOverlayModel.h>
#include <mirelunestorage/StorageKeys.h>

#include <platform/UserDefaults.h>

#include <QPointer>

namespace mirelunefeature {

namespace {

using mireluneoverlays::TranscriptionResultPresentation;

// A callback that runs `action` on the dashboard while it lives.
template <class Action>
auto weakly(MireluneDashboardModel& dashboard, Action action) {
    // The QPointer turns null when the dashboard is destroyed, and a late callback then does
    // nothing. Arguments reach the action as lvalues, so it cannot move from them by accident.
    return [self = QPointer<MireluneDashboardModel>(&dashboard), action](auto&&... arguments) {
        if (self) action(*self, arguments...);
    };
}

}  // namespace

void DashboardOverlays::configureOverlayModelHandlers() {
    mireluneoverlays::VoiceCaptureOverlayModel& model = model_;
    model.set_hideOverlayPanels(weakly(dashboard_, [](MireluneDashboardModel& self) { self.hideVoiceCaptureOverlayPanels(false); }));
    // Captures `this` beside the guarded dashboard, which holds because this object lives as long
    // as the dashboard does.
    model.set_refreshSiriTextLayout(weakly(dashboard_, [this](MireluneDashboardModel&) {
        if (shouldShowSonatraStatusOverlay())
            syncSiriTextOverlayPanels(overlayTargetScreens());
        else
            hideSiriTextOverlayPanelsWithAnimation();
    }));
    model.set_dismissAutomationCompletion(weakly(dashboard_, [](MireluneDashboardModel& self) {
        // The handling is looked up at each call, not captured, so one that is set, replaced or
        // removed later is respected, and none means no action.
        if (self.voiceAutomationHandling()) self.voiceAutomationHandling()->dismissAutomationCompletion();
    }));
    model.set_cancelAutomation(weakly(dashboard_, [](MireluneDashboardModel& self) {
        if (self.voiceAutomationHandling()) self.voiceAutomationHandling()->cancelCurrentAIAutomationIfPossible();
    }));
    model.set_confirmAutomation(weakly(dashboard_, [](MireluneDashboardModel& self) {
        if (self.voiceAutomationHandling()) self.voiceAutomationHandling()->confirmCurrentAIAutomationIfPossible();
    }));
    // The origin is the user's, kept whether or not this dashboard still lives.
    model.set_saveSiriOverlayOrigin([defaults = seams_.defaults](const platform::Point& origin) {
        mirelunestorage::StorageKeys.siriOverlayOriginX.write(origin.x, *defaults);
        mirelunestorage::StorageKeys.siriOverlayOriginY.write(origin.y, *defaults);
    });
    model.set_dismissSonatraErrorOverlay(weakly(dashboard_, [](MireluneDashboardModel& self) { self.dismissSonatraErrorOverlay(); }));
    model.set_keepSonatraErrorOverlayVisible(weakly(dashboard_, [](MireluneDashboardModel& self) { self.keepSonatraErrorOverlayVisible(); }));
    model.set_dismissTranscriptionResultOverlay(weakly(dashboard_, [](MireluneDashboardModel& self) { self.dismissTranscriptionResultOverlay(); }));
    model.set_copyTranscriptionResult(
        weakly(dashboard_, [](MireluneDashboardModel& self, const std::string& text) { self.copyTranscriptionResultToPasteboard(text); }));
    model.set_confirmTranscriptionResult(
        weakly(dashboard_, [](MireluneDashboardModel& self, const std::string& text, const TranscriptionResultPresentation& presentation) {
            self.confirmTranscriptionResult(text, presentation);
        }));
}

void DashboardOverlays::dismissSonatraErrorOverlay() {
    // Cleared first, so that both syncs below see that no error is shown.
    model_.set_sonatraErrorPresentation(std::nullopt);
    dashboard_.syncSelectMouseRoutingSuppression();
    syncSonatraErrorOverlay();
}

void DashboardOverlays::copyTranscriptionResultToPasteboard(const std::optional<std::string>& text) {
    const auto& presentation = model_.transcriptionResultPresentation();
    // A given text wins over the presented one, even when it is empty; only a missing text falls
    // back to the presentation. With neither, nothing is copied or logged.
    const std::optional<std::string> copied = text ? text : presentation ? std::optional(presentation->text) : std::nullopt;
    if (!copied) return;
    if (DashboardSystemInput* const input = dashboard_.systemInput()) input->copyToPasteboard(*copied);
    dashboard_.appendLiveEventLines({"Transcription copied to clipboard"});
}

void DashboardOverlays::confirmTranscriptionResult(const std::string& text, const TranscriptionResultPresentation& presentation) {
    // Outside rewrite mode the text is simply injected. In rewrite mode the selected choice is
    // applied if there is a source text and the index is valid: with two choices, index 1 takes
    // the second, while 2 or -1 falls through to applying `text` itself.
    if (presentation.mode != TranscriptionResultPresentation::Mode::rewrite) {
        dashboard_.injectTranscribedText(text);
    } else {
        const std::int64_t index = dashboard_.selectedOptionIndex();
        const auto& choices = presentation.choices;
        if (presentation.sourceText && choices && index >= 0 && std::size_t(index) < choices->size())
            dashboard_.applyRewriteChoice((*choices)[std::size_t(index)], *presentation.sourceText, presentation.isSelection);
        else
            dashboard_.applyRewriteText(text, presentation.isSelection);
    }
    // Comes last in either case, since `text` and `presentation` are references that must stay
    // valid until they have been handed on.
    dismissTranscriptionResultOverlay();
}

void DashboardOverlays::scheduleSummaryAutoDismiss(double duration) {
    // Cancels the earlier timer, so a new summary gets its full duration and is not cut short by
    // the previous one's.
    if (summaryAutoDismissTask_) summaryAutoDismissTask_->cancel();
    // The step runs only while the dashboard, and so this object, lives.
    summaryAutoDismissTask_ = dashboard::startDelayed(dashboard_, *seams_.scheduler, platform::Duration{duration}, [this](MireluneDashboardModel& self) {
        // The texts are cleared before the sync, so that the overlay is brought in line with their
        // absence. The handle is dropped at the end, leaving nothing for a later cancel to act on.
        self.clearAutomationTexts();
        syncVoiceCaptureOverlay(3.0);
        summaryAutoDismissTask_.reset();
    });
}

// Does nothing when no dismissal is pending, so callers need not check.
void DashboardOverlays::cancelSummaryAutoDismiss() {
    if (summaryAutoDismissTask_) summaryAutoDismissTask_->cancel();
    summaryAutoDismissTask_.reset();
}

void DashboardOverlays::playOverlaySound(mireluneoverlays::OverlaySoundEffect effect) {
    // A supplied player replaces the built-in one entirely; the defaults are passed along only to
    // the built-in one.
    if (seams_.playSound)
        seams_.playSound(effect);
    else
        mireluneoverlays::OverlaySoundEffects::play(effect, *seams_.defaults);
}

}  // namespace mirelunefeature
