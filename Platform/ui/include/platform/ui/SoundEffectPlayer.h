#pragma once

#include <filesystem>
#include <memory>

class QObject;

namespace platform::ui {

// Plays short sound files, fire and forget: nothing waits for the end, and quick calls overlap.
// A missing file, or no audio server, stays silent. Main thread.
class SoundEffectPlayer {
public:
    virtual ~SoundEffectPlayer() = default;

    virtual void play(const std::filesystem::path& file) = 0;

    // The Qt Multimedia player unless a test installed another.
    static SoundEffectPlayer& shared();
    // Installs `player` as shared (null restores the Qt one); the caller keeps it alive.
    static void setShared(SoundEffectPlayer* player);
};

// Plays WAV files through QSoundEffect on the default audio output, at the volume the effect
// starts with. Each call makes a new effect, freed when it stops or fails. Needs the
// application object.
class QtSoundEffectPlayer final : public SoundEffectPlayer {
public:
    QtSoundEffectPlayer();
    ~QtSoundEffectPlayer() override;
    QtSoundEffectPlayer(const QtSoundEffectPlayer&) = delete;
    QtSoundEffectPlayer& operator=(const QtSoundEffectPlayer&) = delete;

    void play(const std::filesystem::path& file) override;

    // Effects loading or playing now.
    int livePlayerCount() const;

private:
    std::unique_ptr<QObject> effects_;  // parent of the live effects
};

}  // namespace platform::ui
