#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

class QObject;

namespace platform::ui {

// A sound made from WAV bytes, playing from its start until its end or stop().
class PlayingSound {
public:
    virtual ~PlayingSound() = default;
    virtual void stop() = 0;
};

// A sound that plays when asked and tells whether it still plays. Main thread.
class Sound : public PlayingSound {
public:
    // False when refused: no output device, samples that are not 16-bit PCM, or already playing.
    virtual bool play() = 0;
    // From a successful play() until the output has taken the last byte, or until stop().
    virtual bool isPlaying() const = 0;
    // Seconds of sound, from the header.
    virtual double duration() const = 0;
};

// Seconds of sound that a WAV file's format and data chunks describe; none for anything else.
std::optional<double> wavDuration(const std::vector<std::uint8_t>& wav);

// Plays short sound files, fire and forget: nothing waits for the end, and quick calls overlap.
// A missing file, or no audio server, stays silent. Main thread.
class SoundEffectPlayer {
public:
    virtual ~SoundEffectPlayer() = default;

    virtual void play(const std::filesystem::path& file) = 0;
    // Plays 16-bit PCM WAV bytes; null when no sound can be made of them (another format, a
    // damaged header, or no output device).
    virtual std::shared_ptr<PlayingSound> playWAVData(std::vector<std::uint8_t> wav) = 0;
    // A sound of WAV bytes that waits for play(); null when they hold no format and data chunk.
    virtual std::shared_ptr<Sound> makeSound(std::vector<std::uint8_t> wav) = 0;
    // The file read whole into a sound; null when it cannot be read or is no WAV.
    std::shared_ptr<Sound> makeSound(const std::filesystem::path& file);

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
    // Through a QAudioSink on the default output, fed the data chunk in the header's format.
    std::shared_ptr<PlayingSound> playWAVData(std::vector<std::uint8_t> wav) override;
    std::shared_ptr<Sound> makeSound(std::vector<std::uint8_t> wav) override;
    using SoundEffectPlayer::makeSound;

    // Effects and sounds loading or playing now.
    int livePlayerCount() const;

private:
    std::unique_ptr<QObject> effects_;  // parent of the live effects
};

}  // namespace platform::ui
