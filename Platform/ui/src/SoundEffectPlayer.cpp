#include <platform/ui/SoundEffectPlayer.h>

#include <base/FileContents.h>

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

// What a WAV file's header says, and its samples.
struct WAVContent {
    int encoding = 0;  // 1: PCM
    int bitsPerSample = 0;
    int sampleRate = 0;
    int channelCount = 0;
    std::uint32_t byteRate = 0;
    QByteArray data;

    bool isPCM16() const { return encoding == 1 && bitsPerSample == 16 && sampleRate > 0 && channelCount > 0; }
    double duration() const { return byteRate > 0 ? double(data.size()) / byteRate : 0; }
};

std::uint32_t littleEndian(const std::vector<std::uint8_t>& bytes, std::size_t at, int width) {
    std::uint32_t value = 0;
    for (int index = width - 1; index >= 0; --index) value = (value << 8) | bytes[at + std::size_t(index)];
    return value;
}

std::optional<WAVContent> wavContent(const std::vector<std::uint8_t>& wav) {
    if (wav.size() < 12 || std::memcmp(wav.data(), "RIFF", 4) != 0 || std::memcmp(wav.data() + 8, "WAVE", 4) != 0) return std::nullopt;
    std::optional<WAVContent> content;
    for (std::size_t at = 12; at + 8 <= wav.size();) {
        const std::uint32_t size = littleEndian(wav, at + 4, 4);
        const std::size_t body = at + 8;
        const std::size_t available = std::min<std::size_t>(size, wav.size() - body);
        if (std::memcmp(wav.data() + at, "fmt ", 4) == 0 && available >= 16) {
            content = WAVContent{int(littleEndian(wav, body, 2)), int(littleEndian(wav, body + 14, 2)), int(littleEndian(wav, body + 4, 4)),
                                 int(littleEndian(wav, body + 2, 2)), littleEndian(wav, body + 8, 4), {}};
        } else if (std::memcmp(wav.data() + at, "data", 4) == 0 && content) {
            content->data = QByteArray(reinterpret_cast<const char*>(wav.data() + body), qsizetype(available));
            return content;
        }
        at = body + size + (size % 2);  // chunks are padded to an even length
    }
    return std::nullopt;
}

// Deleted from the event loop, never inside the sink's own signal; a stop from outside any event
// loop is still seen by the next pass of it.
void deleteSoon(QAudioSink* sink) {
    // Deleted only as a deferred delete: deleted straight from a queued call, a sink that has
    // played a longer sound to its end crashes in Qt's PulseAudio backend.
    QTimer::singleShot(0, sink->parent(), [sink = QPointer<QAudioSink>(sink)] {
        if (sink) sink->deleteLater();
    });
}

// Each play makes a sink under the player's parent object, with its own buffer; the sink lives
// until the sound ends, stops or fails, even when the sound itself is dropped first.
class SinkSound final : public Sound {
public:
    SinkSound(WAVContent content, QObject* sinks) : content_(std::move(content)), sinks_(sinks) {}

    bool play() override {
        if (isPlaying() || !content_.isPCM16() || !sinks_) return false;
        const QAudioDevice output = QMediaDevices::defaultAudioOutput();
        if (output.isNull()) return false;
        QAudioFormat format;
        format.setSampleRate(content_.sampleRate);
        format.setChannelCount(content_.channelCount);
        format.setSampleFormat(QAudioFormat::Int16);
        if (!output.isFormatSupported(format)) return false;

        auto* sink = new QAudioSink(output, format, sinks_.data());
        auto* buffer = new QBuffer(sink);
        buffer->setData(content_.data);
        buffer->open(QIODevice::ReadOnly);
        auto playing = std::make_shared<bool>(true);
        QObject::connect(sink, &QAudioSink::stateChanged, sink, [sink, playing](QAudio::State state) {
            // Idle: every sample was played; stopped: stop() or an error of the device.
            if (state != QAudio::IdleState && state != QAudio::StoppedState) return;
            *playing = false;
            deleteSoon(sink);
        });
        sink->start(buffer);
        if (sink->error() != QAudio::NoError) {
            deleteSoon(sink);
            return false;
        }
        sink_ = sink;
        playing_ = std::move(playing);
        return true;
    }

    void stop() override {
        if (playing_) *playing_ = false;
        if (!sink_) return;
        sink_->stop();
        deleteSoon(sink_);
    }

    bool isPlaying() const override { return playing_ && *playing_; }
    double duration() const override { return content_.duration(); }

private:
    WAVContent content_;
    QPointer<QObject> sinks_;
    QPointer<QAudioSink> sink_;
    std::shared_ptr<bool> playing_;
};

}  // namespace

SoundEffectPlayer& SoundEffectPlayer::shared() {
    // Never destroyed: its effects are QObjects, which must not outlive the application object
    // that static destruction has already taken away.
    static auto* qt = new QtSoundEffectPlayer;
    return installedSoundEffectPlayer() ? *installedSoundEffectPlayer() : *qt;
}

void SoundEffectPlayer::setShared(SoundEffectPlayer* player) { installedSoundEffectPlayer() = player; }

std::optional<double> wavDuration(const std::vector<std::uint8_t>& wav) {
    const auto content = wavContent(wav);
    if (!content) return std::nullopt;
    return content->duration();
}

std::shared_ptr<Sound> SoundEffectPlayer::makeSound(const std::filesystem::path& file) {
    auto bytes = base::readFileIfReadable(file);
    if (!bytes) return nullptr;
    return makeSound(std::move(*bytes));
}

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
    auto sound = makeSound(std::move(wav));
    if (!sound || !sound->play()) return nullptr;
    return sound;
}

std::shared_ptr<Sound> QtSoundEffectPlayer::makeSound(std::vector<std::uint8_t> wav) {
    auto content = wavContent(wav);
    if (!content) return nullptr;
    return std::make_shared<SinkSound>(std::move(*content), effects_.get());
}

int QtSoundEffectPlayer::livePlayerCount() const {
    return int(effects_->findChildren<QSoundEffect*>(Qt::FindDirectChildrenOnly).size() +
               effects_->findChildren<QAudioSink*>(Qt::FindDirectChildrenOnly).size());
}

}  // namespace platform::ui
