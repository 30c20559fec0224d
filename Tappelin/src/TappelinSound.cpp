#include <tappelin/TappelinSound.h>

namespace tappelin::TappelinSounds {

std::optional<TappelinSound> fromRawValue(long long rawValue) {
    for (TappelinSound sound : allCases)
        if (TappelinSounds::rawValue(sound) == rawValue) return sound;
    return std::nullopt;
}

std::string fileName(TappelinSound sound) { return "keyboard_" + std::to_string(rawValue(sound)); }

}  // namespace tappelin::TappelinSounds
