#include <platform/ui/SoundEffectPlayer.h>

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>
#include <QObject>
#include <QPointer>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <optional>
#include <string_view>

namespace platform::ui {

namespace {

SoundEffectPlayer*& installedSoundEffectPlayer() {
    static SoundEffectPlayer* player = nullptr;
    return player;
}

// QSoundEffect reads WAV only, and an effect given anything else stays loading for good, so
// other files are never handed to it.
bool isWaveFile(const std::filesystem::path& file) {
    std::array<char, 12> header{};
    std::ifstream stream(file, std::ios::binary);
    if (!stream.read(header.data(), header.size())) return false;
    const std::string_view text(header.data(), header.size());
    return text.substr(0, 4) == "RIFF" && text.substr(8, 4) == "WAVE";
}

// Frees an effect once it has played or cannot play. A queued play starts when loading ends,
// so "not playing" is only final after the effect has loaded.
void freeWhenDone(QSoundEffect* effect) {
    QObject::connect(effect, &QSoundEffect::statusChanged, effect, [effect] {
        if (effect->status() == QSoundEffect::Error) effect->deleteLater();
    });
    QObject::connect(effect, &QSoundEffect::playingChanged, effect, [effect] {
        if (!effect->isPlaying()) effect->deleteLater();
    });
}

// The format and samples of a 16-bit PCM WAV file; none for anything else.
struct WAVSamples {
    int sampleRate = 0;
    int channelCount = 0;
    QByteArray data;
};

std::uint32_t littleEndian(const std::vector<std::uint8_t>& bytes, std::size_t at, int width) {
    std::uint32_t value = 0;
    for (int index = width - 1; index >= 0; --index) value = (value << 8) | bytes[at + std::size_t(index)];
    return value;
}

std::optional<WAVSamples> pcmSamples(const std::vector<std::uint8_t>& wav) {
    if (wav.size() < 12 || std::memcmp(wav.data(), "RIFF", 4) != 0 || std::memcmp(wav.data() + 8, "WAVE", 4) != 0) return std::nullopt;
    std::optional<WAVSamples> samples;
    bool hasFormat = false;
    for (std::size_t at = 12; at + 8 <= wav.size();) {
        const std::uint32_t size = littleEndian(wav, at + 4, 4);
        const std::size_t body = at + 8;
        const std::size_t available = std::min<std::size_t>(size, wav.size() - body);
        if (std::memcmp(wav.data() + at, "fmt ", 4) == 0 && available >= 16) {
            const bool isPCM16 = littleEndian(wav, body, 2) == 1 && littleEndian(wav, body + 14, 2) == 16;
            if (!isPCM16) return std::nullopt;
            samples = WAVSamples{int(littleEndian(wav, body + 4, 4)), int(littleEndian(wav, body + 2, 2)), {}};
            hasFormat = true;
        } else if (std::memcmp(wav.data() + at, "data", 4) == 0 && hasFormat) {
            samples->data = QByteArray(reinterpret_cast<const char*>(wav.data() + body), qsizetype(available));
            if (samples->sampleRate <= 0 || samples->channelCount <= 0) return std::nullopt;
            return samples;
        }
        at = body + size + (size % 2);  // chunks are padded to an even length
    }
    return std::nullopt;
}

// Deleted from the event loop, never inside the sink's own signal; a stop from outside any event
// loop is still seen by the next pass of it.
void deleteSoon(QAudioSink* sink) {
    QTimer::singleShot(0, sink->parent(), [sink = QPointer<QAudioSink>(sink)] { delete sink.data(); });
}

// The sink and its buffer live until the sound ends, stops or fails.
class SinkSound final : public PlayingSound {
public:
    explicit SinkSound(QAudioSink* sink) : sink_(sink) {}
    ~SinkSound() override = default;

    void stop() override {
        if (!sink_) return;
        sink_->stop();
        deleteSoon(sink_);
    }

private:
    QPointer<QAudioSink> sink_;
};

}  // namespace

SoundEffectPlayer& SoundEffectPlayer::shared() {
    // Never destroyed: its effects are QObjects, which must not outlive the application object
    // that static destruction has already taken away.
    static auto* qt = new QtSoundEffectPlayer;
    return installedSoundEffectPlayer() ? *installedSoundEffectPlayer() : *qt;
}

void SoundEffectPlayer::setShared(SoundEffectPlayer* player) { installedSoundEffectPlayer() = player; }

QtSoundEffectPlayer::QtSoundEffectPlayer() : effects_(std::make_unique<QObject>()) {}

QtSoundEffectPlayer::~QtSoundEffectPlayer() = default;

void QtSoundEffectPlayer::play(const std::filesystem::path& file) {
    if (!isWaveFile(file)) return;
    const QAudioDevice output = QMediaDevices::defaultAudioOutput();
    if (output.isNull()) return;
    auto* effect = new QSoundEffect(output, effects_.get());
    freeWhenDone(effect);
    effect->setSource(QUrl::fromLocalFile(QString::fromStdString(file.string())));
    effect->play();
}

std::shared_ptr<PlayingSound> QtSoundEffectPlayer::playWAVData(std::vector<std::uint8_t> wav) {
    auto samples = pcmSamples(wav);
    if (!samples) return nullptr;
    const QAudioDevice output = QMediaDevices::defaultAudioOutput();
    if (output.isNull()) return nullptr;
    QAudioFormat format;
    format.setSampleRate(samples->sampleRate);
    format.setChannelCount(samples->channelCount);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!output.isFormatSupported(format)) return nullptr;

    auto* sink = new QAudioSink(output, format, effects_.get());
    auto* buffer = new QBuffer(sink);
    buffer->setData(std::move(samples->data));
    buffer->open(QIODevice::ReadOnly);
    QObject::connect(sink, &QAudioSink::stateChanged, sink, [sink](QAudio::State state) {
        // Idle: every sample was played; stopped: stop() or an error of the device.
        if (state == QAudio::IdleState || state == QAudio::StoppedState) deleteSoon(sink);
    });
    sink->start(buffer);
    if (sink->error() != QAudio::NoError) {
        deleteSoon(sink);
        return nullptr;
    }
    return std::make_shared<SinkSound>(sink);
}

int QtSoundEffectPlayer::livePlayerCount() const {
    return int(effects_->findChildren<QSoundEffect*>(Qt::FindDirectChildrenOnly).size() +
               effects_->findChildren<QAudioSink*>(Qt::FindDirectChildrenOnly).size());
}

}  // namespace platform::ui
