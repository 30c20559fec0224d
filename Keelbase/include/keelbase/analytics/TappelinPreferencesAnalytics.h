#pragma once

#include <string>

namespace keelbase {

// A snapshot of the on-screen keyboard preferences, as it is reported to usage analytics.
struct TappelinPreferencesAnalytics {
    std::string theme;
    bool showTouchGlow = false;
    bool animationsEnabled = false;
    bool keyPressBurstEffect = false;
    bool soundEffectsEnabled = false;
    bool simulateTyping = false;
    double trackpadSpeed = 0;
    double keyboardWidth = 0;
    std::string haloColor;

    friend bool operator==(const TappelinPreferencesAnalytics&, const TappelinPreferencesAnalytics&) = default;
};

}  // namespace keelbase
