#pragma once

#include <base/CancellationToken.h>

#include <QCoro/QCoroTask>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sonatra {

// The on-device Whisper engine package: its model download and its transcription pipeline. On
// this system it runs over the whisper.cpp library the program ships; a build without that
// library (the sanitizer trees) holds a null pointer.
class CoreWhisperPackage {
public:
    struct ModelDownload {
        std::string variant;
        std::filesystem::path downloadBase;  // the folder under which the package stores what it fetches
        bool useBackgroundSession = false;
        std::string repository;
        std::optional<std::string> token;
        std::string endpoint;  // the hub's base address
    };
    using FractionHandler = std::function<void(double fractionCompleted)>;  // from any thread

    enum class LogLevel { none, error, info, debug };
    // What a pipeline is made from. Everything not listed is left to the package.
    struct PipelineConfiguration {
        std::filesystem::path modelFolder;
        bool load = false;
        bool prewarm = false;
        bool download = false;
        bool useBackgroundDownloadSession = false;
        bool verbose = false;
        LogLevel logLevel = LogLevel::none;
        friend bool operator==(const PipelineConfiguration&, const PipelineConfiguration&) = default;
    };
    enum class DecodingTask { transcribe, translate };
    // The decoding settings of one transcription. Settings not listed keep the package's behaviour.
    struct DecodingOptions {
        bool verbose = false;
        DecodingTask task = DecodingTask::transcribe;
        std::optional<std::string> language;  // none: the package detects it
        float temperature = 0;
        float temperatureIncrementOnFallback = 0;
        int temperatureFallbackCount = 0;
        int sampleLength = 0;
        int topK = 0;
        bool usePrefillPrompt = false;
        bool skipSpecialTokens = false;
        bool withoutTimestamps = false;
        bool wordTimestamps = false;
        std::vector<float> clipTimestamps;
        bool suppressBlank = false;
        float compressionRatioThreshold = 0;
        float logProbThreshold = 0;
        float firstTokenLogProbThreshold = 0;
        float noSpeechThreshold = 0;
        float windowClipTime = 0;
        friend bool operator==(const DecodingOptions&, const DecodingOptions&) = default;
    };
    struct Result {
        std::string text;
        friend bool operator==(const Result&, const Result&) = default;
    };
    // Called from a thread of the package's choosing with the text decoded so far; answers
    // whether the package may go on.
    using ProgressCallback = std::function<bool(const std::string& textSoFar)>;

    class Pipeline {
    public:
        virtual ~Pipeline() = default;
        // 16 kHz mono samples; no callback when `progress` is empty. A cancelled token stops the
        // decoding as a callback that answers no does, and throws base::CancellationError.
        virtual QCoro::Task<std::vector<Result>> transcribe(std::vector<float> samples, DecodingOptions options,
                                                            ProgressCallback progress, base::CancellationToken token = {}) = 0;
        virtual QCoro::Task<void> unloadModels() = 0;
        // The bytes of the model it holds loaded, none once it is unloaded; thread-safe.
        virtual std::uint64_t memoryBytes() const = 0;
    };

    virtual ~CoreWhisperPackage() = default;
    // Fetches a model variant; returns the local folder of the variant.
    virtual QCoro::Task<std::filesystem::path> downloadModel(ModelDownload request, FractionHandler progress,
                                                             base::CancellationToken token) = 0;
    // Loads (and, when asked, prewarms) the models of the configuration.
    virtual QCoro::Task<std::shared_ptr<Pipeline>> makePipeline(PipelineConfiguration configuration) = 0;
    // The longest token sequence a window may decode.
    virtual int maximumTokenContext() const = 0;
    // The threads a transcription that started now would decode on.
    virtual int threadCount() const = 0;
};

}  // namespace sonatra
