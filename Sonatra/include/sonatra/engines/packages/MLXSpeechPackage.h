#pragma once

#include <platform/AsyncStream.h>

#include <QCoro/QCoroTask>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace sonatra {

// The on-device speech-to-text package of the MLX array runtime: what the engines rely on of it
// and nothing more. Blocking calls may take seconds and are made off the main thread; streams
// are produced from the package's own threads.
class MLXSpeechPackage {
public:
    // A one-dimensional array of 32-bit float samples.
    using FloatArray = std::vector<float>;

    enum class ComputeDataType { bfloat16 };

    struct Segment {
        std::string text;
        double start = 0;
        double end = 0;
        friend bool operator==(const Segment&, const Segment&) = default;
    };
    struct GenerationStatistics {
        std::int64_t promptTokens = 0;
        std::int64_t generationTokens = 0;
        double promptSeconds = 0;
        double generationSeconds = 0;
        friend bool operator==(const GenerationStatistics&, const GenerationStatistics&) = default;
    };
    struct Output {
        std::string text;
        std::vector<Segment> segments;
        std::optional<std::string> language;
        GenerationStatistics statistics;
        friend bool operator==(const Output&, const Output&) = default;
    };

    struct TextPiece {
        std::string text;
        friend bool operator==(const TextPiece&, const TextPiece&) = default;
    };
    struct Info {
        std::string message;
        friend bool operator==(const Info&, const Info&) = default;
    };
    using GenerationEvent = std::variant<TextPiece, Info, Output>;
    using GenerationStream = platform::AsyncStream<GenerationEvent>;

    // The package's generation settings, in its order. The last two are the package's own.
    struct GenerateParameters {
        int maxTokens = 0;
        float temperature = 0;
        float topP = 0;
        int topK = 0;
        bool verbose = false;
        std::optional<std::string> language;
        float chunkDuration = 0;
        float minChunkDuration = 0;
        float factor = 0;
        int count = 0;
        friend bool operator==(const GenerateParameters&, const GenerateParameters&) = default;
    };
    struct Qwen3StreamParameters {
        int maxTokens = 0;
        float temperature = 0;
        std::string context;
        std::optional<std::string> language;
        float chunkDuration = 0;
        float minChunkDuration = 0;
        float factor = 0;
        int count = 0;
        friend bool operator==(const Qwen3StreamParameters&, const Qwen3StreamParameters&) = default;
    };
    struct GraniteStreamParameters {
        int maxTokens = 0;
        float temperature = 0;
        std::optional<std::string> prompt;
        std::optional<std::string> secondText;  // the package's; always left absent here
        friend bool operator==(const GraniteStreamParameters&, const GraniteStreamParameters&) = default;
    };

    class SenseVoiceModel {
    public:
        virtual ~SenseVoiceModel() = default;
        // Blocking.
        virtual Output generate(const FloatArray& audio, const std::string& language, bool useITN, bool verbose) = 0;
    };
    // The package's generic generation model (Parakeet, Cohere, Voxtral realtime, GLM-ASR, FireRed).
    class GenerationModel {
    public:
        virtual ~GenerationModel() = default;
        // Blocking.
        virtual Output generate(const FloatArray& audio, const GenerateParameters& parameters) = 0;
        virtual GenerationStream generateStream(const FloatArray& audio, const GenerateParameters& parameters) = 0;
    };
    // The settings of a streaming inference session, in the package's order. The names are
    // ours; what each value means is the package's.
    struct StreamingConfiguration {
        float decodeIntervalSeconds = 0;
        float stepSeconds = 0;
        float leftContextSeconds = 0;
        float rightContextSeconds = 0;
        int maxContextChunks = 0;
        int beamSize = 0;
        bool confirmsPrefix = false;
        std::string language;
        float temperature = 0;
        int maxTokens = 0;
        int confirmAfterUpdates = 0;
        int rollbackTokens = 0;
        int minimumNewTokens = 0;
        bool reportsProvisional = false;
        friend bool operator==(const StreamingConfiguration&, const StreamingConfiguration&) = default;
    };
    struct DisplayUpdate {
        std::string confirmed;
        std::string provisional;
        friend bool operator==(const DisplayUpdate&, const DisplayUpdate&) = default;
    };
    struct FinalText {
        std::string text;
        friend bool operator==(const FinalText&, const FinalText&) = default;
    };
    struct OtherStreamingEvent {
        friend bool operator==(const OtherStreamingEvent&, const OtherStreamingEvent&) = default;
    };
    using StreamingEvent = std::variant<DisplayUpdate, FinalText, OtherStreamingEvent>;
    // Live recognition fed with samples as they arrive; its events come from the package's threads.
    class StreamingInferenceSession {
    public:
        virtual ~StreamingInferenceSession() = default;
        virtual void feed(const FloatArray& samples) = 0;
        // The session then sends its final event.
        virtual void endInput() = 0;
        virtual void cancel() = 0;
        virtual platform::AsyncStream<StreamingEvent>& events() = 0;
    };

    class Qwen3ASRModel {
    public:
        virtual ~Qwen3ASRModel() = default;
        virtual GenerationStream generateStream(const FloatArray& audio, const Qwen3StreamParameters& parameters) = 0;
        virtual std::shared_ptr<StreamingInferenceSession> makeStreamingSession(const StreamingConfiguration& configuration) = 0;
    };
    class GraniteSpeechModel {
    public:
        virtual ~GraniteSpeechModel() = default;
        virtual GenerationStream generateStream(const FloatArray& audio, const GraniteStreamParameters& parameters) = 0;
    };

    virtual ~MLXSpeechPackage() = default;

    // Blocking loads from a checkpoint folder.
    virtual std::shared_ptr<SenseVoiceModel> loadSenseVoice(const std::filesystem::path& folder) = 0;
    virtual std::shared_ptr<GenerationModel> loadParakeet(const std::filesystem::path& folder, ComputeDataType dataType) = 0;
    virtual std::shared_ptr<GenerationModel> loadCohere(const std::filesystem::path& folder) = 0;
    virtual std::shared_ptr<GenerationModel> loadVoxtralRealtime(const std::filesystem::path& folder) = 0;
    virtual std::shared_ptr<GenerationModel> loadFireRed(const std::filesystem::path& folder) = 0;
    // Awaited loads.
    virtual QCoro::Task<std::shared_ptr<Qwen3ASRModel>> loadQwen3ASR(std::filesystem::path folder) = 0;
    virtual QCoro::Task<std::shared_ptr<GenerationModel>> loadGLMASR(std::filesystem::path folder) = 0;
    virtual QCoro::Task<std::shared_ptr<GraniteSpeechModel>> loadGranite(std::filesystem::path folder) = 0;

    // Returns freed model memory to the system at once.
    virtual void clearMemoryCache() = 0;
};

}  // namespace sonatra
