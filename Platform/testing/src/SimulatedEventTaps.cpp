/*
 * Imitates system event taps: the caller posts events, the taps' callbacks answer with verdicts,
 * and requests and setting changes are logged. The factory creates taps that enter themselves in a
 * shared State and leave it on destruction. post() and disableAll() walk that list on the calling
 * thread, and nothing here locks, so everything belongs on one thread.
 */
#include <platform/testing/SimulatedEventTaps.h>

#include <algorithm>

namespace platform::testing {

namespace {

class SimulatedTap;

}  // namespace

struct SimulatedEventTaps::State {
    std::vector<EventTap::Request> requests;
    // One log for all taps in call order; an entry does not tell which tap it came from.
    std::vector<bool> enables;
    std::vector<bool> interceptions;
    std::vector<std::vector<EventTap::DroppablePress>> droppablePresses;
    std::vector<SimulatedTap*> taps;
};

namespace {

class SimulatedTap final : public EventTap {
public:
    SimulatedTap(std::shared_ptr<SimulatedEventTaps::State> state, Request request, Callback callback)
        : state_(std::move(state)), request_(request), callback_(std::move(callback)) {
        state_->taps.push_back(this);
    }
    ~SimulatedTap() override { std::erase(state_->taps, this); }

    void enable(bool enabled) override {
        state_->enables.push_back(enabled);
        enabled_ = enabled;
    }
    bool isEnabled() const override { return enabled_; }
    void setIntercepting(bool intercepting) override { state_->interceptions.push_back(intercepting); }
    void setDroppablePresses(std::vector<DroppablePress> presses) override { state_->droppablePresses.push_back(std::move(presses)); }

    bool accepts(std::uint32_t type) const {
        // Types from 64 up are rejected before maskBit() is called.
        return enabled_ && type < 64 && (request_.eventMask & maskBit(type)) != 0;
    }
    // The callback may destroy the tap, and with it the callback itself.
    Verdict deliver(const TapEvent& event) {
        auto callback = callback_;
        return callback(event);
    }
    void disable(std::uint32_t notice) {
        // Switched off before the callback runs, so a callback that reacts by calling enable(true)
        // leaves the tap enabled. The event mask is not consulted for the notice.
        enabled_ = false;
        auto callback = callback_;
        callback(TapEvent{.type = notice});
    }

private:
    std::shared_ptr<SimulatedEventTaps::State> state_;
    Request request_;
    Callback callback_;
    // A new tap receives no events until enable(true) is called.
    bool enabled_ = false;
};

}  // namespace

SimulatedEventTaps::SimulatedEventTaps() : state_(std::make_shared<State>()) {}

EventTapFactory SimulatedEventTaps::factory() {
    return [this, state = state_](const EventTap::Request& request, EventTap::Callback callback) -> std::unique_ptr<EventTap> {
        // Logged before the refusal check, so requests() includes those that got null. The factory
        // reads refusedLocations at each call, so this object must outlive it.
        state->requests.push_back(request);
        if (refusedLocations.contains(request.location)) return nullptr;
        return std::make_unique<SimulatedTap>(state, request, std::move(callback));
    };
}

std::vector<EventTap::Verdict> SimulatedEventTaps::post(const TapEvent& event) {
    std::vector<EventTap::Verdict> verdicts;
    // Callbacks may create or destroy taps, so the loop uses a copy. A destroyed tap is skipped by
    // the lookup, and one created meanwhile does not get this event.
    for (auto* tap : std::vector<SimulatedTap*>(state_->taps)) {
        if (std::find(state_->taps.begin(), state_->taps.end(), tap) == state_->taps.end()) continue;
        // Taps that do not accept the event add nothing, so with three taps, one of them disabled,
        // at most two verdicts return, in order of creation.
        if (tap->accepts(event.type)) verdicts.push_back(tap->deliver(event));
    }
    return verdicts;
}

void SimulatedEventTaps::disableAll(std::uint32_t notice) {
    for (auto* tap : std::vector<SimulatedTap*>(state_->taps)) {
        if (std::find(state_->taps.begin(), state_->taps.end(), tap) != state_->taps.end()) tap->disable(notice);
    }
}

// These return references to the live logs, which grow with later calls; copy one to compare
// before and after.
const std::vector<EventTap::Request>& SimulatedEventTaps::requests() const { return state_->requests; }
const std::vector<bool>& SimulatedEventTaps::enables() const { return state_->enables; }
const std::vector<bool>& SimulatedEventTaps::interceptions() const { return state_->interceptions; }
const std::vector<std::vector<EventTap::DroppablePress>>& SimulatedEventTaps::droppablePresses() const {
    return state_->droppablePresses;
}
std::size_t SimulatedEventTaps::liveTapCount() const { return state_->taps.size(); }
std::size_t SimulatedEventTaps::enabledTapCount() const {
    return static_cast<std::size_t>(std::count_if(state_->taps.begin(), state_->taps.end(), [](auto* tap) { return tap->isEnabled(); }));
}

}  // namespace platform::testing
