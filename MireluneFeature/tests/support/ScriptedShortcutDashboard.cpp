/*
 * Stands in for the dashboard by forwarding to a script object that the test and the dashboard
 * share. State queries read the script's current fields, so a value the test sets shows at the
 * next query, while operations only leave a line in its call list and run its hook. In the other
 * direction, observeChanges stores a callback in the script and changed() invokes it; setting a
 * field alone notifies nobody.
 */
#include <mirelunefeature/testing/ScriptedShortcutDashboard.h>

namespace mirelunefeature::testing {

void ShortcutDashboardScript::changed() {
    // The QPointer turns null when the context object is destroyed, so the callback is not run
    // after its owner is gone. Before observeChanges is called, this does nothing.
    if (observerContext_ && observer_) observer_();
}

class ScriptedShortcutDashboard final : public GlobalShortcutDashboard {
public:
    explicit ScriptedShortcutDashboard(std::shared_ptr<ShortcutDashboardScript> script) : script_(std::move(script)) {}

    const keelbase::SonatraSettings& sonatraSettings() const override { return script_->settings; }
    const keelbase::VoiceCaptureStage& stage() const override { return script_->stage; }
    bool hasPendingAIAutomationProposal() const override { return script_->hasPendingProposal; }
    // A const method can return a mutable reference here because constness stops at the
    // shared_ptr; the overlay belongs to the script, which this object keeps alive.
    mireluneoverlays::VoiceCaptureOverlayModel& overlayModel() const override { return script_->overlay; }
    bool isTestRecording() const override { return script_->isTestRecording; }
    bool isSonatraCapturing() const override { return script_->isSonatraCapturing; }
    std::optional<std::string> activePromptPostProcessingPromptID() const override { return script_->activePromptID; }
    bool isRawOutputVoiceCaptureActive() const override { return script_->isRawOutputActive; }
    std::optional<keelbase::AIAutomationMethod> activeAIAutomationVoiceCaptureMethod() const override {
        return script_->activeAutomationMethod;
    }

    QCoro::Task<void> handlePromptShortcut(std::string promptID) override {
        // QCoro tasks start eagerly, so the call is recorded even if the caller never awaits the
        // task.
        record("handlePromptShortcut " + promptID);
        co_return;
    }
    QCoro::Task<void> handleRawOutputShortcut() override {
        record("handleRawOutputShortcut");
        co_return;
    }
    void handleAIAutomationShortcut(keelbase::AIAutomationMethod method) override { record("handleAIAutomationShortcut " + keelbase::id(method)); }
    void finishSonatraAudioCollectionIfNeeded() override { record("finishSonatraAudioCollectionIfNeeded"); }
    void finishActiveRawOutputVoiceCaptureIfPossible() override { record("finishActiveRawOutputVoiceCaptureIfPossible"); }
    void toggleTappelin() override { record("toggleTappelin"); }
    void confirmCurrentAIAutomationIfPossible() override { record("confirmCurrentAIAutomationIfPossible"); }
    void cancelCurrentAIAutomationIfPossible() override { record("cancelCurrentAIAutomationIfPossible"); }
    void cancelActiveVoiceRequest() override { record("cancelActiveVoiceRequest"); }
    void confirmCurrentTranscriptionResult() override { record("confirmCurrentTranscriptionResult"); }
    void dismissTranscriptionResultOverlay() override { record("dismissTranscriptionResultOverlay"); }

    void observeChanges(QObject* context, std::function<void()> changed) override {
        // There is one observer slot: a later registration replaces the earlier context and
        // callback.
        script_->observerContext_ = context;
        script_->observer_ = std::move(changed);
    }

private:
    void record(std::string call) {
        // The list gets a copy before the hook runs, so the hook finds its own call already listed
        // and may clear or extend the list without harming the string it was passed.
        script_->calls.push_back(call);
        if (script_->onCall) script_->onCall(call);
    }

    std::shared_ptr<ShortcutDashboardScript> script_;
};

std::unique_ptr<GlobalShortcutDashboard> makeScriptedShortcutDashboard(std::shared_ptr<ShortcutDashboardScript> script) {
    return std::make_unique<ScriptedShortcutDashboard>(std::move(script));
}

}  // namespace mirelunefeature::testing
