#include <sonatra/engines/whisper/WhisperCPPTranscriptionEngine.h>

#include "models/FileErrors.h"

#include <sonatra/audio/AudioWAVEncoder.h>
#include <sonatra/runtime/SecretRedactor.h>
#include <sonatra/runtime/SonatraError.h>
#include <sonatra/engines/whisper/WhisperCPPTranscriptionError.h>

#include <base/FileContents.h>
#include <base/Regex.h>
#include <base/Text.h>
#include <base/UUID.h>
#include <base/Utf8.h>

#include <array>

namespace sonatra {

namespace {

constexpr std::array<std::string_view, 5> logMarkers{"whisper_init", "whisper_model_load", "whisper_print_timings", "system_info:", "main:"};

// Removes the working folder however the transcription ends.
struct WorkingFolder {
    explicit WorkingFolder(std::filesystem::path path) : path(std::move(path)) {
        std::error_code error;
        std::filesystem::create_directories(this->path, error);
        if (error) throw fileError(error.value());
    }
    ~WorkingFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;
    const std::filesystem::path path;
};

// Splits at every line break: U+000A to U+000D, U+0085, U+2028 and U+2029.
std::vector<std::string> lines(std::string_view text) {
    std::vector<std::string> result(1);
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        std::size_t breakLength = 0;
        if (byte >= 0x0A && byte <= 0x0D) {
            breakLength = 1;
        } else if (text.substr(i, 2) == "\xC2\x85") {
            breakLength = 2;
        } else if (text.substr(i, 3) == "\xE2\x80\xA8" || text.substr(i, 3) == "\xE2\x80\xA9") {
            breakLength = 3;
        }
        if (breakLength) {
            result.emplace_back();
            i += breakLength;
        } else {
            result.back() += text[i++];
        }
    }
    return result;
}

bool beginsWithLogMarker(std::string_view line) {
    for (const auto marker : logMarkers) {
        if (line.size() < marker.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < marker.size() && same; ++i) {
            const char c = line[i];
            same = (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) == marker[i];
        }
        if (same) return true;
    }
    return false;
}

std::optional<std::string> readText(const std::filesystem::path& path) {
    const auto bytes = base::readFileIfReadable(path);
    if (!bytes) return std::nullopt;
    return base::utf8Text(*bytes);
}

bool translationRequested(const TranscriptionProviderOptions& options) {
    const auto found = options.find("translate_to_english");
    if (found == options.end()) return false;
    const auto* flag = std::get_if<keelbase::TranscriptionProviderOptionValue::Boolean>(&found->second.value);
    return flag && flag->value;
}

}  // namespace

WhisperCPPTranscriptionEngine::WhisperCPPTranscriptionEngine(std::string modelID, std::filesystem::path modelURL,
                                                             std::filesystem::path executableURL,
                                                             std::shared_ptr<SonatraProcessRunning> processRunner,
                                                             std::filesystem::path temporaryDirectory)
    : modelID_(std::move(modelID)),
      modelURL_(std::move(modelURL)),
      executableURL_(std::move(executableURL)),
      processRunner_(std::move(processRunner)),
      temporaryDirectory_(std::move(temporaryDirectory)) {}

QCoro::Task<TranscriptionResult> WhisperCPPTranscriptionEngine::transcribe(LocalTranscriptionRequest request, base::CancellationToken) {
    if (request.audioFrames.empty()) throw SonatraError::emptyAudio();
    const WorkingFolder folder(temporaryDirectory_ / ("Mirelune-Whisper-" + base::UUID::random().uuidString()));
    const auto audio = folder.path / "input.wav";
    const auto output = folder.path / "transcript";
    writeFileAtomically(audio, AudioWAVEncoder::encodePCM16(request.audioFrames));

    std::vector<std::string> arguments{"-m", modelURL_.string(), "-f", audio.string(), "-otxt", "-of", output.string(), "-nt", "-np"};
    const std::optional<std::string>& routeLanguage = request.languageRoute.providerLanguage;
    if (auto language = whisperLanguage(routeLanguage)) {
        arguments.push_back("-l");
        arguments.push_back(*language);
    }
    if (translationRequested(request.providerOptions)) arguments.push_back("-tr");

    const SonatraProcessResult result = co_await processRunner_->run(executableURL_, std::move(arguments));
    if (result.terminationStatus != 0) {
        const std::string& message = result.stderr.empty() ? result.stdout : result.stderr;
        throw WhisperCPPTranscriptionError::processFailed(result.terminationStatus, SecretRedactor::redact(message));
    }
    const std::string text = cleanedTranscript(readText(output.string() + ".txt").value_or(result.stdout));
    if (text.empty()) throw WhisperCPPTranscriptionError::missingTranscript();
    TranscriptionResult transcription;
    transcription.text = text;
    if (routeLanguage != "auto") transcription.language = routeLanguage;
    transcription.providerDiagnostics = "whisper.cpp";
    co_return transcription;
}

QCoro::Task<void> WhisperCPPTranscriptionEngine::unload(base::CancellationToken) { co_return; }

std::string WhisperCPPTranscriptionEngine::cleanedTranscript(std::string_view text) {
    static const base::Regex leadingBracket(R"(^\s*\[[^\]]+\]\s*)");
    static const base::Regex whiteSpace(R"(\s+)");
    std::string joined;
    for (const auto& line : lines(text)) {
        const std::string kept = base::trimmed(leadingBracket.replacingAll(line, ""));
        // Only the tool's own log lines begin with a marker; a sentence may hold one further on.
        if (kept.empty() || beginsWithLogMarker(kept)) continue;
        if (!joined.empty()) joined += ' ';
        joined += kept;
    }
    return base::trimmed(whiteSpace.replacingAll(joined, " "));
}

std::optional<std::string> WhisperCPPTranscriptionEngine::whisperLanguage(const std::optional<std::string>& language) {
    if (!language || language->empty() || *language == "auto") return std::nullopt;
    if (*language == "zh-Hans" || *language == "zh-Hant") return "zh";
    return language;
}

}  // namespace sonatra
