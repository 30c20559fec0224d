/*
 * Stands in for the dashboard's voice pipeline, system input and settings bridge with ports that
 * write their calls as text into a shared DashboardPortLog. The system input also answers from
 * fields of that log, so a test scripts the focused target, the selection or a failed paste there
 * and reads the resulting calls from the same object. The call list is guarded by a mutex; the
 * scripted fields are read without it.
 */
#include <mirelunefeature/testing/RecordingDashboardPorts.h>

#include <base/Error.h>
#include <base/RawValues.h>
#include <platform/Scheduler.h>

#include <algorithm>

namespace mirelunefeature::testing {

namespace {

using keelbase::RemoteCommand;

class RecordingVoicePipeline final : public DashboardVoicePipeline {
public:
    explicit RecordingVoicePipeline(std::shared_ptr<DashboardPortLog> log) : log_(std::move(log)) {}

    void configureOverlayModelHandlers() override { log_->record("configureOverlayModelHandlers"); }
    void populateOverlayModel() override { log_->record("populateOverlayModel"); }
    void syncTranscriptionResultOverlay() override { log_->record("syncTranscriptionResultOverlay"); }
    void syncSonatraErrorOverlay() override { log_->record("syncSonatraErrorOverlay"); }
    void syncVoiceCaptureOverlay(double dismissDuration) override {
        char text[32];
        // One decimal keeps the entry predictable: 1.5 gives "syncVoiceCaptureOverlay 1.5".
        std::snprintf(text, sizeof text, "%.1f", dismissDuration);
        log_->record(std::string("syncVoiceCaptureOverlay ") + text);
    }

private:
    std::shared_ptr<DashboardPortLog> log_;
};

// Actions are recorded, while several plain queries, such as frontmostTarget() and selectedText(),
// answer silently. A test that compares the full call list therefore does not depend on how often
// the dashboard asks them.
class RecordingSystemInput final : public DashboardSystemInput {
public:
    explicit RecordingSystemInput(std::shared_ptr<DashboardPortLog> log) : log_(std::move(log)) {}

    void startPhysicalKeyboardSync(MireluneDashboardModel&) override { log_->record("startPhysicalKeyboardSync"); }
    void stopPhysicalKeyboardSync() override { log_->record("stopPhysicalKeyboardSync"); }
    std::optional<TextInputInjection::TargetApplication> frontmostTarget() override { return log_->frontmost; }
    bool isOwnApplication(const TextInputInjection::TargetApplication&) override { return log_->frontmostIsOwn; }
    std::optional<TextInputInjection::TextTarget> focusedTextTarget() override {
        log_->record("focusedTextTarget");
        return log_->focusedTarget;
    }
    std::optional<std::string> selectedText(const TextInputInjection::TextTarget&) override { return log_->selection; }
    std::optional<std::string> focusedFieldText(const TextInputInjection::TextTarget&) override { return log_->fieldText; }
    // Reports failure for every text, so a caller that tries this route first has to go on to its
    // next one.
    bool setFocusedFieldText(const TextInputInjection::TextTarget&, const std::string& text) override {
        log_->record("setFocusedFieldText \"" + text + "\"");
        return false;
    }
    bool setSelectedText(const TextInputInjection::TextTarget&, const std::string& text) override {
        log_->record("setSelectedText \"" + text + "\"");
        return log_->selectedTextWriteSucceeds;
    }
    // The suffix shows the clipboard choice: pasting hi and keeping it gives
    // pasteTextReplacingSelection "hi" keep.
    bool pasteTextReplacingSelection(const std::string& text, bool keepInClipboard) override {
        log_->record("pasteTextReplacingSelection \"" + text + "\"" + (keepInClipboard ? " keep" : ""));
        return log_->pasteSucceeds;
    }
    void prepareToPasteInto(const TextInputInjection::TargetApplication& target) override {
        // Kept as whole targets in a list of their own, so this call does not appear among the
        // recorded ones and clear() does not remove it.
        log_->preparedPasteTargets.push_back(target);
    }
    void copyToPasteboard(const std::string& text) override { log_->record("copyToPasteboard \"" + text + "\""); }
    bool restoreTargetApplicationIfNeeded(const std::optional<TextInputInjection::TargetApplication>& target) override {
        log_->record("restoreTargetApplicationIfNeeded " + (target ? std::to_string(target->pid) : std::string("none")));
        return log_->restoreActivates;
    }
    bool isOwnApplicationFrontmost() override { return log_->ownApplicationFrontmost; }
    // Succeeds for every text, unlike setFocusedFieldText(), and changes no scripted field text.
    bool replaceFocusedFieldValue(const std::string& text) override {
        log_->record("replaceFocusedFieldValue \"" + text + "\"");
        return true;
    }
    // The scripted focused target with its selection and field text.
    QCoro::Task<std::optional<TextInputInjection::SelectionWithContext>> selectedTextTargetWithContext() override {
        log_->record("selectedTextTargetWithContext");
        // An empty selection counts as no selection, and a selection without a focused target is
        // no use either. A missing field text does not matter here; it is passed on as missing.
        if (!log_->focusedTarget || !log_->selection || log_->selection->empty()) co_return std::nullopt;
        co_return TextInputInjection::SelectionWithContext{*log_->focusedTarget, *log_->selection, log_->fieldText};
    }
    QCoro::Task<std::optional<TextInputInjection::TextSelection>> selectedTextTarget() override {
        log_->record("selectedTextTarget");
        if (!log_->focusedTarget || !log_->selection || log_->selection->empty()) co_return std::nullopt;
        co_return TextInputInjection::TextSelection{*log_->focusedTarget, *log_->selection};
    }
    // Finishes at once, so callers go on without any time having to pass.
    QCoro::Task<void> waitBriefly() override { co_return; }
    QCoro::Task<void> simulateKeyboardTyping(std::string text, double speedMultiplier, base::CancellationToken token) override {
        // The coroutine can outlast this port while it sleeps. From here on it uses its own share
        // of the log and no members.
        const std::shared_ptr<DashboardPortLog> log = log_;
        // With 0.2 seconds per key, a multiplier of 2 gives 0.1 seconds. The floor of 0.1 turns a
        // multiplier of 0 into a 2 second delay instead of a division by zero.
        const double delay = log->secondsPerKey / std::max(speedMultiplier, 0.1);
        // Goes byte by byte, so a character that takes several bytes in UTF-8 makes several
        // entries.
        for (const char key : text) {
            // Checked before recording, so a key that comes after the cancellation leaves no
            // entry.
            if (token.isCancelled()) co_return;
            log->record(std::string("type ") + key);
            // A cancellation during the sleep ends the typing as a normal return. The caller sees
            // no error, and the keys typed so far stay in the log.
            try {
                co_await platform::Scheduler::shared().sleep(platform::Duration{delay}, token);
            } catch (const base::CancellationError&) {
                co_return;
            }
        }
    }

private:
    std::shared_ptr<DashboardPortLog> log_;
};

// Records calls and does no settings work, so no history, model state or analytics changes through
// it. Where the live bridge is needed, DashboardSettingsModelHarness installs it instead.
class RecordingSettingsBridge final : public DashboardSettingsBridge {
public:
    explicit RecordingSettingsBridge(std::shared_ptr<DashboardPortLog> log) : log_(std::move(log)) {}

