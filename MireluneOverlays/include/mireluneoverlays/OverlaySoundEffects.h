#pragma once

#include <mireluneoverlays/OverlaySoundEffect.h>

#include <platform/UserDefaults.h>

#include <filesystem>
#include <functional>
#include <optional>

namespace mireluneoverlays {

// The overlay's feedback sounds, played through platform::ui::SoundEffectPlayer::shared() while
// the user has them switched on. Main thread.
namespace OverlaySoundEffects {

using Locator = std::function<std::optional<std::filesystem::path>(OverlaySoundEffect)>;

// The effect's file among the library's resources; none when it is missing.
std::optional<std::filesystem::path> resource(OverlaySoundEffect effect);

bool isEnabled(const platform::UserDefaults& defaults = platform::UserDefaults::standard());
// Fire and forget: nothing is looked up while sounds are off, and a missing file stays silent.
void play(OverlaySoundEffect effect, const platform::UserDefaults& defaults = platform::UserDefaults::standard(),
          const Locator& locate = resource);

}  // namespace OverlaySoundEffects

}  // namespace mireluneoverlays
