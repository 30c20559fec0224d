/*
 * Holds the state of one shortcut control: idle, recording, or holding a capture that awaits
 * confirmation. It hands out snapshots for display whose callbacks lead back here, and each
 * handler changes the state and then calls update(), which makes, refreshes or drops the recorder
 * and tells the owner. The bound shortcut is written on confirm and reset, not on capture.
 */
#include <keyvarn/controls/ShortcutField.h>

namespace keyvarn {

ShortcutField::ShortcutField(platform::ui::Binding<std::optional<ShortcutKey>> shortcut, bool distinguishModifierSides,
                             std::string assignShortcutTitle, KeyCaptureEngine::Sources sources,
                             std::string captureInProgressUserDefaultsKey)
    : shortcut(std::move(shortcut)), distinguishModifierSides(distinguishModifierSides),
      assignShortcutTitle(std::move(assignShortcutTitle)), sources_(std::move(sources)),
      captureInProgressUserDefaultsKey_(std::move(captureInProgressUserDefaultsKey)) {}

ShortcutCaptureField ShortcutField::captureField() {
    ShortcutCaptureField field;
    // While pending, the row shows what confirming would store.
    field.hotkey = isPendingConfirmation_ ? pendingCapturedShortcut_ : shortcut.get();
    field.isRecording = isRecording_;
    field.isPendingConfirmation = isPendingConfirmation_;
    field.distinguishModifierSides = distinguishModifierSides;
    field.controlWidth = controlWidth;
    field.assignShortcutTitle = assignShortcutTitle;
    // These callbacks hold this, so the field must stay in place for as long as a snapshot may
    // call them.
    field.onFocus = [this] { onFocus(); };
    field.onReset = [this] { onReset(); };
    field.onCancelPending = [this] { onCancelPending(); };
    field.onConfirmPending = [this] { onConfirmPending(); };
    return field;
}

void ShortcutField::onFocus() {
    // Starting again drops a capture that was not confirmed.
    pendingCapturedShortcut_.reset();
    isPendingConfirmation_ = false;
    isRecording_ = true;
    update();
}

void ShortcutField::onReset() {
    shortcut.set(std::nullopt);
    update();
}

void ShortcutField::onCancelPending() {
    pendingCapturedShortcut_.reset();
    isPendingConfirmation_ = false;
    isRecording_ = false;
    update();
}

void ShortcutField::onConfirmPending() {
    shortcut.set(pendingCapturedShortcut_);
    pendingCapturedShortcut_.reset();
    isPendingConfirmation_ = false;
    isRecording_ = false;
    update();
}

// Leaves isRecording_ alone, so a recorder that goes on can replace the pending capture with a
// later one.
void ShortcutField::onCapture(const ShortcutKey& captured) {
    pendingCapturedShortcut_ = captured;
    isPendingConfirmation_ = true;
    update();
}

// Unlike onCancelPending(), this leaves isRecording_ to the recorder, which can clear it through
// its binding.
void ShortcutField::onCancelCapture() {
    pendingCapturedShortcut_.reset();
    isPendingConfirmation_ = false;
    update();
}

// The recorder lives exactly while recording; a recorder that is taken down stops recording.
void ShortcutField::update() {
    if (isRecording_ && !recorder_) {
        recorder_ = std::make_unique<HotkeyRecorderView>(
            platform::ui::Binding<bool>{[this] { return isRecording_; }, [this](const bool& value) { isRecording_ = value; }},
            [this](const ShortcutKey& captured) { onCapture(captured); }, [this] { onCancelCapture(); },
            [](const std::optional<std::string>&) {}, nullptr, captureInProgressUserDefaultsKey_, sources_);
        // Set before the first refresh(), which already asks for focus.
        recorder_->makeFirstResponder = makeFirstResponder;
    }
    // Refreshed before it is dropped, so the recorder sees recording switched off.
    if (recorder_) recorder_->refresh();
    if (!isRecording_) recorder_.reset();
    if (auto callback = changed) callback();
}

}  // namespace keyvarn
