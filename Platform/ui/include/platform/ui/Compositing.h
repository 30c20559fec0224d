#pragma once

namespace platform::ui {

class Notifier;

// Whether a compositing manager blends the windows of the application's X screen: one owns the
// selection _NET_WM_CM_S<screen>. Without one, what a window leaves transparent shows black.
// Followed as managers come and go; changes() signals each change. Away from X (offscreen, no
// display) windows count as composited. Main thread.
namespace Compositing {

bool isActive();
Notifier& changes();

}  // namespace Compositing

}  // namespace platform::ui
