#pragma once

#include <platform/Geometry.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// One display as the system lists it. The id is given when the display appears and kept while it
// stays; a display that goes and comes back is a new one with a new id.
struct Monitor {
    std::uint64_t id = 0;
    std::string name;
    Rect frame;
    Rect visibleFrame;
    friend bool operator==(const Monitor&, const Monitor&) = default;
};

// The display frames, the primary display first, in global coordinates.
class Displays {
public:
    virtual ~Displays() = default;
    // Read afresh on every call; empty when none can be read.
    virtual std::vector<Rect> frames() = 0;
    // What windows may cover of each display, in the order of frames(): the display less the
    // desktop's panels. The whole display where the desktop says nothing.
    virtual std::vector<Rect> visibleFrames() { return frames(); }
    // Every display with its id and name, in the order of frames().
    virtual std::vector<Monitor> monitors() = 0;
    // `observer` runs on the main thread after each change of the displays or of what windows may
    // cover, for as long as this object lives.
    virtual void addChangeObserver(std::function<void()> observer) = 0;
};

// RandR monitors of the X display of $DISPLAY. Changes are RandR's screen, output, CRTC and
// resource notices and the window manager's work area, read on a connection of their own.
std::shared_ptr<Displays> makeX11Displays();

}  // namespace platform
