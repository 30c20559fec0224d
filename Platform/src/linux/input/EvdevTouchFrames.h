#pragma once

#include <platform/MultitouchSource.h>

#include <linux/input.h>

#include <map>
#include <vector>

namespace platform::linux_backend {

// Turns a multitouch device's input events (protocol B, slots) into contact frames, one per
// SYN_REPORT: a slot with a new tracking id has state 3, a continuing one state 4, a lifted one
// a single record of state 5. Positions are normalised over the axis ranges, y growing upward;
// evdev reports no velocities. After the kernel dropped events (SYN_DROPPED) every finger ends.
class EvdevTouchFrames {
public:
    EvdevTouchFrames(input_absinfo x, input_absinfo y, int initialSlot = 0) : x_(x), y_(y), slot_(initialSlot) {}

    // The frame completed by this event, if it is a SYN_REPORT.
    std::optional<std::vector<MultitouchContact>> feed(const input_event& event);

private:
    struct Slot {
        int trackingId = -1;
        int x = 0;
        int y = 0;
        bool isNew = false;
    };

    static float normalised(int value, const input_absinfo& axis);
    std::vector<MultitouchContact> frame();
    std::vector<MultitouchContact> droppedFrame();

    input_absinfo x_;
    input_absinfo y_;
    int slot_;
    std::map<int, Slot> slots_;
    std::vector<int> lifted_;  // tracking ids lifted since the last report
    bool dropping_ = false;    // events are ignored up to the next report
};

}  // namespace platform::linux_backend
