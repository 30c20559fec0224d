/*
 * While it lives, this player is the shared one, and it keeps the sounds it makes in
 * `playedSounds_` instead of sending them to an audio device. Playing is only a flag, which a
 * timer of the shared scheduler clears after the sound's duration.
 */
#include <platform/ui/testing/RecordingSoundEffectPlayer.h>

namespace platform::ui::testing {

RecordingSoundEffectPlayer::RecordingSoundEffectPlayer() { SoundEffectPlayer::setShared(this); }

RecordingSoundEffectPlayer::~RecordingSoundEffectPlayer() { SoundEffectPlayer::setShared(nullptr); }

bool RecordingSoundEffectPlayer::RecordedSound::play() {
    if (refuses || playing_) return false;
    playing_ = true;
    stopped = false;
    // The timer holds the sound weakly, so a pending end does not keep it alive. weak_from_this
    // needs the sound to be owned by a shared_ptr.
    end_ = platform::Scheduler::shared().after(platform::Duration(duration()), [weak = weak_from_this()] {
        if (const auto sound = weak.lock()) sound->playing_ = false;
    });
    return true;
}

void RecordingSoundEffectPlayer::RecordedSound::stop() {
    stopped = true;
    playing_ = false;
    end_.cancel();
}

std::shared_ptr<PlayingSound> RecordingSoundEffectPlayer::playWAVData(std::vector<std::uint8_t> wav) {
    if (!makesSounds) return nullptr;
    auto sound = std::make_shared<RecordedSound>();
    sound->wav = std::move(wav);
    playedSounds_.push_back(sound);
    sound->play();
    return sound;
}

std::shared_ptr<Sound> RecordingSoundEffectPlayer::makeSound(std::vector<std::uint8_t> wav) {
    if (!wavDuration(wav)) return nullptr;
    auto sound = std::make_shared<RecordedSound>();
    sound->wav = std::move(wav);
    // A muted player still hands out a sound here, one whose play() returns false; playWAVData
    // returns null instead.
    sound->refuses = !makesSounds;
    playedSounds_.push_back(sound);
    return sound;
}

}  // namespace platform::ui::testing
