#pragma once

#include <sonatrasettings/polish/ShortcutRecording.h>

#include <keyvarn/controls/KeyCaptureEngine.h>
#include <keyvarn/controls/ShortcutCaptureField.h>

#include <QPointer>

#include <functional>
#include <memory>

class QWidget;

namespace keyvarn {
class HotkeyRecorderView;
class KeyCaptureView;
}  // namespace keyvarn

namespace sonatrasettings::polish {

// Runs one event of a recording and then whatever the owner shows of it.
using RecordingEvent = std::function<void(const std::function<void(ShortcutRecording&)>&)>;

// The shortcut control over a recording: the stored or captured chord, sides told apart,
// 220 points wide; its four gestures go through `apply`.
keyvarn::ShortcutCaptureField shortcutCaptureField(const ShortcutRecording& recording, const RecordingEvent& apply);

// The invisible recorder of one recording, mounted in `host` only while the recording is on:
// a HotkeyRecorderView holding the capture-in-progress default, and its zero-size key view
// with the focus. update() follows the recording; the owner calls it after every event.
class ShortcutRecorderMount {
public:
    ShortcutRecorderMount(QWidget& host, keyvarn::KeyCaptureEngine::Sources sources);
    ~ShortcutRecorderMount();

    void update(ShortcutRecording& recording, const RecordingEvent& apply);
    bool isMounted() const { return recorder_ != nullptr; }
    keyvarn::KeyCaptureView* captureView() const;

private:
    void unmount();

    QWidget& host_;
    keyvarn::KeyCaptureEngine::Sources sources_;
    std::unique_ptr<keyvarn::HotkeyRecorderView> recorder_;
    std::unique_ptr<keyvarn::HotkeyRecorderView> retired_;
    QPointer<keyvarn::KeyCaptureView> captureView_;
};

}  // namespace sonatrasettings::polish
