#pragma once

#include <keyvarn/controls/KeyCaptureEngine.h>

#include <platform/ui/Binding.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace keyvarn {

// The recorder as its owner places it: a recording switch bound to the owner's state, the owner's
// callbacks and the key of the mirrored user default, over a KeyCaptureEngine. The owner calls
// refresh() each time its state changes; taking it down stops a running recording. Main thread.
class HotkeyRecorderView {
public:
    platform::ui::Binding<bool> isRecording;
    std::function<void(const ShortcutKey&)> onCapture;
    std::function<void()> onCancelCapture;
    std::function<void(const std::optional<std::string>&)> onRecorderMessageChange;
    std::function<void(std::uint64_t flags)> onFlagsChanged;
    std::string captureInProgressUserDefaultsKey;

    HotkeyRecorderView(platform::ui::Binding<bool> isRecording, std::function<void(const ShortcutKey&)> onCapture,
                       std::function<void()> onCancelCapture, std::function<void(const std::optional<std::string>&)> onRecorderMessageChange,
                       std::function<void(std::uint64_t)> onFlagsChanged, std::string captureInProgressUserDefaultsKey,
                       KeyCaptureEngine::Sources sources);
    ~HotkeyRecorderView();
    HotkeyRecorderView(const HotkeyRecorderView&) = delete;
    HotkeyRecorderView& operator=(const HotkeyRecorderView&) = delete;

    void refresh();

    KeyCaptureEngine& engine() { return *engine_; }
    // Gives the keyboard focus to the recorder's widget, if it has one; run on the next turn of
    // the main loop after each refresh while recording.
    std::function<void()> makeFirstResponder;

private:
    platform::UserDefaults* defaults_;
    std::unique_ptr<KeyCaptureEngine> engine_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace keyvarn
