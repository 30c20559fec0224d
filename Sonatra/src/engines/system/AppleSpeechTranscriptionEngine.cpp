#include <sonatra/engines/system/AppleSpeechTranscriptionEngine.h>

#include "models/FileErrors.h"

#include <sonatra/audio/AudioWAVEncoder.h>
#include <sonatra/runtime/SonatraError.h>
#include <sonatra/engines/system/AppleSpeechTranscriptionError.h>

#include <platform/StandardPaths.h>
#include <platform/SystemSpeechRecognizer.h>

#include <base/Text.h>
#include <base/UUID.h>

#include <QCoro/QCoroFuture>
#include <QFuture>
#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>

#include <unicode/locid.h>

#include <memory>

namespace sonatra {

namespace {

// Removed however the transcription ends, before its outcome is handed back.
struct TemporaryAudioFile {
    explicit TemporaryAudioFile(std::filesystem::path path) : path(std::move(path)) {}
    ~TemporaryAudioFile() {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
    TemporaryAudioFile(const TemporaryAudioFile&) = delete;
    TemporaryAudioFile& operator=(const TemporaryAudioFile&) = delete;
    const std::filesystem::path path;
};

}  // namespace

QCoro::Task<TranscriptionResult> AppleSpeechTranscriptionEngine::transcribe(LocalTranscriptionRequest request, base::CancellationToken) {
    if (request.audioFrames.empty()) throw SonatraError::emptyAudio();
    const base::Bytes wav = AudioWAVEncoder::encodePCM16(request.audioFrames);
    // The private folder: recorded speech must not be readable by other users.
    const auto path = platform::StandardPaths::privateTemporaryDirectory("Mirelune-Temp") /
                      ("siriremote-apple-speech-" + base::UUID::random().uuidString() + ".wav");
    writeFileAtomically(path, wav);
    const std::optional<std::string> language = request.languageRoute.providerLanguage;
    std::string transcript;
    {
        const TemporaryAudioFile file(path);
        auto transcribingWithSFSpeech = transcribeWithSFSpeech(file.path, normalizedAppleSpeechLocale(language));
        transcript = co_await std::move(transcribingWithSFSpeech);
    }
    if (transcript.empty()) throw AppleSpeechTranscriptionError::emptyTranscript();
    TranscriptionResult result;
    result.text = transcript;
    if (language && *language != "auto") result.language = language;
    result.providerDiagnostics = "pocketsphinx";
    co_return result;
}

QCoro::Task<std::shared_ptr<LocalTranscriptionEngine>> AppleSpeechTranscriptionEngine::load(std::string modelID) {
    QFuture<std::exception_ptr> loading = QtConcurrent::run([]() -> std::exception_ptr {
        try {
            platform::SystemSpeechRecognizer::loadModels();
            return nullptr;
        } catch (...) {
            return std::current_exception();
        }
    });
    if (const std::exception_ptr failure = co_await loading) std::rethrow_exception(failure);
    co_return std::make_shared<AppleSpeechTranscriptionEngine>(std::move(modelID));
}

QCoro::Task<void> AppleSpeechTranscriptionEngine::unload(base::CancellationToken) {
    platform::SystemSpeechRecognizer::unloadModels();
    co_return;
}

std::optional<std::uint64_t> AppleSpeechTranscriptionEngine::memoryBytes() const {
    return platform::SystemSpeechRecognizer::loadedModelBytes();
}

std::string AppleSpeechTranscriptionEngine::normalizedAppleSpeechLocale(const std::optional<std::string>& language) {
    if (!language || language->empty() || *language == "auto") return icu::Locale::getDefault().getName();
    return *language;
}

QCoro::Task<std::string> AppleSpeechTranscriptionEngine::transcribeWithSFSpeech(std::filesystem::path audioFile, std::string locale) {
    auto recognizer = platform::SystemSpeechRecognizer::make(locale);
    if (!recognizer || !recognizer->isAvailable()) throw AppleSpeechTranscriptionError::unavailable();
    // Only the first conclusive callback counts: an error, or a final result.
    auto concluded = std::make_shared<QPromise<platform::SystemSpeechRecognizer::Callback>>();
    concluded->start();
    recognizer->recognitionTask(audioFile, [concluded](const platform::SystemSpeechRecognizer::Callback& callback) {
        const auto* result = std::get_if<platform::SystemSpeechRecognizer::Result>(&callback);
        if (concluded->future().isFinished() || (result && !result->isFinal)) return;
        concluded->addResult(callback);
        concluded->finish();
    });
    const auto outcome = co_await concluded->future();
    if (const auto* failure = std::get_if<std::exception_ptr>(&outcome)) std::rethrow_exception(*failure);
    co_return base::trimmed(std::get<platform::SystemSpeechRecognizer::Result>(outcome).formattedString);
}

}  // namespace sonatra
