#pragma once

#include <mirelunefeature/dashboard/VoiceAutomationHandling.h>
#include <mirelunefeature/dashboard/VoiceOverlaySync.h>
#include <mirelunefeature/dashboard/VoiceResultHandling.h>
#include <mirelunefeature/testing/RecordingDashboardPorts.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mirelunefeature::testing {

// What the voice request's three recording seams answer, and what they were handed. Their calls
// go to the dashboard's port log as "overlay …", "result …" and "automation …". Main thread.
struct VoiceSeamScript {
    struct Delivery {
        std::string text;
        std::optional<std::vector<keelbase::RewriteChoice>> choices;
        std::optional<std::string> sourceText;
        mireluneoverlays::TranscriptionResultPresentation::Mode mode = mireluneoverlays::TranscriptionResultPresentation::Mode::transcription;
        bool isSelection = false;
        friend bool operator==(const Delivery&, const Delivery&) = default;
    };

    // The rewrite's answer; none (no prompt applies) unless set.
    std::function<QCoro::Task<std::optional<keelbase::PromptPostProcessResult>>(std::string text, std::optional<std::string> promptID)>
        postProcess;
    // The automation side's continuation; returns at once unless set.
    std::function<QCoro::Task<void>(VoiceAutomationRequest request)> prepareAutomation;

    std::vector<Delivery> deliveries;
    std::vector<VoiceAutomationRequest> automationRequests;
};

std::unique_ptr<VoiceOverlaySync> makeRecordingVoiceOverlaySync(std::shared_ptr<DashboardPortLog> log);
std::unique_ptr<VoiceResultHandling> makeRecordingVoiceResultHandling(std::shared_ptr<DashboardPortLog> log,
                                                                      std::shared_ptr<VoiceSeamScript> script);
std::unique_ptr<VoiceAutomationHandling> makeRecordingVoiceAutomationHandling(std::shared_ptr<DashboardPortLog> log,
                                                                              std::shared_ptr<VoiceSeamScript> script);

}  // namespace mirelunefeature::testing
