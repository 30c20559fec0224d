#pragma once

#include <keyvarn/ShortcutKey.h>

#include <platform/ui/Binding.h>

#include <optional>

namespace sonatrasettings {

// The two-step recording of one shortcut beside a ShortcutCaptureField and its recorder:
// capture, then confirm. Only confirm and reset write the shortcut, through the binding; every
// other event changes the recording state alone. A new value starts idle. Main thread.
class ShortcutRecording {
public:
    enum class State { idle, recording, pending };

    explicit ShortcutRecording(platform::ui::Binding<std::optional<keyvarn::ShortcutKey>> shortcut);

    State state() const;
    bool isRecordingShortcut() const { return isRecordingShortcut_; }
    bool isPendingConfirmation() const { return isPendingConfirmation_; }
    const std::optional<keyvarn::ShortcutKey>& pendingCapturedShortcut() const { return pendingCapturedShortcut_; }
    // What the field shows: the captured chord while it waits, else the stored one.
    std::optional<keyvarn::ShortcutKey> shownShortcut() const;

    // The field's events.
    void focus();
    void reset();
    void cancelPending();
    void confirmPending();
    // The recorder's events; it sets its recording binding itself before it cancels.
    void setRecording(bool recording) { isRecordingShortcut_ = recording; }
    void capture(const keyvarn::ShortcutKey& shortcut);
    void cancelCapture();

private:
    platform::ui::Binding<std::optional<keyvarn::ShortcutKey>> shortcut_;
    bool isRecordingShortcut_ = false;
    bool isPendingConfirmation_ = false;
    std::optional<keyvarn::ShortcutKey> pendingCapturedShortcut_;
};

}  // namespace sonatrasettings
