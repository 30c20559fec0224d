#pragma once

#include <tappelin/TappelinSound.h>

namespace tappelin {

// Key clicks through platform::ui::SoundEffectPlayer::shared(), found among the library's
// resources. Each play is a new player kept until its click ends, so quick presses overlap; a
// missing file or no audio device is silence. The settings are read afresh on every call.
// Main thread.
namespace TappelinSoundEffects {

// StorageKeys.keyboardSoundEffectsEnabled.
bool isEnabled();
// The stored choice, sound1 when it is not 1 to 4.
TappelinSound selectedSound();
// Plays `sound` when key sounds are on.
void play(TappelinSound sound);
// Plays `sound` whatever the switch says.
void preview(TappelinSound sound);
void playSelected();

}  // namespace TappelinSoundEffects

}  // namespace tappelin
