#include <sonatra/engines/whisper/WhisperCPPTranscriptionEngine.h>

#include "models/FileErrors.h"

#include <sonatra/audio/AudioWAVEncoder.h>
#include <sonatra/runtime/SecretRedactor.h>
#include <sonatra/runtime/SonatraError.h>
#include <sonatra/engines/whisper/WhisperCPPTranscriptionError.h>
#include <sonatra/engines/whisper/WhisperThreadCount.h>

#include <base/FileContents.h>
#include <base/Regex.h>
#include <base/Text.h>
#include <base/UUID.h>
#include <base/Utf8.h>
#include <platform/Scheduler.h>

#include <array>
#include <atomic>
#include <cmath>

#include <sys/statvfs.h>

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

// A token that is cancelled with the caller's, or when `limit` has passed on the shared
// scheduler, whichever comes first.
class RunLimit {
public:
    RunLimit(base::CancellationToken caller, std::chrono::seconds limit) : caller_(std::move(caller)) {
        forwarded_ = caller_.onCancel([token = token_] { token.cancel(); });
        timer_ = platform::Scheduler::shared().after(limit, [token = token_, expired = expired_] {
            expired->store(true);
            token.cancel();
        });
    }
    ~RunLimit() {
        timer_.cancel();
        caller_.removeCancelCallback(forwarded_);
    }
    RunLimit(const RunLimit&) = delete;
    RunLimit& operator=(const RunLimit&) = delete;

    const base::CancellationToken& token() const { return token_; }
    bool expired() const { return expired_->load() && !caller_.isCancelled(); }

private:
    base::CancellationToken caller_;
    base::CancellationToken token_;
    std::shared_ptr<std::atomic<bool>> expired_ = std::make_shared<std::atomic<bool>>(false);
    base::CancellationToken::CallbackId forwarded_ = 0;
    platform::TimerHandle timer_;
};

// A tool that could not write its transcript finds no room left where it writes.
bool diskIsFull(const std::filesystem::path& folder) {
    struct statvfs status {};
    return ::statvfs(folder.c_str(), &status) == 0 && status.f_bavail == 0;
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

QCoro::Task<TranscriptionResult> WhisperCPPTranscriptionEngine::transcribe(LocalTranscriptionRequest request, base::CancellationToken token) {
    if (request.audioFrames.empty()) throw SonatraError::emptyAudio();
    const WorkingFolder folder(temporaryDirectory_ / (std::string(workingFolderPrefix) + base::UUID::random().uuidString()));
    const auto audio = folder.path / "input.wav";
    const auto output = folder.path / "transcript";
    writeFileAtomically(audio, AudioWAVEncoder::encodePCM16(request.audioFrames));

    std::vector<std::string> arguments{"-m", modelURL_.string(), "-f", audio.string(), "-otxt", "-of", output.string(), "-nt", "-np",
                                       "-t", std::to_string(whisperThreadCount())};
    const std::optional<std::string>& routeLanguage = request.languageRoute.providerLanguage;
    if (auto language = whisperLanguage(routeLanguage)) {
        arguments.push_back("-l");
        arguments.push_back(*language);
    }
    if (translationRequested(request.providerOptions)) arguments.push_back("-tr");

    const std::chrono::seconds limit = timeLimit(request.audioFrames);
    const RunLimit run(token, limit);
    SonatraProcessResult result;
    try {
        auto running = processRunner_->run(executableURL_, std::move(arguments), run.token());
        result = co_await std::move(running);
    } catch (const base::CancellationError&) {
        if (run.expired()) throw WhisperCPPTranscriptionError::timedOut(limit.count());
        throw;
    }
    if (result.terminationStatus != 0) {
        if (diskIsFull(folder.path)) throw WhisperCPPTranscriptionError::diskFull();
        const std::string& message = result.stderr.empty() ? result.stdout : result.stderr;
        throw WhisperCPPTranscriptionError::processFailed(result.terminationStatus, SecretRedactor::redact(message));
    }
    const std::string text = cleanedTranscript(readText(output.string() + ".txt").value_or(result.stdout));
    if (text.empty()) throw diskIsFull(folder.path) ? WhisperCPPTranscriptionError::diskFull() : WhisperCPPTranscriptionError::missingTranscript();
    TranscriptionResult transcription;
    transcription.text = text;
    if (routeLanguage != "auto") transcription.language = routeLanguage;
    transcription.providerDiagnostics = "whisper.cpp";
    co_return transcription;
}

std::chrono::seconds WhisperCPPTranscriptionEngine::timeLimit(const std::vector<PCMFrame>& frames) {
    double audioSeconds = 0;
    for (const PCMFrame& frame : frames)
        if (frame.sampleRate > 0) audioSeconds += static_cast<double>(frame.sampleCount) / frame.sampleRate;
    return std::chrono::seconds(60) + std::chrono::seconds(static_cast<std::int64_t>(std::ceil(10 * audioSeconds)));
}

void WhisperCPPTranscriptionEngine::removeAbandonedWorkingFolders(const std::filesystem::path& temporaryDirectory) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(temporaryDirectory, error)) {
        std::error_code ignored;
        if (!entry.path().filename().string().starts_with(workingFolderPrefix)) continue;
        if (entry.symlink_status(ignored).type() != std::filesystem::file_type::directory) continue;
        std::filesystem::remove_all(entry.path(), ignored);
    }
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
