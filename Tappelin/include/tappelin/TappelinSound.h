#pragma once

#include <array>
#include <optional>
#include <string>

namespace tappelin {

// The four key clicks the user chooses from; the raw value is what the settings store.
enum class TappelinSound { sound1 = 1, sound2 = 2, sound3 = 3, sound4 = 4 };

namespace TappelinSounds {

inline constexpr std::array<TappelinSound, 4> allCases{TappelinSound::sound1, TappelinSound::sound2, TappelinSound::sound3,
                                                       TappelinSound::sound4};

inline int rawValue(TappelinSound sound) { return static_cast<int>(sound); }
// The case for 1 to 4, none for any other number.
std::optional<TappelinSound> fromRawValue(long long rawValue);
// "keyboard_" and the raw value.
std::string fileName(TappelinSound sound);

}  // namespace TappelinSounds

}  // namespace tappelin
