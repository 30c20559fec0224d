#include <platform/ui/SoundEffectPlayer.h>

#include <QAudioDevice>
#include <QMediaDevices>
#include <QObject>
#include <QSoundEffect>
#include <QUrl>

#include <array>
#include <fstream>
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

int QtSoundEffectPlayer::livePlayerCount() const { return int(effects_->findChildren<QSoundEffect*>(Qt::FindDirectChildrenOnly).size()); }

}  // namespace platform::ui
