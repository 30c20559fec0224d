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

// Centres `window`'s frame in `area` (global coordinates), the client area keeping its size where
// the frame fits; a frame larger than the area shrinks to it, its minimum size giving way. Before
// the window is shown its decorations count as none; it is centred again when they are known.
void centre(QWidget& window, const QRect& area);

}  // namespace WindowFrame

}  // namespace platform::ui
