#pragma once

#include <QCoro/QCoroTask>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sonatra {

// The Cantorel family of on-device speech-engine packages: speech-to-text models loaded by hub
// repository id, a voice-activity model and a speaker-embedding model. Calls named blocking may
// take seconds and are made off the main thread.
class CantorelPackage {
public:
    using Samples = std::vector<float>;  // mono 32-bit float samples
    using ProgressCallback = std::function<void(double fraction)>;

    enum class OmnilingualSize { size300M, size1B, size3B, size7B };  // smallest first

    // How a pretrained model is fetched: no cache directory is the package's own cache.
    struct LoadOptions {
        std::optional<std::filesystem::path> cacheDirectory;
        bool online = true;
        ProgressCallback progress;
    };
    struct RecognitionRecord {
        std::string text;
        std::optional<std::string> language;
        float confidence = 0;
        friend bool operator==(const RecognitionRecord&, const RecognitionRecord&) = default;
    };
    struct Partial {
        std::string text;
        bool isFinal = false;
        friend bool operator==(const Partial&, const Partial&) = default;
    };
    struct WordBoosting {
        std::vector<std::string> phrases;
        float boostWeight = 0;
        float contextScore = 0;
        float depthScaling = 0;
        friend bool operator==(const WordBoosting&, const WordBoosting&) = default;
    };
    enum class VADEvent { speechStart, speechEnd };

    // A loaded model; release frees it (awaited).
    class Model {
    public:
        virtual ~Model() = default;
        virtual QCoro::Task<void> release() = 0;
    };
    class SpeechModel : public Model {
    public:
        virtual int sampleRate() const = 0;  // the rate the model wants its samples at
    };
    class Qwen3Model : public SpeechModel {
    public:
        virtual std::string transcribe(const Samples& samples, int sampleRate, const std::optional<std::string>& language) = 0;  // blocking
    };
    class WhisperModel : public SpeechModel {
    public:
        virtual QCoro::Task<RecognitionRecord> transcribe(Samples samples, int sampleRate, std::optional<std::string> language) = 0;
    };
    class ParakeetTDTModel : public SpeechModel {
    public:
        virtual RecognitionRecord transcribe(const Samples& samples, int sampleRate, const std::optional<std::string>& language) = 0;  // blocking
    };
    class OmnilingualModel : public SpeechModel {
    public:
        virtual std::string transcribe(const Samples& samples, int sampleRate) = 0;  // blocking
    };
    // The recognition state of one live session.
    class StreamingSession {
    public:
        virtual ~StreamingSession() = default;
        virtual std::vector<Partial> push(const Samples& samples) = 0;
        virtual std::optional<Partial> pendingPartial() = 0;
        virtual std::vector<Partial> finalize() = 0;
    };
    class NemotronModel : public SpeechModel {
    public:
        // Blocking.
        virtual std::string transcribe(const Samples& samples, int sampleRate, const std::optional<std::string>& language, bool option,
                                       const std::optional<WordBoosting>& boosting) = 0;
        virtual std::shared_ptr<StreamingSession> makeSession(const std::optional<std::string>& language,
                                                              const std::optional<WordBoosting>& boosting) = 0;
    };
    class ParakeetEOUModel : public SpeechModel {
    public:
        virtual std::string transcribe(const Samples& samples, int sampleRate, const std::optional<std::string>& language) = 0;  // blocking
        virtual std::shared_ptr<StreamingSession> makeSession() = 0;
    };
    class VADModel : public Model {};
    // Keeps the detection state across blocks.
    class VADProcessor {
    public:
        virtual ~VADProcessor() = default;
        virtual std::vector<VADEvent> process(const Samples& samples) = 0;
        virtual void reset() = 0;
    };
    class SpeakerEmbeddingModel : public Model {
    public:
        virtual std::vector<float> embedding(const Samples& samples, int sampleRate) = 0;
    };

    virtual ~CantorelPackage() = default;

    virtual QCoro::Task<std::shared_ptr<Qwen3Model>> loadQwen3(std::string repository, LoadOptions options) = 0;
    virtual QCoro::Task<std::shared_ptr<WhisperModel>> loadWhisper(std::string repository, LoadOptions options) = 0;
    // No encoder variant: the package's default.
    virtual QCoro::Task<std::shared_ptr<ParakeetTDTModel>> loadParakeetTDT(std::string repository, LoadOptions options,
                                                                          std::optional<std::string> encoderVariant) = 0;
    virtual QCoro::Task<std::shared_ptr<OmnilingualModel>> loadOmnilingualCoreML(std::string repository, LoadOptions options) = 0;
    virtual QCoro::Task<std::shared_ptr<OmnilingualModel>> loadOmnilingualMLX(std::string repository, OmnilingualSize size, int bits,
                                                                              LoadOptions options) = 0;
    virtual QCoro::Task<std::shared_ptr<NemotronModel>> loadNemotron(std::string repository, ProgressCallback progress) = 0;
    virtual QCoro::Task<std::shared_ptr<ParakeetEOUModel>> loadParakeetEOU(std::string repository, ProgressCallback progress) = 0;
    // The package's default model and first engine choice.
    virtual QCoro::Task<std::shared_ptr<VADModel>> loadVAD(LoadOptions options) = 0;
    virtual QCoro::Task<std::shared_ptr<SpeakerEmbeddingModel>> loadSpeakerEmbedding(LoadOptions options) = 0;
    // A processor over the model with the package's default configuration for it.
    virtual std::shared_ptr<VADProcessor> makeVADProcessor(std::shared_ptr<VADModel> model) = 0;
    virtual float cosineSimilarity(const std::vector<float>& a, const std::vector<float>& b) = 0;
};

}  // namespace sonatra
