#pragma once

#include <keyvarn/controls/KeyCaptureEngine.h>

#include <QWidget>

namespace keyvarn {

// The recorder's own widget: zero-size, draws nothing, takes the keyboard focus while recording
// and hands the key events it receives to the engine. While recording it claims every shortcut
// override, so no menu shortcut fires and the key press that follows is handled once.
class KeyCaptureView final : public QWidget {
public:
    using PendingModifierCapture = KeyCaptureEngine::PendingModifierCapture;

    KeyCaptureView(KeyCaptureEngine& engine, QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    KeyCaptureEngine& engine_;
};

}  // namespace keyvarn
