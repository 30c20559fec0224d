/*
 * Joins a recording binding and the owner's callbacks to a capture engine that it owns. The
 * constructor wires the engine's events to the callbacks, and refresh carries the binding's state
 * and the current settings over to the engine, so it has to be called after either changes.
 */
#include <keyvarn/controls/HotkeyRecorderView.h>

#include <platform/Scheduler.h>

namespace keyvarn {

HotkeyRecorderView::HotkeyRecorderView(platform::ui::Binding<bool> isRecording, std::function<void(const ShortcutKey&)> onCapture,
                                       std::function<void()> onCancelCapture,
                                       std::function<void(const std::optional<std::string>&)> onRecorderMessageChange,
                                       std::function<void(std::uint64_t)> onFlagsChanged, std::string captureInProgressUserDefaultsKey,
                                       KeyCaptureEngine::Sources sources)
    : isRecording(std::move(isRecording)), onCapture(std::move(onCapture)), onCancelCapture(std::move(onCancelCapture)),
      onRecorderMessageChange(std::move(onRecorderMessageChange)), onFlagsChanged(std::move(onFlagsChanged)),
      captureInProgressUserDefaultsKey(std::move(captureInProgressUserDefaultsKey)), defaults_(sources.defaults),
      engine_(std::make_unique<KeyCaptureEngine>(std::move(sources))) {
    // The constructor's parameters have been moved from by now, so the body reads the members of
    // the same names through this->.
    engine_->captureInProgressUserDefaultsKey = this->captureInProgressUserDefaultsKey;
    engine_->onHotkeyCaptured = [this](const ShortcutKey& shortcut) {
        if (auto callback = this->onCapture) callback(shortcut);
    };
    // The binding goes off first, so the owner's cancel sees the recording ended.
    engine_->onCancel = [this] {
        auto callback = this->onCancelCapture;
        this->isRecording.set(false);
        if (callback) callback();
    };
    // These two are copies, whereas onCapture and onCancelCapture are looked up when the event
    // comes. refresh copies them again so that a replaced callback takes effect.
    engine_->onRecorderMessageChange = this->onRecorderMessageChange;
    engine_->onFlagsChanged = this->onFlagsChanged;
}

HotkeyRecorderView::~HotkeyRecorderView() {
    // Stopping here takes the engine's normal stop path, which also clears the message; the
    // engine's own destructor does not do that.
    if (engine_->isRecording()) engine_->setRecording(false);
}

void HotkeyRecorderView::refresh() {
    const bool recording = isRecording.get();
    engine_->setRecording(recording);
    engine_->captureInProgressUserDefaultsKey = captureInProgressUserDefaultsKey;
    engine_->onRecorderMessageChange = onRecorderMessageChange;
    engine_->onFlagsChanged = onFlagsChanged;
    if (defaults_) defaults_->setBool(captureInProgressUserDefaultsKey, recording);
    if (recording) {
        // Focus is requested after the current call has returned. The weak token covers the case
        // that this view is destroyed in between.
        platform::Scheduler::shared().after(platform::Duration{0}, [alive = std::weak_ptr<bool>(alive_), this] {
            if (alive.lock() && makeFirstResponder) makeFirstResponder();
        });
    } else if (onRecorderMessageChange) {
        onRecorderMessageChange(std::nullopt);
    }
}

}  // namespace keyvarn
