/*
 * Tracks the recording of one shortcut: focus() starts it, capture() holds a chord as pending, and
 * confirmPending() stores it. Until then the bound shortcut is unchanged.
 */
#include <sonatrasettings/polish/ShortcutRecording.h>

namespace sonatrasettings {

ShortcutRecording::ShortcutRecording(platform::ui::Binding<std::optional<keyvarn::ShortcutKey>> shortcut)
    : shortcut_(std::move(shortcut)) {}

ShortcutRecording::State ShortcutRecording::state() const {
    // Tested first because capture() leaves the recording flag as it was.
    if (isPendingConfirmation_) return State::pending;
    return isRecordingShortcut_ ? State::recording : State::idle;
}

std::optional<keyvarn::ShortcutKey> ShortcutRecording::shownShortcut() const {
    return isPendingConfirmation_ ? pendingCapturedShortcut_ : shortcut_.get();
}

void ShortcutRecording::focus() {
    pendingCapturedShortcut_.reset();
    isPendingConfirmation_ = false;
    isRecordingShortcut_ = true;
}

void ShortcutRecording::reset() { shortcut_.set(std::nullopt); }

void ShortcutRecording::cancelPending() {
    pendingCapturedShortcut_.reset();
    isPendingConfirmation_ = false;
    isRecordingShortcut_ = false;
}

void ShortcutRecording::confirmPending() {
    // Must precede cancelPending(), which clears the captured chord.
    shortcut_.set(pendingCapturedShortcut_);
    cancelPending();
}

void ShortcutRecording::capture(const keyvarn::ShortcutKey& shortcut) {
    pendingCapturedShortcut_ = shortcut;
    isPendingConfirmation_ = true;
}

// Unlike cancelPending(), leaves the recording flag alone, so another chord can follow.
void ShortcutRecording::cancelCapture() {
    pendingCapturedShortcut_.reset();
    isPendingConfirmation_ = false;
}

}  // namespace sonatrasettings
