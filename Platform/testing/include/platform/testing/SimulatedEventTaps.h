#pragma once

#include <platform/EventTap.h>

#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace platform::testing {

// The system's taps, scripted: creation can be refused by location, every request and enable is
// recorded, and posted events reach the enabled taps whose mask holds their type.
class SimulatedEventTaps {
public:
    std::set<EventTap::Location> refusedLocations;

    EventTapFactory factory();
    // The verdicts of the taps that saw the event, in creation order.
    std::vector<EventTap::Verdict> post(const TapEvent& event);
    // Sends a disable notice to every tap, which is then disabled.
    void disableAll(std::uint32_t notice);

    const std::vector<EventTap::Request>& requests() const;
    // Each enable(…) of any tap, in order.
    const std::vector<bool>& enables() const;
    // Each setIntercepting(…) of any tap, in order.
    const std::vector<bool>& interceptions() const;
    // Each setDroppablePresses(…) of any tap, in order.
    const std::vector<std::vector<EventTap::DroppablePress>>& droppablePresses() const;
    std::size_t liveTapCount() const;
    std::size_t enabledTapCount() const;

    SimulatedEventTaps();
    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace platform::testing
