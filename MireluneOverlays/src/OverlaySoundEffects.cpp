/*
 * Plays a short sound for an overlay event when the stored setting allows it. The caller's locator
 * turns the effect into a file, and an effect without a file stays silent; resource looks one up
 * by the effect's raw value plus ".wav".
 */
#include <mireluneoverlays/OverlaySoundEffects.h>

#include <mirelunestorage/StorageKeys.h>

#include <base/Resources.h>

#include <platform/ui/SoundEffectPlayer.h>

#include <string>

namespace mireluneoverlays::OverlaySoundEffects {

bool isEnabled(const platform::UserDefaults& defaults) { return mirelunestorage::StorageKeys.overlaySoundEffectsEnabled.read(defaults); }

void play(OverlaySoundEffect effect, const platform::UserDefaults& defaults, const Locator& locate) {
    if (!isEnabled(defaults)) return;
    if (const auto file = locate(effect)) platform::ui::SoundEffectPlayer::shared().play(*file);
}

std::optional<std::filesystem::path> resource(OverlaySoundEffect effect) {
    return base::Resources::path("MireluneOverlays", std::string(base::rawValue(effect)) + ".wav");
}

}  // namespace mireluneoverlays::OverlaySoundEffects
