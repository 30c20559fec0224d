#pragma once

#include <keyvarn/KeyvarnStyle.h>
#include <keyvarn/ShortcutKey.h>
#include <keyvarn/controls/HotkeyRecorderView.h>
#include <keyvarn/controls/ShortcutCaptureField.h>

#include <platform/ui/Binding.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace keyvarn {

// The ready-made shortcut control: the capture field with a recorder behind it, bound to one
// optional shortcut of the caller. A captured shortcut reaches the caller only when confirmed.
// The recorder exists only while recording. Main thread.
class ShortcutField {
public:
    static constexpr double controlWidth = 220;

    ShortcutField(platform::ui::Binding<std::optional<ShortcutKey>> shortcut, bool distinguishModifierSides,
                  std::string assignShortcutTitle, KeyCaptureEngine::Sources sources,
                  std::string captureInProgressUserDefaultsKey = KeyvarnStyle::defaultStyle().captureInProgressUserDefaultsKey);

    platform::ui::Binding<std::optional<ShortcutKey>> shortcut;
    bool distinguishModifierSides;
    std::string assignShortcutTitle;

    bool isRecording() const { return isRecording_; }
    const std::optional<ShortcutKey>& pendingCapturedShortcut() const { return pendingCapturedShortcut_; }
    bool isPendingConfirmation() const { return isPendingConfirmation_; }

    // The capture field to show now, its callbacks bound to this control.
    ShortcutCaptureField captureField();
    HotkeyRecorderView* recorder() { return recorder_.get(); }
    // Called after each change of the state.
    std::function<void()> changed;
    // Handed to each new recorder.
    std::function<void()> makeFirstResponder;

    void setCaptureInProgressUserDefaultsKey(std::string key) { captureInProgressUserDefaultsKey_ = std::move(key); }

private:
    void onFocus();
    void onReset();
    void onCancelPending();
    void onConfirmPending();
    void onCapture(const ShortcutKey& shortcut);
    void onCancelCapture();
    void update();

    KeyCaptureEngine::Sources sources_;
    std::string captureInProgressUserDefaultsKey_;
    bool isRecording_ = false;
    std::optional<ShortcutKey> pendingCapturedShortcut_;
    bool isPendingConfirmation_ = false;
    std::unique_ptr<HotkeyRecorderView> recorder_;
};

}  // namespace keyvarn
