#pragma once

#include <base/RawValues.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace padquillsettings {

// What a remote button can do to the computer itself. The raw value is stored in the bindings
// and is also the title shown (never translated) and the identity.
enum class SystemActionType {
    volumeUp,
    volumeDown,
    mute,
    brightnessUp,
    brightnessDown,
    playPause,
    nextTrack,
    prevTrack,
    lockScreen,
    sleep,
    launchpad,
    missionControl,
    showDesktop,
    triggerSiri,
};

std::string title(SystemActionType type);
std::string id(SystemActionType type);
std::string systemImageName(SystemActionType type);
std::vector<SystemActionType> allSystemActionTypes();
// Exactly one of the 14 raw values, or none.
std::optional<SystemActionType> systemActionType(std::string_view rawValue);

}  // namespace padquillsettings

template <>
struct base::RawValues<padquillsettings::SystemActionType> {
    using enum padquillsettings::SystemActionType;
    static constexpr base::RawCase<padquillsettings::SystemActionType> cases[] = {
        {volumeUp, "Volume Up"},
        {volumeDown, "Volume Down"},
        {mute, "Mute"},
        {brightnessUp, "Brightness Up"},
        {brightnessDown, "Brightness Down"},
        {playPause, "Play / Pause Media"},
        {nextTrack, "Next Track"},
        {prevTrack, "Previous Track"},
        {lockScreen, "Lock Screen"},
        {sleep, "Sleep"},
        {launchpad, "Launchpad"},
        {missionControl, "Mission Control"},
        {showDesktop, "Show Desktop"},
        {triggerSiri, "Trigger Siri"},
    };
};
