#pragma once

#include <platform/Scheduler.h>
#include <platform/ui/SoundEffectPlayer.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace platform::ui::testing {

// Records the files and WAV bytes it is asked to play, in order, and plays nothing. Installs
// itself as the shared player for its lifetime.
class RecordingSoundEffectPlayer final : public SoundEffectPlayer {
public:
    RecordingSoundEffectPlayer();
    ~RecordingSoundEffectPlayer() override;
    RecordingSoundEffectPlayer(const RecordingSoundEffectPlayer&) = delete;
    RecordingSoundEffectPlayer& operator=(const RecordingSoundEffectPlayer&) = delete;

    void play(const std::filesystem::path& file) override { played_.push_back(file); }

    const std::vector<std::filesystem::path>& played() const { return played_; }

    // A sound made of WAV bytes, and whether it was stopped. Once played it ends by itself after
    // its duration on the shared scheduler (the manual clock in tests).
    struct RecordedSound final : Sound, std::enable_shared_from_this<RecordedSound> {
        std::vector<std::uint8_t> wav;
        bool stopped = false;
        bool refuses = false;  // play() answers false
        bool play() override;
        void stop() override;
        bool isPlaying() const override { return playing_; }
        double duration() const override { return wavDuration(wav).value_or(0); }

    private:
        bool playing_ = false;
        platform::TimerHandle end_;
    };
    std::shared_ptr<PlayingSound> playWAVData(std::vector<std::uint8_t> wav) override;
    // Null for bytes that are no WAV; the sound refuses to play while makesSounds is false.
    std::shared_ptr<Sound> makeSound(std::vector<std::uint8_t> wav) override;
    using SoundEffectPlayer::makeSound;
    // Every sound made or played, in order.
    const std::vector<std::shared_ptr<RecordedSound>>& playedSounds() const { return playedSounds_; }
    // False stands for a machine without an output device: no sound is made.
    bool makesSounds = true;

private:
    std::vector<std::filesystem::path> played_;
    std::vector<std::shared_ptr<RecordedSound>> playedSounds_;
};

}  // namespace platform::ui::testing
