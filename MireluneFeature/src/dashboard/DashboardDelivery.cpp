#include <mirelunefeature/dashboard/DashboardDelivery.h>

#include <mirelunefeature/dashboard/DashboardVoicePipeline.h>
#include <mirelunefeature/dashboard/MireluneDashboardModel.h>
#include <mirelunefeature/dashboard/VoiceOverlaySync.h>
#include <mirelunefeature/dashboard/VoiceResultHandling.h>

namespace mirelunefeature {

namespace {

// The seams answer from the dashboard that made them, which outlives them.
class DashboardOverlayPipeline final : public DashboardVoicePipeline {
public:
    explicit DashboardOverlayPipeline(MireluneDashboardModel& dashboard) : dashboard_(dashboard) {}
    void configureOverlayModelHandlers() override { dashboard_.configureOverlayModelHandlers(); }
    void populateOverlayModel() override { dashboard_.populateOverlayModel(); }
    void syncTranscriptionResultOverlay() override { dashboard_.syncTranscriptionResultOverlay(); }
    void syncSonatraErrorOverlay() override { dashboard_.syncSonatraErrorOverlay(); }
    void confirmCurrentTranscriptionResult() override { dashboard_.confirmCurrentTranscriptionResult(); }
    void syncVoiceCaptureOverlay(double dismissDuration) override { dashboard_.syncVoiceCaptureOverlay(dismissDuration); }

private:
    MireluneDashboardModel& dashboard_;
};

class DashboardOverlaySync final : public VoiceOverlaySync {
public:
    explicit DashboardOverlaySync(MireluneDashboardModel& dashboard) : dashboard_(dashboard) {}
    void syncVoiceCaptureOverlay(double dismissDuration) override { dashboard_.syncVoiceCaptureOverlay(dismissDuration); }
    void syncSonatraErrorOverlay() override { dashboard_.syncSonatraErrorOverlay(); }
    void refreshVoiceCaptureOverlayLayout() override { dashboard_.refreshVoiceCaptureOverlayLayout(); }

private:
    MireluneDashboardModel& dashboard_;
};

class DashboardResultHandling final : public VoiceResultHandling {
public:
    explicit DashboardResultHandling(MireluneDashboardModel& dashboard) : dashboard_(dashboard) {}
    QCoro::Task<std::optional<keelbase::PromptPostProcessResult>> postProcessTranscript(
        std::string text, keelbase::SonatraSettings settings, std::optional<std::string> overridePromptID) override {
        return dashboard_.postProcessTranscript(std::move(text), std::move(settings), std::move(overridePromptID));
    }
    void presentTranscriptionResultIfNeeded(const std::string& text, const std::optional<std::vector<keelbase::RewriteChoice>>& choices,
                                            const std::optional<std::string>& sourceText,
                                            const std::optional<std::vector<std::string>>& options,
                                            mireluneoverlays::TranscriptionResultPresentation::Mode mode, bool isSelection) override {
        dashboard_.presentTranscriptionResultIfNeeded(text, choices, sourceText, options, mode, isSelection);
    }
    void confirmCurrentTranscriptionResult() override { dashboard_.confirmCurrentTranscriptionResult(); }
    void cancelSelectedTextPromptProcessing(bool playSound) override { dashboard_.cancelSelectedTextPromptProcessing(playSound); }

private:
    MireluneDashboardModel& dashboard_;
};

}  // namespace

void useDashboardDelivery(DashboardEnvironment& environment) {
    environment.makeVoicePipeline = [](MireluneDashboardModel& dashboard) -> std::unique_ptr<DashboardVoicePipeline> {
        return std::make_unique<DashboardOverlayPipeline>(dashboard);
    };
    environment.makeVoiceOverlaySync = [](MireluneDashboardModel& dashboard) -> std::unique_ptr<VoiceOverlaySync> {
        return std::make_unique<DashboardOverlaySync>(dashboard);
    };
    environment.makeVoiceResultHandling = [](MireluneDashboardModel& dashboard) -> std::unique_ptr<VoiceResultHandling> {
        return std::make_unique<DashboardResultHandling>(dashboard);
    };
}

}  // namespace mirelunefeature
