#pragma once

#include <Qt>

class QFrame;

namespace platform::ui {

// A plain one-pixel line across a window or popover, in the palette's mid tone.
QFrame* dividerLine(Qt::Orientation orientation = Qt::Horizontal);

}  // namespace platform::ui
