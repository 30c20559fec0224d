/*
 * Turns a WAV file into text on a worker thread and offers that as a speech backend.
 * SystemSpeechRecognizer's static functions go through the current backend, which hands out
 * recognisers for English locales. A recognition parses the file, decodes its samples with a
 * decoder from the pool that the backend and its recognisers share, and posts a result or the
 * caught exception to the main thread. Loading, unloading and the byte count act on that same
 * pool.
 */
#include <platform/Scheduler.h>
#include <platform/SystemSpeechRecognizer.h>

#include "core/InstalledBackend.h"
#include "PocketsphinxDecoderPool.h"

#include <base/Error.h>
#include <base/FileContents.h>

#include <QtConcurrent/QtConcurrentRun>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace platform {

namespace {

// The one format the recogniser takes: what the program writes for it.
constexpr std::uint32_t sampleRate = 16000;
constexpr std::uint16_t channelCount = 1;
constexpr std::uint16_t bitsPerSample = 16;

// Goes byte by byte, so neither alignment nor the host's byte order matters: 80 3E 00 00 gives
// 0x3E80, which is 16000. The cast to unsigned char keeps bytes from 0x80 up from being
// sign-extended. The caller checks that the bytes are there, and width is at most 4.
std::uint32_t littleEndian(std::string_view bytes, std::size_t at, std::size_t width) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < width; ++i) value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return value;
}

// The samples of a 16 kHz mono 16-bit PCM WAV file; base::Error for anything else.
std::vector<std::int16_t> wavSamples(const std::filesystem::path& file) {
    const std::string bytes = base::readTextFile(file);
    const std::string_view view(bytes);
    if (view.size() < 12 || view.substr(0, 4) != "RIFF" || view.substr(8, 4) != "WAVE") {
        throw base::Error("The audio file " + file.string() + " is not a WAV file.");
    }
    bool formatSeen = false;
    // Each chunk is a four-byte id, a four-byte size and a body; the condition keeps the first two
    // readable.
    for (std::size_t at = 12; at + 8 <= view.size();) {
        const std::string_view id = view.substr(at, 4);
        const std::size_t size = littleEndian(view, at + 4, 4);
        const std::size_t body = at + 8;
        // A chunk that claims more than the file holds ends the search, except the data chunk,
        // whose cut-off body is still used.
        if (body + size > view.size() && id != "data") break;
        if (id == "fmt " && size >= 16) {
            // Tag 1 is plain PCM, so the extensible format is refused even when it carries PCM.
            // The last field read ends at byte 16, hence the size check above.
            formatSeen = littleEndian(view, body, 2) == 1 && littleEndian(view, body + 2, 2) == channelCount &&
                         littleEndian(view, body + 4, 4) == sampleRate && littleEndian(view, body + 14, 2) == bitsPerSample;
            if (!formatSeen) throw base::Error("The audio file " + file.string() + " is not 16 kHz mono 16-bit PCM.");
        } else if (id == "data" && formatSeen) {
            // A size larger than what is left counts only the bytes present, and an odd last byte
            // is dropped: 101 bytes left give 50 samples.
            const std::size_t available = std::min(size, view.size() - body) / 2;
            std::vector<std::int16_t> samples(available);
            std::memcpy(samples.data(), view.data() + body, available * 2);
            return samples;
        }
        // Chunk bodies are padded to an even length: a body of 5 bytes at 20 puts the next chunk
        // at 26.
        at = body + size + (size & 1);
    }
    // Also reached when the data chunk comes before the format chunk, since data is skipped until
    // a format was accepted.
    throw base::Error("The audio file " + file.string() + " holds no 16 kHz mono 16-bit PCM audio.");
}

class PocketsphinxRecognizer final : public SystemSpeechRecognizer {
public:
    PocketsphinxRecognizer(std::filesystem::path model, std::shared_ptr<linux_backend::PocketsphinxDecoderPool> decoders)
        : model_(std::move(model)), decoders_(std::move(decoders)) {}

    // Looks for the three parts the decoder loads, without loading them. With the error code
    // overloads, a path that cannot be examined counts as absent and nothing is thrown for it.
    bool isAvailable() const override {
        std::error_code error;
        return std::filesystem::is_directory(model_ / "en-us", error) && std::filesystem::is_regular_file(model_ / "en-us.lm.bin", error) &&
               std::filesystem::is_regular_file(model_ / "cmudict-en-us.dict", error);
    }

