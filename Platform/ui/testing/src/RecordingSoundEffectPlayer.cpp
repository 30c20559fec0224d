#include <platform/ui/testing/RecordingSoundEffectPlayer.h>

namespace platform::ui::testing {

RecordingSoundEffectPlayer::RecordingSoundEffectPlayer() { SoundEffectPlayer::setShared(this); }

RecordingSoundEffectPlayer::~RecordingSoundEffectPlayer() { SoundEffectPlayer::setShared(nullptr); }

std::shared_ptr<PlayingSound> RecordingSoundEffectPlayer::playWAVData(std::vector<std::uint8_t> wav) {
    if (!makesSounds) return nullptr;
    auto sound = std::make_shared<RecordedSound>();
    sound->wav = std::move(wav);
    playedSounds_.push_back(sound);
    return sound;
}

}  // namespace platform::ui::testing
