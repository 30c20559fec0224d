#pragma once

#include <platform/ui/SoundEffectPlayer.h>

#include <filesystem>
#include <vector>

namespace platform::ui::testing {

// Records the files it is asked to play, in order, and plays nothing. Installs itself as the
// shared player for its lifetime.
class RecordingSoundEffectPlayer final : public SoundEffectPlayer {
public:
    RecordingSoundEffectPlayer();
    ~RecordingSoundEffectPlayer() override;
    RecordingSoundEffectPlayer(const RecordingSoundEffectPlayer&) = delete;
    RecordingSoundEffectPlayer& operator=(const RecordingSoundEffectPlayer&) = delete;

    void play(const std::filesystem::path& file) override { played_.push_back(file); }

    const std::vector<std::filesystem::path>& played() const { return played_; }

private:
    std::vector<std::filesystem::path> played_;
};

}  // namespace platform::ui::testing
