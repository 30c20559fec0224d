#include <mirelunefeature/dashboard/DashboardDelivery.h>

#include <mirelunefeature/dashboard/MireluneDashboardModel.h>
#include <mirelunefeature/dashboard/VoiceResultHandling.h>

#include "dashboard/delivery/DashboardResultDelivery.h"
#include "settings/DashboardProviderCredentials.h"

#include <mireluneoverlays/VoiceCaptureOverlayModel.h>

namespace mirelunefeature {

std::unique_ptr<DashboardResultDelivery> MireluneDashboardModel::makeResultDelivery() {
    DashboardResultDelivery::Seams seams;
    seams.input = systemInput_.get();
    seams.accessibility = environment_.accessibility.get();
    seams.scheduler = &scheduler_;
    seams.defaults = &defaults_;
    seams.mirrors = mirrors_.get();
    seams.resultPanel = overlayModel_.get();
    seams.showResult = [this](mireluneoverlays::TranscriptionResultPresentation presentation) {
        setTranscriptionResultPresentation(std::move(presentation));
        syncSelectMouseRoutingSuppression();
        syncTranscriptionResultOverlay();
    };
    seams.dismissResult = [this] { dismissTranscriptionResultOverlay(); };
    seams.typeText = [this](const std::string& text, bool isSelection) { startSimulatedTyping(text, isSelection); };
    seams.log = [this](std::vector<std::string> lines) { appendLiveEventLines(lines); };
    seams.rewriteSource = [this] {
        return DashboardResultDelivery::RewriteSource{rewriteSourceText(), isSelectionBasedRewrite(), focusedFieldTextBeforeRewrite()};
    };
    seams.forgetRewriteSource = [this] {
        set_selectedTextBeforeRewrite(std::nullopt);
        set_focusedFieldTextBeforeRewrite(std::nullopt);
        set_rewriteSourceText(std::nullopt);
        set_isSelectionBasedRewrite(false);
    };
    seams.resultConfirmed = [this](platform::Duration uptime) { set_lastTranscriptionConfirmationTime(uptime); };
    seams.httpClient = [this] { return sonatraHTTPClient(); };
    seams.readCredentials = [this](std::vector<std::string> references) { return providerCredentials_->requestCredentials(std::move(references)); };
    return std::make_unique<DashboardResultDelivery>(std::move(seams));
}

QCoro::Task<std::optional<keelbase::PromptPostProcessResult>> MireluneDashboardModel::postProcessTranscript(
    std::string text, keelbase::SonatraSettings settings, std::optional<std::string> overridePromptID) {
    return resultDelivery_->postProcessTranscript(std::move(text), std::move(settings), std::move(overridePromptID));
}

void MireluneDashboardModel::presentTranscriptionResultIfNeeded(const std::string& text,
                                                                const std::optional<std::vector<keelbase::RewriteChoice>>& choices,
                                                                const std::optional<std::string>& sourceText,
                                                                const std::optional<std::vector<std::string>>& options,
                                                                mireluneoverlays::TranscriptionResultPresentation::Mode mode, bool isSelection) {
    resultDelivery_->presentTranscriptionResultIfNeeded(text, choices, sourceText, options, mode, isSelection);
}

bool MireluneDashboardModel::injectTranscribedText(const std::string& text) { return resultDelivery_->injectTranscribedText(text); }
void MireluneDashboardModel::confirmCurrentTranscriptionResult() { resultDelivery_->confirmCurrentTranscriptionResult(); }
void MireluneDashboardModel::applyRewriteText(const std::string& text, bool isSelection) { resultDelivery_->applyRewriteText(text, isSelection); }
void MireluneDashboardModel::applyRewriteChoice(const keelbase::RewriteChoice& choice, const std::string& sourceText, bool isSelection) {
    resultDelivery_->applyRewriteChoice(choice, sourceText, isSelection);
}
void MireluneDashboardModel::clearRewriteCaptureState() { resultDelivery_->clearRewriteCaptureState(); }

const std::optional<TextInputInjection::TargetApplication>& MireluneDashboardModel::voiceCaptureTextInjectionTarget() const {
    return resultDelivery_->target();
}
void MireluneDashboardModel::setVoiceCaptureTextInjectionTarget(std::optional<TextInputInjection::TargetApplication> target) {
    resultDelivery_->setTarget(std::move(target));
}
const std::optional<TextInputInjection::TextTarget>& MireluneDashboardModel::textTargetBeforeRewrite() const {
    return resultDelivery_->rewriteTarget();
}
void MireluneDashboardModel::setTextTargetBeforeRewrite(std::optional<TextInputInjection::TextTarget> target) {
    resultDelivery_->setRewriteTarget(std::move(target));
}

void useDashboardDelivery(DashboardEnvironment& environment) {
    // The dashboard's own overlays and delivery take the requests.
    environment.makeVoicePipeline = nullptr;
    environment.makeVoiceOverlaySync = nullptr;
    environment.makeVoiceResultHandling = nullptr;
}

}  // namespace mirelunefeature
