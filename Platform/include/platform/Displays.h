#pragma once

#include <platform/Geometry.h>

#include <memory>
#include <vector>

namespace platform {

// The display frames, the primary display first, in global coordinates.
class Displays {
public:
    virtual ~Displays() = default;
    // Read afresh on every call; empty when none can be read.
    virtual std::vector<Rect> frames() = 0;
    // What windows may cover of each display, in the order of frames(): the display less the
    // desktop's panels. The whole display where the desktop says nothing.
    virtual std::vector<Rect> visibleFrames() { return frames(); }
};

// RandR monitors of the X display of $DISPLAY.
std::shared_ptr<Displays> makeX11Displays();

}  // namespace platform
