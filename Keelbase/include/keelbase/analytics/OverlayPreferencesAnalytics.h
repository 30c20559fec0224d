#pragma once

#include <string>

namespace keelbase {

// A snapshot of the overlay preferences, as it is reported to usage analytics.
struct OverlayPreferencesAnalytics {
    std::string style;
    bool onAllScreens = false;
    bool soundEffectsEnabled = false;
    bool showPromptName = false;
    bool showMicrophoneName = false;
    std::string glassMode;
    bool liquidGradientEnabled = false;
    double transcriptionFontSize = 0;
    double panelFontSize = 0;

    friend bool operator==(const OverlayPreferencesAnalytics&, const OverlayPreferencesAnalytics&) = default;
};

}  // namespace keelbase
