#include <tappelin/TappelinSoundEffects.h>

#include <mirelunestorage/StorageKeys.h>

#include <platform/ui/SoundEffectPlayer.h>

#include <base/Resources.h>

namespace tappelin::TappelinSoundEffects {

bool isEnabled() { return mirelunestorage::StorageKeys.keyboardSoundEffectsEnabled.read(); }

TappelinSound selectedSound() {
    return TappelinSounds::fromRawValue(mirelunestorage::StorageKeys.keyboardSoundEffect.read()).value_or(TappelinSound::sound1);
}

void play(TappelinSound sound) {
    if (isEnabled()) preview(sound);
}

void preview(TappelinSound sound) {
    if (auto file = base::Resources::path("Tappelin", TappelinSounds::fileName(sound) + ".wav"))
        platform::ui::SoundEffectPlayer::shared().play(*file);
}

void playSelected() { play(selectedSound()); }

}  // namespace tappelin::TappelinSoundEffects
