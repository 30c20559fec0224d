#include <padquillsettings/SystemActionType.h>

namespace padquillsettings {

std::string title(SystemActionType type) { return std::string(base::rawValue(type)); }

std::string id(SystemActionType type) { return title(type); }

std::string systemImageName(SystemActionType type) {
    switch (type) {
    case SystemActionType::volumeUp: return "speaker.wave.3.fill";
    case SystemActionType::volumeDown: return "speaker.wave.2.fill";
    case SystemActionType::mute: return "speaker.slash.fill";
    case SystemActionType::brightnessUp: return "sun.max.fill";
    case SystemActionType::brightnessDown: return "sun.min.fill";
    case SystemActionType::playPause: return "playpause.fill";
    case SystemActionType::nextTrack: return "forward.fill";
    case SystemActionType::prevTrack: return "backward.fill";
    case SystemActionType::lockScreen: return "lock.fill";
    case SystemActionType::sleep: return "moon.fill";
    case SystemActionType::launchpad: return "square.grid.3x3.fill";
    case SystemActionType::missionControl: return "rectangle.3.group.fill";
    case SystemActionType::showDesktop: return "desktopcomputer";
    case SystemActionType::triggerSiri: return "waveform.circle.fill";
    }
    return {};
}

std::vector<SystemActionType> allSystemActionTypes() { return base::allCases<SystemActionType>(); }

std::optional<SystemActionType> systemActionType(std::string_view rawValue) {
    return base::fromRawValue<SystemActionType>(rawValue);
}

}  // namespace padquillsettings