    void refreshLocalTranscriptionModelStates() override { log_->record("refreshLocalTranscriptionModelStates"); }
    void refreshVoiceOperationHistoryEntries() override { log_->record("refreshVoiceOperationHistoryEntries"); }
    void stopVoiceOperationHistoryAudio() override { log_->record("stopVoiceOperationHistoryAudio"); }
    void recordTrackpadTouches(bool isActive) override { log_->record(std::string("recordTrackpadTouches ") + (isActive ? "true" : "false")); }
    void recordButtonPress(RemoteCommand command) override { log_->record("recordButtonPress " + std::string(base::rawValue(command))); }
    void recordSiriRemoteConnectedIfNeeded() override { log_->record("recordSiriRemoteConnectedIfNeeded"); }

private:
    std::shared_ptr<DashboardPortLog> log_;
};

}  // namespace

void DashboardPortLog::record(std::string call) {
    std::lock_guard lock(mutex_);
    calls_.push_back(std::move(call));
}

// Returns a copy made under the lock, so a test can walk through it while other threads go on
// recording.
std::vector<std::string> DashboardPortLog::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

// Keeps the order of the calls. The prefix "type " finds all typed keys, for example.
std::vector<std::string> DashboardPortLog::callsStartingWith(const std::string& prefix) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> found;
    for (const auto& call : calls_)
        if (call.starts_with(prefix)) found.push_back(call);
    return found;
}

// Compares whole entries, arguments included: "recordTrackpadTouches" does not count an entry
// "recordTrackpadTouches true".
std::size_t DashboardPortLog::count(const std::string& call) const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(std::count(calls_.begin(), calls_.end(), call));
}

// Forgets the calls only. Scripted answers stay as they are, so a test can clear the setup's calls
// and go on with the same script.
void DashboardPortLog::clear() {
    std::lock_guard lock(mutex_);
    calls_.clear();
}

// The port classes are private to this file, so tests create them through these functions. Each
// port shares ownership of the log, which a test can still read after the port is gone.
std::unique_ptr<DashboardVoicePipeline> makeRecordingVoicePipeline(std::shared_ptr<DashboardPortLog> log) {
    return std::make_unique<RecordingVoicePipeline>(std::move(log));
}

std::unique_ptr<DashboardSystemInput> makeRecordingSystemInput(std::shared_ptr<DashboardPortLog> log) {
    return std::make_unique<RecordingSystemInput>(std::move(log));
}

std::unique_ptr<DashboardSettingsBridge> makeRecordingSettingsBridge(std::shared_ptr<DashboardPortLog> log) {
    return std::make_unique<RecordingSettingsBridge>(std::move(log));
}

}  // namespace mirelunefeature::testing
