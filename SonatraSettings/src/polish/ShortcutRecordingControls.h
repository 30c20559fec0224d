#pragma once

#include <sonatrasettings/polish/ShortcutRecording.h>

#include <keyvarn/controls/HotkeyRecorderMount.h>
#include <keyvarn/controls/ShortcutCaptureField.h>

#include <functional>

namespace sonatrasettings::polish {

// Runs one event of a recording and then whatever the owner shows of it.
using RecordingEvent = std::function<void(const std::function<void(ShortcutRecording&)>&)>;

// The shortcut control over a recording: the stored or captured chord, sides told apart,
// 220 points wide; its four gestures go through `apply`.
keyvarn::ShortcutCaptureField shortcutCaptureField(const ShortcutRecording& recording, const RecordingEvent& apply);

// The recording as its invisible recorder follows it; captures and cancels go through `apply`.
keyvarn::HotkeyRecorderMount::Recording hotkeyRecording(ShortcutRecording& recording, const RecordingEvent& apply);

}  // namespace sonatrasettings::polish
