#pragma once

class QRect;
class QWidget;

namespace platform::ui {

// The outer frame of a top-level window, the window manager's decorations included.
namespace WindowFrame {

// Gives `window` the frame `frame` (global coordinates). A window not shown yet has no known
// decorations: it is placed at the frame's origin with the frame's size as its client area, and
// fitted into the frame when it is first exposed, by which time the window manager has framed it.
// Without a window manager the frame is the client area. A minimum size that leaves no room for
// the decorations gives way.
void place(QWidget& window, const QRect& frame);

}  // namespace WindowFrame

}  // namespace platform::ui