    void recognitionTask(const std::filesystem::path& audioFile, Handler handler) override {
        // Each task decodes on a worker thread, with a decoder no other task uses meanwhile. The
        // future is not kept: the handler reports the outcome.
        (void)QtConcurrent::run([decoders = decoders_, audioFile, handler = std::move(handler)] {
            // Reading the file happens in here too, so its errors reach the handler like those of
            // the decoder. An exception that left the lambda would be lost with the future. Speech
            // that yields no hypothesis is still a Result, with empty text.
            Callback outcome;
            try {
                outcome = Result{true, decoders->decode(wavSamples(audioFile))};
            } catch (...) {
                outcome = std::current_exception();
            }
            postToMainThread([handler, outcome] { handler(outcome); });
        });
    }

private:
    std::filesystem::path model_;
    std::shared_ptr<linux_backend::PocketsphinxDecoderPool> decoders_;
};

// Accepts "en", "en_GB" and "en-US", but not "eng" or "EN": the comparison is case-sensitive and
// wants a separator after the language.
bool isEnglish(const std::string& localeIdentifier) {
    return localeIdentifier == "en" || localeIdentifier.starts_with("en_") || localeIdentifier.starts_with("en-");
}

// Its recognisers share the model's decoders, which outlive the backend while a recogniser or a
// recognition still needs them.
class PocketsphinxBackend final : public SystemSpeechRecognizerBackend {
public:
    // The pool is built from the member because the parameter has been moved from by then; this
    // relies on model_ being declared before decoders_.
    explicit PocketsphinxBackend(std::filesystem::path model)
        : model_(std::move(model)), decoders_(std::make_shared<linux_backend::PocketsphinxDecoderPool>(model_)) {}
    std::shared_ptr<SystemSpeechRecognizer> recognizer(const std::string& localeIdentifier) const override {
        if (!isEnglish(localeIdentifier)) return nullptr;
        return std::make_shared<PocketsphinxRecognizer>(model_, decoders_);
    }
    // Blocks the calling thread for the whole load and lets the pool's base::Error through.
    void loadModels() const override { decoders_->preload(); }
    void unloadModels() const override { decoders_->release(); }
    std::uint64_t loadedModelBytes() const override { return decoders_->loadedBytes(); }
    // Linux asks no one whether a program may recognise speech; a missing model is reported by
    // the recogniser's availability instead.
    SpeechRecognizerAuthorizationStatus authorizationStatus() const override {
        return SpeechRecognizerAuthorizationStatus::authorized;
    }
    // The handler runs on the calling thread, before this returns.
    void requestAuthorization(std::function<void(SpeechRecognizerAuthorizationStatus)> handler) const override {
        handler(SpeechRecognizerAuthorizationStatus::authorized);
    }

private:
    std::filesystem::path model_;
    std::shared_ptr<linux_backend::PocketsphinxDecoderPool> decoders_;
};

}  // namespace

// Loads nothing and checks nothing: a wrong directory shows first in isAvailable(), or as an error
// when a decoder loads.
std::shared_ptr<const SystemSpeechRecognizerBackend> SystemSpeechRecognizerBackend::pocketsphinx(
    std::optional<std::filesystem::path> modelDirectory) {
    return std::make_shared<PocketsphinxBackend>(modelDirectory.value_or(MIRELUNE_POCKETSPHINX_MODEL_DIRECTORY));
}

const SystemSpeechRecognizerBackend& SystemSpeechRecognizerBackend::current() {
    return detail::installedBackend<SystemSpeechRecognizerBackend>().current([] { return pocketsphinx(); });
}

void SystemSpeechRecognizerBackend::setCurrent(std::shared_ptr<const SystemSpeechRecognizerBackend> backend) {
    detail::installedBackend<SystemSpeechRecognizerBackend>().install(std::move(backend));
}

// Passes on the backend's null for a locale it does not serve, so callers check the pointer.
std::shared_ptr<SystemSpeechRecognizer> SystemSpeechRecognizer::make(const std::string& localeIdentifier) {
    return SystemSpeechRecognizerBackend::current().recognizer(localeIdentifier);
}

SpeechRecognizerAuthorizationStatus SystemSpeechRecognizer::authorizationStatus() {
    return SystemSpeechRecognizerBackend::current().authorizationStatus();
}

void SystemSpeechRecognizer::requestAuthorization(std::function<void(SpeechRecognizerAuthorizationStatus)> handler) {
    SystemSpeechRecognizerBackend::current().requestAuthorization(std::move(handler));
}

void SystemSpeechRecognizer::loadModels() { SystemSpeechRecognizerBackend::current().loadModels(); }

void SystemSpeechRecognizer::unloadModels() { SystemSpeechRecognizerBackend::current().unloadModels(); }

std::uint64_t SystemSpeechRecognizer::loadedModelBytes() { return SystemSpeechRecognizerBackend::current().loadedModelBytes(); }

}  // namespace platform
