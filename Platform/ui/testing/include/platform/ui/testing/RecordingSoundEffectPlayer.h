#pragma once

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

    // A sound made of WAV bytes, and whether it was stopped.
    struct RecordedSound final : PlayingSound {
        std::vector<std::uint8_t> wav;
        bool stopped = false;
        void stop() override { stopped = true; }
    };
    std::shared_ptr<PlayingSound> playWAVData(std::vector<std::uint8_t> wav) override;
    const std::vector<std::shared_ptr<RecordedSound>>& playedSounds() const { return playedSounds_; }
    // False stands for a machine without an output device: no sound is made.
    bool makesSounds = true;

private:
    std::vector<std::filesystem::path> played_;
    std::vector<std::shared_ptr<RecordedSound>> playedSounds_;
};

}  // namespace platform::ui::testing
