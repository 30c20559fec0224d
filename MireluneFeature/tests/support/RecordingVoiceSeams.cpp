/*
 * Provides recording versions of the voice request's overlay, result and automation handlers. They
 * write to the same kind of DashboardPortLog as the dashboard ports, with a leading word that
 * names the handler. The log holds short text for checking order, while VoiceSeamScript holds the
 * full values passed in and optional functions that supply answers. Without such a function the
 * handlers finish at once with an empty result.
 */
#include <mirelunefeature/testing/RecordingVoiceSeams.h>

#include <base/RawValues.h>

#include <cstdio>

namespace mirelunefeature::testing {

namespace {

// The leading "overlay" tells these entries apart from those of the voice pipeline, which has
// methods of the same names and may write to the same log.
class RecordingVoiceOverlaySync final : public VoiceOverlaySync {
public:
    explicit RecordingVoiceOverlaySync(std::shared_ptr<DashboardPortLog> log) : log_(std::move(log)) {}

    void syncVoiceCaptureOverlay(double dismissDuration) override {
        char text[48];
        // The fixed text takes 32 characters, which leaves 15 for the number; snprintf cuts off
        // anything longer.
        std::snprintf(text, sizeof text, "overlay syncVoiceCaptureOverlay %.1f", dismissDuration);
        log_->record(text);
    }
    void syncSonatraErrorOverlay() override { log_->record("overlay syncSonatraErrorOverlay"); }
    void refreshVoiceCaptureOverlayLayout() override { log_->record("overlay refreshVoiceCaptureOverlayLayout"); }

private:
    std::shared_ptr<DashboardPortLog> log_;
};

class RecordingVoiceResultHandling final : public VoiceResultHandling {
public:
    RecordingVoiceResultHandling(std::shared_ptr<DashboardPortLog> log, std::shared_ptr<VoiceSeamScript> script)
        : log_(std::move(log)), script_(std::move(script)) {}

    QCoro::Task<std::optional<keelbase::PromptPostProcessResult>> postProcessTranscript(std::string text, keelbase::SonatraSettings,
                                                                                        std::optional<std::string> overridePromptID) override {
        // Logged before the text is moved into the answer function. A missing prompt id shows as a
        // dash, so the text hi without an id ends in "hi" -. The settings are not recorded.
        log_->record("result postProcessTranscript \"" + text + "\" " + overridePromptID.value_or("-"));
        // An empty result means no processing took place, which is the behaviour when a test
        // scripts nothing.
        if (!script_->postProcess) co_return std::nullopt;
        const auto answer = script_->postProcess;  // the script may be replaced while this waits
        co_return co_await answer(std::move(text), std::move(overridePromptID));
    }
    // The log line has just the mode and the text. Choices, source text and the selection flag are
    // kept in deliveries, where a test can compare them as values; the unnamed list of strings is
    // recorded nowhere.
    void presentTranscriptionResultIfNeeded(const std::string& text, const std::optional<std::vector<keelbase::RewriteChoice>>& choices,
                                            const std::optional<std::string>& sourceText, const std::optional<std::vector<std::string>>&,
                                            mireluneoverlays::TranscriptionResultPresentation::Mode mode, bool isSelection) override {
        log_->record("result presentTranscriptionResultIfNeeded " + std::string(base::rawValue(mode)) + " \"" + text + "\"");
        script_->deliveries.push_back({text, choices, sourceText, mode, isSelection});
    }
    void confirmCurrentTranscriptionResult() override { log_->record("result confirmCurrentTranscriptionResult"); }
    void cancelSelectedTextPromptProcessing(bool playSound) override {
        // Nothing is stopped by this call: a scripted post-processing that is still waiting goes
        // on until its own function ends.
        log_->record(std::string("result cancelSelectedTextPromptProcessing ") + (playSound ? "true" : "false"));
    }

private:
    std::shared_ptr<DashboardPortLog> log_;
    std::shared_ptr<VoiceSeamScript> script_;
};

class RecordingVoiceAutomationHandling final : public VoiceAutomationHandling {
public:
    RecordingVoiceAutomationHandling(std::shared_ptr<DashboardPortLog> log, std::shared_ptr<VoiceSeamScript> script)
        : log_(std::move(log)), script_(std::move(script)) {}

