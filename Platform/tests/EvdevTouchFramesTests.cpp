/*
 * Feeds hand-made evdev events to EvdevTouchFrames and compares the frames it gives out. Slot,
 * tracking id and position events only gather state; a frame comes out at SYN_REPORT, with
 * contacts marked 3 for landed, 4 for still down and 5 for lifted.
 */
#include "linux/input/EvdevTouchFrames.h"

#include <gtest/gtest.h>

namespace {

using platform::MultitouchContact;
using Frames = std::vector<std::vector<MultitouchContact>>;

input_event abs(std::uint16_t code, int value) { return {{}, EV_ABS, code, value}; }
input_event report() { return {{}, EV_SYN, SYN_REPORT, 0}; }

// Axes of 0 to 1000 on x and 100 to 600 on y.
Frames framesOf(const std::vector<input_event>& events) {
    // With these ranges x is value / 1000 and y is 1 - (value - 100) / 500, so 350 on y gives 0.5
    // and 600 gives 0.
    platform::linux_backend::EvdevTouchFrames frames({0, 0, 1000}, {0, 100, 600});
    Frames out;
    for (const input_event& event : events)
        if (auto frame = frames.feed(event)) out.push_back(*frame);
    return out;
}

TEST(EvdevTouchFramesTest, SlotsBecomeFrames) {
    struct Case {
        const char* name;
        std::vector<input_event> events;
        Frames frames;
    };
    // A finger that never sent a position is expected at x 0, y 1. Tracking id -1 lifts the finger
    // in the current slot, and a lifted finger shows for one frame only. After SYN_DROPPED the
    // position is still followed although no finger is reported: x 600 makes an empty frame, yet
    // the finger that lands next starts at 0.6.
    const Case cases[] = {
        {"a finger lands, moves and lifts",
         {abs(ABS_MT_SLOT, 0), abs(ABS_MT_TRACKING_ID, 7), abs(ABS_MT_POSITION_X, 250), abs(ABS_MT_POSITION_Y, 100), report(),
          abs(ABS_MT_POSITION_X, 500), report(), abs(ABS_MT_TRACKING_ID, -1), report()},
         {{{3, 7, 0.25f, 1.0f}}, {{4, 7, 0.5f, 1.0f}}, {{5, 7}}}},
        {"y grows upward and both axes are normalised",
         {abs(ABS_MT_TRACKING_ID, 1), abs(ABS_MT_POSITION_X, 1000), abs(ABS_MT_POSITION_Y, 600), report()},
         {{{3, 1, 1.0f, 0.0f}}}},
        {"two slots: a new one beside a continuing one, then one lifted",
         {abs(ABS_MT_TRACKING_ID, 1), abs(ABS_MT_POSITION_X, 0), abs(ABS_MT_POSITION_Y, 350), report(),
          abs(ABS_MT_SLOT, 1), abs(ABS_MT_TRACKING_ID, 2), abs(ABS_MT_POSITION_X, 750), abs(ABS_MT_POSITION_Y, 350), report(),
          abs(ABS_MT_SLOT, 0), abs(ABS_MT_TRACKING_ID, -1), report()},
         {{{3, 1, 0.0f, 0.5f}}, {{4, 1, 0.0f, 0.5f}, {3, 2, 0.75f, 0.5f}}, {{5, 1}, {4, 2, 0.75f, 0.5f}}}},
        {"a slot taking a new tracking id ends the old one",
         {abs(ABS_MT_TRACKING_ID, 1), report(), abs(ABS_MT_TRACKING_ID, 2), report()},
         {{{3, 1, 0.0f, 1.0f}}, {{5, 1}, {3, 2, 0.0f, 1.0f}}}},
        {"a report with no finger is an empty frame", {report()}, {{}}},
        {"lost events end every finger; one still down is seen again only once it lands",
         {abs(ABS_MT_TRACKING_ID, 1), report(), {{}, EV_SYN, SYN_DROPPED, 0}, abs(ABS_MT_POSITION_X, 500), report(),
          abs(ABS_MT_POSITION_X, 600), report(), abs(ABS_MT_TRACKING_ID, 3), report()},
         {{{3, 1, 0.0f, 1.0f}}, {{5, 1}}, {}, {{3, 3, 0.6f, 1.0f}}}},
        {"other events change nothing", {{{}, EV_KEY, BTN_TOUCH, 1}, abs(ABS_PRESSURE, 30), report()}, {{}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(framesOf(c.events), c.frames);
    }
}

}  // namespace
