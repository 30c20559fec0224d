#pragma once

#include <keyvarn/ShortcutKey.h>
#include <keyvarn/controls/KeyCaptureEngine.h>

#include <platform/ui/Binding.h>

#include <QPointer>

#include <functional>
#include <memory>

class QWidget;

namespace keyvarn {

class HotkeyRecorderView;
class KeyCaptureView;

// The invisible recorder of one shortcut, mounted in `host` only while its owner records: a
// HotkeyRecorderView holding the capture-in-progress default, and its zero-size key view with the
// focus. update() follows the recording; the owner calls it after every change. Main thread.
class HotkeyRecorderMount {
public:
    struct Recording {
        // Whether the owner records; the recorder sets it off when the recording stops itself.
        platform::ui::Binding<bool> isRecording;
        std::function<void(const ShortcutKey&)> capture;
        std::function<void()> cancel;
    };

    HotkeyRecorderMount(QWidget& host, KeyCaptureEngine::Sources sources);
    ~HotkeyRecorderMount();
    HotkeyRecorderMount(const HotkeyRecorderMount&) = delete;
    HotkeyRecorderMount& operator=(const HotkeyRecorderMount&) = delete;

    // Mounts the recorder with the recording's callbacks when the recording has begun, refreshes
    // it, and takes it down once the recording is over.
    void update(const Recording& recording);
    // Null while not mounted.
    KeyCaptureView* captureView() const;

private:
    void mount(const Recording& recording);
    void unmount();

    QWidget& host_;
    KeyCaptureEngine::Sources sources_;
    std::unique_ptr<HotkeyRecorderView> recorder_;
    std::unique_ptr<HotkeyRecorderView> retired_;
    QPointer<KeyCaptureView> captureView_;
};

}  // namespace keyvarn
