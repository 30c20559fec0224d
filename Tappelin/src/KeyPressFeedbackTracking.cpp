#include <tappelin/KeyPressFeedbackTracking.h>

namespace tappelin {

std::vector<base::UUID> KeyPressFeedbackTracking::activeBurstIDs(std::uint16_t keyCode) const {
    std::vector<base::UUID> ids;
    for (const ActiveKeyBurst& burst : activeKeyBursts())
        if (burst.keyCode == keyCode) ids.push_back(burst.id);
    return ids;
}

double KeyPressFeedbackTracking::haloIntensity(std::uint16_t keyCode) const {
    const auto intensities = keyHaloIntensity();
    auto found = intensities.find(keyCode);
    return found == intensities.end() ? 0 : found->second;
}

}  // namespace tappelin
