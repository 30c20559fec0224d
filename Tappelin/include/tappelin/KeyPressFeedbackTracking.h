#pragma once

#include <tappelin/ActiveKeyBurst.h>

#include <base/UUID.h>

#include <cstdint>
#include <map>
#include <set>
#include <vector>

namespace tappelin {

// The press feedback a keyboard model records per key code. A plain interface: the dashboard
// implements many, and a class has one QObject base.
class KeyPressFeedbackTracking {
public:
    virtual ~KeyPressFeedbackTracking() = default;

    // Keys lit because they are pressed now.
    virtual std::set<std::uint16_t> keyBackgroundLitKeyCodes() const = 0;
    // Keys whose lit background fades out after the release.
    virtual std::set<std::uint16_t> keyBackgroundFadingKeyCodes() const = 0;
    // Strength of each key's sustained halo; a key without an entry has none.
    virtual std::map<std::uint16_t, double> keyHaloIntensity() const = 0;
    // The bursts alive now, in the model's order.
    virtual std::vector<ActiveKeyBurst> activeKeyBursts() const = 0;

    // The ids of the key's bursts, in the model's order.
    virtual std::vector<base::UUID> activeBurstIDs(std::uint16_t keyCode) const;
    // The key's halo intensity, 0 without an entry.
    virtual double haloIntensity(std::uint16_t keyCode) const;
};

}  // namespace tappelin
