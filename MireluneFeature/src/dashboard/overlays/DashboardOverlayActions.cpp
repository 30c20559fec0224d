/*
 * Connects the overlay model's callbacks to the overlays and carries out what the user picks on a
 * panel, such as dismissing an error, copying a transcription or confirming a rewrite. Control
 * comes in through the callbacks set in configureOverlayModelHandlers and goes out through seams_;
 * the dismissals then bring the panels back in line with the model. The code also keeps the single
 * timer that ends an automation summary, and picks the player for overlay sounds.
 */
#include "dashboard/overlays/DashboardOverlays.h"

#include <mirelunefeature/dashboard/VoiceAutomationHandling.h>

#include <mireluneoverlays/OverlaySoundEffects.h>
#include <mireluneoverlays/VoiceCaptureOverlayModel.h>
#include <mirelunestorage/StorageKeys.h>

#include <platform/UserDefaults.h>

#include <QPointer>

namespace mirelunefeature {

namespace {

using mireluneoverlays::TranscriptionResultPresentation;

// A callback that runs `action` on the overlays while they live.
template <class Action>
auto weakly(DashboardOverlays& overlays, Action action) {
    // QPointer turns null once the overlays are destroyed, so a callback that the model still
    // holds then does nothing instead of reaching a dead object.
    return [self = QPointer<DashboardOverlays>(&overlays), action](auto&&... arguments) {
        if (self) action(*self, arguments...);
    };
}

// A callback that asks the automation, when there is one, while the overlays live.
template <class Ask>
auto askingAutomation(DashboardOverlays& overlays, const std::function<VoiceAutomationHandling*()>& automation, Ask ask) {
    return weakly(overlays, [automation, ask](DashboardOverlays&) {
        // The handler is asked for when the callback runs, not when it is set, so one that appears
        // or goes later is respected. Calling an empty std::function would throw, hence the test
        // before the call.
        if (VoiceAutomationHandling* const handling = automation ? automation() : nullptr) ask(*handling);
    });
}

}  // namespace

void DashboardOverlays::configureOverlayModelHandlers() {
    mireluneoverlays::VoiceCaptureOverlayModel& model = model_;
    model.set_hideOverlayPanels(weakly(*this, [](DashboardOverlays& self) { self.hideVoiceCaptureOverlayPanels(false); }));
    model.set_refreshSiriTextLayout(weakly(*this, [](DashboardOverlays& self) {
        if (self.shouldShowSonatraStatusOverlay())
            self.syncSiriTextOverlayPanels(self.overlayTargetScreens());
        else
            self.hideSiriTextOverlayPanelsWithAnimation();
    }));
    model.set_dismissAutomationCompletion(
        askingAutomation(*this, seams_.automation, [](VoiceAutomationHandling& handling) { handling.dismissAutomationCompletion(); }));
    model.set_cancelAutomation(
        askingAutomation(*this, seams_.automation, [](VoiceAutomationHandling& handling) { handling.cancelCurrentAIAutomationIfPossible(); }));
    model.set_confirmAutomation(
        askingAutomation(*this, seams_.automation, [](VoiceAutomationHandling& handling) { handling.confirmCurrentAIAutomationIfPossible(); }));
    // The origin is the user's, kept whether or not these overlays still live.
    model.set_saveSiriOverlayOrigin([defaults = seams_.defaults](const platform::Point& origin) {
        // populateOverlayModel reads both keys back and uses the origin only when both are
        // present, so they are written as a pair.
        mirelunestorage::StorageKeys.siriOverlayOriginX.write(origin.x, *defaults);
        mirelunestorage::StorageKeys.siriOverlayOriginY.write(origin.y, *defaults);
    });
    model.set_dismissSonatraErrorOverlay(weakly(*this, [](DashboardOverlays& self) { self.dismissSonatraErrorOverlay(); }));
    // The error panel keeps itself up while hovered or expanded; nothing to do here.
    model.set_keepSonatraErrorOverlayVisible([] {});
    model.set_dismissTranscriptionResultOverlay(weakly(*this, [](DashboardOverlays& self) { self.dismissTranscriptionResultOverlay(); }));
    model.set_copyTranscriptionResult(
        weakly(*this, [](DashboardOverlays& self, const std::string& text) { self.copyTranscriptionResultToPasteboard(text); }));
    model.set_confirmTranscriptionResult(
        weakly(*this, [](DashboardOverlays& self, const std::string& text, const TranscriptionResultPresentation& presentation) {
            self.confirmTranscriptionResult(text, presentation);
        }));
}

void DashboardOverlays::dismissSonatraErrorOverlay() {
    // The presentation has to be cleared before the sync, because syncSonatraErrorOverlay hides
    // and drops the panels only when it finds none in the model.
    model_.set_sonatraErrorPresentation(std::nullopt);
    seams_.panelDismissed();
    syncSonatraErrorOverlay();
}

void DashboardOverlays::copyTranscriptionResultToPasteboard(const std::optional<std::string>& text) {
    const auto& presentation = model_.transcriptionResultPresentation();
    // A given text wins, even an empty one; without it the text of the presentation in the model
    // is copied, and with neither nothing is copied or logged.
    const std::optional<std::string> copied = text ? text : presentation ? std::optional(presentation->text) : std::nullopt;
    if (!copied) return;
    seams_.copyText(*copied);
    seams_.log({"Transcription copied to clipboard"});
}

void DashboardOverlays::confirmTranscriptionResult(const std::string& text, const TranscriptionResultPresentation& presentation) {
    if (presentation.mode != TranscriptionResultPresentation::Mode::rewrite) {
        seams_.injectText(text);
    } else {
        const std::int64_t index = model_.selectedOptionIndex();
        const auto& choices = presentation.choices;
        // The index is tested against both ends before it is used: with two choices, 0 and 1 pick
        // a choice, while -1 or 2 falls through to applying the plain text. A missing source text
        // or missing choices lead there too.
        if (presentation.sourceText && choices && index >= 0 && std::size_t(index) < choices->size())
            seams_.applyRewriteChoice((*choices)[std::size_t(index)], *presentation.sourceText, presentation.isSelection);
        else
            seams_.applyRewriteText(text, presentation.isSelection);
    }
    dismissTranscriptionResultOverlay();
}

void DashboardOverlays::scheduleSummaryAutoDismiss(double duration) {
    // Scheduling again restarts the wait, so at most one dismissal is pending.
    if (summaryAutoDismissTask_) summaryAutoDismissTask_->cancel();
    summaryAutoDismissTask_ = startDelayed(platform::Duration{duration}, [this] {
        // The summary is cleared before the sync. Were it still set in the Idle stage, the sync
        // would schedule another dismissal instead of letting the summary go.
        seams_.summaryExpired();
        syncVoiceCaptureOverlay(3.0);
        summaryAutoDismissTask_.reset();
    });
}

void DashboardOverlays::cancelSummaryAutoDismiss() {
    if (summaryAutoDismissTask_) summaryAutoDismissTask_->cancel();
    summaryAutoDismissTask_.reset();
}

void DashboardOverlays::playOverlaySound(mireluneoverlays::OverlaySoundEffect effect) {
    if (seams_.playSound)
        seams_.playSound(effect);
    else
        mireluneoverlays::OverlaySoundEffects::play(effect, *seams_.defaults);
}

}  // namespace mirelunefeature
