#pragma once

#include <platform/AudioHardware.h>

#include <map>
#include <mutex>
#include <set>
#include <tuple>
#include <vector>

namespace platform::testing {

// Audio hardware whose device-change notification the test fires, and whose properties are a
// table the test fills. Safe from any thread.
class SimulatedAudioHardware final : public AudioHardware {
public:
    struct Write {
        std::uint32_t object;
        AudioPropertyAddress address;
        std::uint32_t value;
        friend bool operator==(const Write&, const Write&) = default;
    };

    bool observeInputDevices(std::function<void()> handler) override;
    bool hasProperty(std::uint32_t object, const AudioPropertyAddress& address) override;
    std::optional<std::uint32_t> property(std::uint32_t object, const AudioPropertyAddress& address) override;
    bool setProperty(std::uint32_t object, const AudioPropertyAddress& address, std::uint32_t value) override;

    // Later observations fail, as with an unreachable server.
    void setReachable(bool reachable);
    // Calls the handler on the calling thread; false when nothing observes.
    bool fire();

    // A property the object has, with its value; `readable` and `writable` false make reads or
    // writes of it fail while it still exists.
    void define(std::uint32_t object, const AudioPropertyAddress& address, std::uint32_t value, bool readable = true,
                bool writable = true);
    // Takes away every property of the object, as when a device goes.
    void removeObject(std::uint32_t object);
    std::optional<std::uint32_t> value(std::uint32_t object, const AudioPropertyAddress& address) const;
    // Every successful write, in order.
    std::vector<Write> writes() const;

private:
    using Key = std::tuple<std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t>;
    struct Property {
        std::uint32_t value;
        bool readable;
        bool writable;
    };
    static Key key(std::uint32_t object, const AudioPropertyAddress& address);

    mutable std::mutex mutex_;
    std::function<void()> handler_;
    bool reachable_ = true;
    std::map<Key, Property> properties_;
    std::vector<Write> writes_;
};

}  // namespace platform::testing
