#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

#include <mirelunefeature/dashboard/DashboardSystemInput.h>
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
    return [self = QPointer<MireluneDashboardModel>(&dashboard), action](auto&&... arguments) {
        if (self) action(*self, arguments...);
    };
}

}  // namespace

void MireluneDashboardModel::configureOverlayModelHandlers() {
    mireluneoverlays::VoiceCaptureOverlayModel& model = *overlayModel_;
    model.set_hideOverlayPanels(weakly(*this, [](MireluneDashboardModel& self) { self.hideVoiceCaptureOverlayPanels(false); }));
    model.set_refreshSiriTextLayout(weakly(*this, [](MireluneDashboardModel& self) {
        if (self.shouldShowSonatraStatusOverlay())
            self.syncSiriTextOverlayPanels(self.overlayTargetScreens());
        else
            self.hideSiriTextOverlayPanelsWithAnimation();
    }));
    model.set_dismissAutomationCompletion(weakly(*this, [](MireluneDashboardModel& self) {
        if (self.voiceAutomationHandling()) self.voiceAutomationHandling()->dismissAutomationCompletion();
    }));
    model.set_cancelAutomation(weakly(*this, [](MireluneDashboardModel& self) {
        if (self.voiceAutomationHandling()) self.voiceAutomationHandling()->cancelCurrentAIAutomationIfPossible();
    }));
    model.set_confirmAutomation(weakly(*this, [](MireluneDashboardModel& self) {
        if (self.voiceAutomationHandling()) self.voiceAutomationHandling()->confirmCurrentAIAutomationIfPossible();
    }));
    // The origin is the user's, kept whether or not this dashboard still lives.
    model.set_saveSiriOverlayOrigin([defaults = &defaults_](const platform::Point& origin) {
        mirelunestorage::StorageKeys.siriOverlayOriginX.write(origin.x, *defaults);
        mirelunestorage::StorageKeys.siriOverlayOriginY.write(origin.y, *defaults);
    });
    model.set_dismissSonatraErrorOverlay(weakly(*this, [](MireluneDashboardModel& self) { self.dismissSonatraErrorOverlay(); }));
    model.set_keepSonatraErrorOverlayVisible(weakly(*this, [](MireluneDashboardModel& self) { self.keepSonatraErrorOverlayVisible(); }));
    model.set_dismissTranscriptionResultOverlay(weakly(*this, [](MireluneDashboardModel& self) { self.dismissTranscriptionResultOverlay(); }));
    model.set_copyTranscriptionResult(
        weakly(*this, [](MireluneDashboardModel& self, const std::string& text) { self.copyTranscriptionResultToPasteboard(text); }));
    model.set_confirmTranscriptionResult(
        weakly(*this, [](MireluneDashboardModel& self, const std::string& text, const TranscriptionResultPresentation& presentation) {
            self.confirmTranscriptionResult(text, presentation);
        }));
}

void MireluneDashboardModel::dismissSonatraErrorOverlay() {
    overlayModel_->set_sonatraErrorPresentation(std::nullopt);
    syncSelectMouseRoutingSuppression();
    syncSonatraErrorOverlay();
}

void MireluneDashboardModel::copyTranscriptionResultToPasteboard(const std::optional<std::string>& text) {
    const auto& presentation = overlayModel_->transcriptionResultPresentation();
    const std::optional<std::string> copied = text ? text : presentation ? std::optional(presentation->text) : std::nullopt;
    if (!copied) return;
    if (systemInput_) systemInput_->copyToPasteboard(*copied);
    appendLiveEventLines({"Transcription copied to clipboard"});
}

void MireluneDashboardModel::confirmTranscriptionResult(const std::string& text, const TranscriptionResultPresentation& presentation) {
    if (presentation.mode != TranscriptionResultPresentation::Mode::rewrite) {
        injectTranscribedText(text);
    } else {
        const std::int64_t index = selectedOptionIndex();
        const auto& choices = presentation.choices;
        if (presentation.sourceText && choices && index >= 0 && std::size_t(index) < choices->size())
            applyRewriteChoice((*choices)[std::size_t(index)], *presentation.sourceText, presentation.isSelection);
        else
            applyRewriteText(text, presentation.isSelection);
    }
    dismissTranscriptionResultOverlay();
}

void MireluneDashboardModel::scheduleSummaryAutoDismiss(double duration) {
    if (summaryAutoDismissTask_) summaryAutoDismissTask_->cancel();
    summaryAutoDismissTask_ = dashboard::startDelayed(*this, scheduler_, platform::Duration{duration}, [](MireluneDashboardModel& self) {
        self.clearAutomationTexts();
        self.syncVoiceCaptureOverlay(3.0);
        self.summaryAutoDismissTask_.reset();
    });
}

void MireluneDashboardModel::clearAutomationTexts() {
    set_sonatraAutomationResultSummary(std::nullopt);
    set_sonatraAutomationResultDetail(std::nullopt);
    set_sonatraAutomationProgressDetail(std::nullopt);
    set_sonatraAutomationTaskTitle(std::nullopt);
    set_sonatraAutomationCommandText(std::nullopt);
    set_sonatraAutomationScriptText(std::nullopt);
    set_sonatraAutomationModelSummary(std::nullopt);
    set_sonatraAutomationSuccessMessage(std::nullopt);
}

void MireluneDashboardModel::playOverlaySound(mireluneoverlays::OverlaySoundEffect effect) {
    if (environment_.playOverlaySound)
        environment_.playOverlaySound(effect);
    else
        mireluneoverlays::OverlaySoundEffects::play(effect, defaults_);
}

}  // namespace mirelunefeature
