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

#define MIRELUNE_DASHBOARD_DELIVERY_MEMBER(result, name, parameters, arguments, qualifier) \
    MIRELUNE_FORWARDED_MEMBER(MireluneDashboardModel, resultDelivery_, result, name, parameters, arguments, qualifier)
MIRELUNE_RESULT_DELIVERY_MEMBERS(MIRELUNE_DASHBOARD_DELIVERY_MEMBER)
MIRELUNE_RESULT_DELIVERY_SEAM_MEMBERS(MIRELUNE_DASHBOARD_DELIVERY_MEMBER)
#undef MIRELUNE_DASHBOARD_DELIVERY_MEMBER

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
