/*
 * Translates a ShortcutRecording into what the visible field and the key recorder take. The field
 * gets a snapshot of values, so it has to be built anew after each change, whereas the recorder
 * reads the live recording.
 */
#include "ShortcutRecordingControls.h"

#include <platform/ui/Appearance.h>

namespace sonatrasettings::polish {

keyvarn::ShortcutCaptureField shortcutCaptureField(const ShortcutRecording& recording, const RecordingEvent& apply) {
    keyvarn::ShortcutCaptureField field;
    field.hotkey = recording.shownShortcut();
    field.isRecording = recording.isRecordingShortcut();
    field.isPendingConfirmation = recording.isPendingConfirmation();
    field.distinguishModifierSides = true;
    field.controlWidth = 220;
    field.assignShortcutTitle = platform::ui::localized("Assign Shortcut");
    // Each callback keeps its own copy of apply, as the reference passed in may not outlive this
    // call.
    field.onFocus = [apply] { apply([](auto& shortcut) { shortcut.focus(); }); };
    field.onReset = [apply] { apply([](auto& shortcut) { shortcut.reset(); }); };
    field.onCancelPending = [apply] { apply([](auto& shortcut) { shortcut.cancelPending(); }); };
    field.onConfirmPending = [apply] { apply([](auto& shortcut) { shortcut.confirmPending(); }); };
    return field;
}

// The recording is held by reference and must outlive the result. Switching isRecording writes to
// it directly, without apply and so without the owner's refresh.
keyvarn::HotkeyRecorderMount::Recording hotkeyRecording(ShortcutRecording& recording, const RecordingEvent& apply) {
    return {.isRecording = {[&recording] { return recording.isRecordingShortcut(); }, [&recording](const bool& on) { recording.setRecording(on); }},
            .capture = [apply](const keyvarn::ShortcutKey& shortcut) { apply([&](auto& state) { state.capture(shortcut); }); },
            .cancel = [apply] { apply([](auto& state) { state.cancelCapture(); }); }};
}

}  // namespace sonatrasettings::polish
