#include "ShortcutRecorderMount.h"

#include <keyvarn/KeyvarnStyle.h>
#include <keyvarn/controls/HotkeyRecorderView.h>
#include <keyvarn/controls/KeyCaptureView.h>

#include <platform/ui/Appearance.h>

#include <QTimer>

namespace sonatrasettings::polish {

keyvarn::ShortcutCaptureField shortcutCaptureField(const ShortcutRecording& recording, const RecordingEvent& apply) {
    keyvarn::ShortcutCaptureField field;
    field.hotkey = recording.shownShortcut();
    field.isRecording = recording.isRecordingShortcut();
    field.isPendingConfirmation = recording.isPendingConfirmation();
    field.distinguishModifierSides = true;
    field.controlWidth = 220;
    field.assignShortcutTitle = platform::ui::localized("Assign Shortcut");
    field.onFocus = [apply] { apply([](auto& shortcut) { shortcut.focus(); }); };
    field.onReset = [apply] { apply([](auto& shortcut) { shortcut.reset(); }); };
    field.onCancelPending = [apply] { apply([](auto& shortcut) { shortcut.cancelPending(); }); };
    field.onConfirmPending = [apply] { apply([](auto& shortcut) { shortcut.confirmPending(); }); };
    return field;
}

ShortcutRecorderMount::ShortcutRecorderMount(QWidget& host, keyvarn::KeyCaptureEngine::Sources sources)
    : host_(host), sources_(std::move(sources)) {}

ShortcutRecorderMount::~ShortcutRecorderMount() {
    recorder_.reset();
    retired_.reset();
    delete captureView_.data();
}

keyvarn::KeyCaptureView* ShortcutRecorderMount::captureView() const { return captureView_; }

void ShortcutRecorderMount::update(ShortcutRecording& recording, const RecordingEvent& apply) {
    if (recording.isRecordingShortcut() && !recorder_) {
        recorder_ = std::make_unique<keyvarn::HotkeyRecorderView>(
            platform::ui::Binding<bool>{[&recording] { return recording.isRecordingShortcut(); },
                                        [&recording](const bool& on) { recording.setRecording(on); }},
            [apply](const keyvarn::ShortcutKey& shortcut) { apply([&](auto& state) { state.capture(shortcut); }); },
            [apply] { apply([](auto& state) { state.cancelCapture(); }); }, [](const std::optional<std::string>&) {}, nullptr,
            keyvarn::KeyvarnStyle::defaultStyle().captureInProgressUserDefaultsKey, sources_);
        captureView_ = new keyvarn::KeyCaptureView(recorder_->engine(), &host_);
        captureView_->setFixedSize(0, 0);
        captureView_->show();
        recorder_->makeFirstResponder = [view = captureView_] {
            if (view) view->setFocus(Qt::OtherFocusReason);
        };
        QTimer::singleShot(0, captureView_, [view = captureView_] {
            if (view) view->setFocus(Qt::OtherFocusReason);
        });
    }
    if (recorder_) recorder_->refresh();
    if (!recording.isRecordingShortcut() && recorder_) unmount();
}

// The recorder may be the caller, inside its own capture or cancel: it has stopped by now, and
// goes once the event has returned.
void ShortcutRecorderMount::unmount() {
    retired_ = std::move(recorder_);
    QTimer::singleShot(0, &host_, [this] { retired_.reset(); });
    if (captureView_) {
        captureView_->hide();
        captureView_->deleteLater();
    }
    captureView_ = nullptr;
}

}  // namespace sonatrasettings::polish