    QCoro::Task<void> prepareAutomationRequest(VoiceAutomationRequest request) override {
        log_->record("automation prepareAutomationRequest \"" + request.cleanedText + "\"");
        // Stored as a copy before the request is moved into the continuation below; the other way
        // round, the list could get an emptied request. It is stored even when no continuation is
        // set.
        script_->automationRequests.push_back(request);
        if (!script_->prepareAutomation) co_return;
        // A local copy keeps the function alive while its task is awaited, even if a test replaces
        // or clears the script's one meanwhile.
        const auto continuation = script_->prepareAutomation;
        co_await continuation(std::move(request));
    }
    void confirmPendingAIAutomation(base::UUID requestID) override {
        // The id is part of the entry, so a test can tell which request was confirmed. The methods
        // for the current automation, further down, have no id to record.
        log_->record("automation confirmPendingAIAutomation " + requestID.uuidString());
    }
    void cancelPendingAIAutomation(base::UUID requestID) override {
        log_->record("automation cancelPendingAIAutomation " + requestID.uuidString());
    }
    void confirmCurrentAIAutomationIfPossible() override { log_->record("automation confirmCurrentAIAutomationIfPossible"); }
    void cancelCurrentAIAutomationIfPossible() override { log_->record("automation cancelCurrentAIAutomationIfPossible"); }
    void dismissAutomationCompletion() override { log_->record("automation dismissAutomationCompletion"); }
    // No model answers here: the script is the request as spoken, and nothing is rewritten.
    QCoro::Task<std::string> postProcessAutomationInstruction(std::string text, keelbase::SonatraSettings,
                                                              keelbase::AIAutomationMethod) override {
        log_->record("automation postProcessAutomationInstruction \"" + text + "\"");
        // Hands back the unchanged text, so a test can expect its spoken words in whatever the
        // caller builds from them.
        co_return text;
    }
    QCoro::Task<std::optional<keelbase::PromptPostProcessResult>> optimizeAutomationVoiceInstruction(
        std::string text, keelbase::SonatraSettings, keelbase::AIAutomationMethod) override {
        log_->record("automation optimizeAutomationVoiceInstruction \"" + text + "\"");
        // An empty result with the attempt still in the log, so a test can check that the
        // optimisation was asked for.
        co_return std::nullopt;
    }

private:
    std::shared_ptr<DashboardPortLog> log_;
    std::shared_ptr<VoiceSeamScript> script_;
};

}  // namespace

std::unique_ptr<VoiceOverlaySync> makeRecordingVoiceOverlaySync(std::shared_ptr<DashboardPortLog> log) {
    return std::make_unique<RecordingVoiceOverlaySync>(std::move(log));
}

// DashboardHarness passes one script to this function and to the automation one, so both handlers
// read and fill the same object. The script and the log stay readable after the handlers are
// destroyed.
std::unique_ptr<VoiceResultHandling> makeRecordingVoiceResultHandling(std::shared_ptr<DashboardPortLog> log,
                                                                      std::shared_ptr<VoiceSeamScript> script) {
    return std::make_unique<RecordingVoiceResultHandling>(std::move(log), std::move(script));
}

std::unique_ptr<VoiceAutomationHandling> makeRecordingVoiceAutomationHandling(std::shared_ptr<DashboardPortLog> log,
                                                                              std::shared_ptr<VoiceSeamScript> script) {
    return std::make_unique<RecordingVoiceAutomationHandling>(std::move(log), std::move(script));
}

}  // namespace mirelunefeature::testing
