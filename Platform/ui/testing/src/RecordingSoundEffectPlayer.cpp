#include <platform/ui/testing/RecordingSoundEffectPlayer.h>

namespace platform::ui::testing {

RecordingSoundEffectPlayer::RecordingSoundEffectPlayer() { SoundEffectPlayer::setShared(this); }

RecordingSoundEffectPlayer::~RecordingSoundEffectPlayer() { SoundEffectPlayer::setShared(nullptr); }

}  // namespace platform::ui::testing
