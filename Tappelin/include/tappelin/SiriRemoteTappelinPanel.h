#pragma once

#include <platform/Geometry.h>

#include <QMetaObject>

class QWidget;

namespace platform::ui {
class WindowPort;
}

namespace tappelin {

// The status-level window that floats the keyboard: above ordinary and floating windows, never
// taking the keyboard focus (clicks on it leave the focus with the application the user types
// into), moved only by the keyboard's background drag. Every move of the window, whoever made
// it, is stored in StorageKeys.keyboardX/Y as the frame's overlay-coordinate origin and then
// posted as "SiriRemoteKeyboardWindowDidMove". Closing it orders it out; its owner keeps it.
// Main thread.
class SiriRemoteTappelinPanel {
public:
    static constexpr platform::Size contentSize{715, 294};

    // Drives `window` (an OverlayWindow at the status level in the program) and hosts
    // `contentView` in it, filling it.
    SiriRemoteTappelinPanel(platform::ui::WindowPort& window, QWidget* contentView);
    ~SiriRemoteTappelinPanel();
    SiriRemoteTappelinPanel(const SiriRemoteTappelinPanel&) = delete;
    SiriRemoteTappelinPanel& operator=(const SiriRemoteTappelinPanel&) = delete;

    static constexpr bool canBecomeKey() { return false; }
    platform::ui::WindowPort& window() { return window_; }

    // The first panel, oldest first, whose window is on screen; null when none is.
    static SiriRemoteTappelinPanel* firstVisible();

private:
    void windowDidMove();

    platform::ui::WindowPort& window_;
    QMetaObject::Connection moves_;
};

}  // namespace tappelin
