/*
 * Passes key values from the caller to the monitors that are open. Monitors made by the factory
 * share one State with the sender: open() enters a monitor in its list, close() takes it out, and
 * send() walks the list on the calling thread. Nothing here locks, so opening, closing and sending
 * belong on one thread.
 */
#include <platform/testing/ScriptedHardwareKeys.h>

#include <algorithm>

namespace platform::testing {

namespace {

class ScriptedMonitor;

}  // namespace

struct ScriptedHardwareKeys::State {
    std::vector<ScriptedMonitor*> open;
    std::vector<HidUsage> lastMatching;
};

namespace {

class ScriptedMonitor final : public HardwareKeyMonitor {
public:
    ScriptedMonitor(std::shared_ptr<ScriptedHardwareKeys::State> state, bool succeeds) : state_(std::move(state)), succeeds_(succeeds) {}
    ~ScriptedMonitor() override { close(); }

    bool open(std::vector<HidUsage> matching, ValueHandler onValue) override {
        // Stored before the success check, so lastMatching() also shows a request whose opening
        // failed.
        state_->lastMatching = std::move(matching);
        if (!succeeds_) return false;
        handler_ = std::move(onValue);
        if (std::find(state_->open.begin(), state_->open.end(), this) == state_->open.end()) state_->open.push_back(this);
        return true;
    }
    void close() override {
        std::erase(state_->open, this);
        handler_ = nullptr;
    }
    void deliver(const HardwareKeyValue& value) {
        // The handler may close this monitor, and with it the handler itself.
        if (auto handler = handler_) handler(value);
    }

private:
    std::shared_ptr<ScriptedHardwareKeys::State> state_;
    bool succeeds_;
    ValueHandler handler_;
};

}  // namespace

ScriptedHardwareKeys::ScriptedHardwareKeys() : state_(std::make_shared<State>()) {}

HardwareKeyMonitorFactory ScriptedHardwareKeys::factory() {
    // openSucceeds is read when a monitor is made, so later changes reach only new monitors; this
    // object must outlive the factory.
    return [this, state = state_]() -> std::unique_ptr<HardwareKeyMonitor> { return std::make_unique<ScriptedMonitor>(state, openSucceeds); };
}

void ScriptedHardwareKeys::send(HardwareKeyValue value) {
    // Handlers may open or close monitors, so the loop runs over a copy, and the lookup skips a
    // monitor that has closed meanwhile without following its pointer.
    for (auto* monitor : std::vector<ScriptedMonitor*>(state_->open)) {
        if (std::find(state_->open.begin(), state_->open.end(), monitor) != state_->open.end()) monitor->deliver(value);
    }
}

std::size_t ScriptedHardwareKeys::openMonitorCount() const { return state_->open.size(); }
std::vector<HidUsage> ScriptedHardwareKeys::lastMatching() const { return state_->lastMatching; }

}  // namespace platform::testing
