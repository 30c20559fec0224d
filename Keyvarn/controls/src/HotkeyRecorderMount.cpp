/*
 * Creates a hotkey recorder and its key-receiving child widget when a recording binding goes on,
 * and takes both down when it goes off. The owner calls update after a change; mounting,
 * refreshing and unmounting then follow in that order.
 */
#include <keyvarn/controls/HotkeyRecorderMount.h>

#include <keyvarn/KeyvarnStyle.h>
#include <keyvarn/controls/HotkeyRecorderView.h>
#include <keyvarn/controls/KeyCaptureView.h>

#include <QTimer>

namespace keyvarn {

HotkeyRecorderMount::HotkeyRecorderMount(QWidget& host, KeyCaptureEngine::Sources sources) : host_(host), sources_(std::move(sources)) {}

HotkeyRecorderMount::~HotkeyRecorderMount() {
    recorder_.reset();
    retired_.reset();
    // The pointer is guarded, so nothing is deleted twice if the host has already destroyed its
    // child.
    delete captureView_.data();
}

KeyCaptureView* HotkeyRecorderMount::captureView() const { return captureView_; }

void HotkeyRecorderMount::update(const Recording& recording) {
    if (recording.isRecording.get() && !recorder_) mount(recording);
    // Must come before the unmount: with the binding off, this call is what stops the engine.
    if (recorder_) recorder_->refresh();
    if (!recording.isRecording.get() && recorder_) unmount();
}

void HotkeyRecorderMount::mount(const Recording& recording) {
    recorder_ = std::make_unique<HotkeyRecorderView>(recording.isRecording, recording.capture, recording.cancel,
                                                     [](const std::optional<std::string>&) {}, nullptr,
                                                     KeyvarnStyle::defaultStyle().captureInProgressUserDefaultsKey, sources_);
    captureView_ = new KeyCaptureView(recorder_->engine(), &host_);
    captureView_->setFixedSize(0, 0);
    captureView_->show();
    recorder_->makeFirstResponder = [view = captureView_] {
        if (view) view->setFocus(Qt::OtherFocusReason);
    };
    // Asks for focus from the event loop, after the current call has returned. Passing the view as
    // context drops the request if the view is destroyed first.
    QTimer::singleShot(0, captureView_, [view = captureView_] {
        if (view) view->setFocus(Qt::OtherFocusReason);
    });
}

// The recorder may be the caller, inside its own capture or cancel: it has stopped by now, and
// goes once the event has returned.
void HotkeyRecorderMount::unmount() {
    retired_ = std::move(recorder_);
    QTimer::singleShot(0, &host_, [this] { retired_.reset(); });
    if (captureView_) {
        captureView_->hide();
        captureView_->deleteLater();
    }
    captureView_ = nullptr;
}

}  // namespace keyvarn
