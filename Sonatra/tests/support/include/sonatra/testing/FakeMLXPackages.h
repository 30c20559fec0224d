#pragma once

#include <sonatra/engines/packages/MLXSpeechPackage.h>
#include <sonatra/engines/packages/VoxtralPackage.h>
#include <sonatra/testing/FakePackageCalls.h>

#include <base/JsonCoding.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace sonatra::testing {

// Writes an MLX checkpoint folder in the shape the model store accepts (config.json and a small
// model.safetensors, am.mvn for "senseVoice", a tokenizer ".model" for "cohere"). config.json
// names the kind the fake loads it as ("senseVoice", "parakeet", "cohere", "voxtralRealtime",
// "fireRed", "qwen3ASR", "glmASR", "granite", or "voxtral" for the Voxtral package) and holds the
// script, whose keys are all optional:
//   "loadError": text     the load throws FakePackageError with it
//   "text", "language"    the one-shot output (and the Voxtral transcript)
//   "events": [ {"text": piece} | {"info": message} | {"final": {"text": …, "language": …}} ]
//   "generateError": text generation throws it, or a stream ends with it after its events
//   "holdStream": true    a stream stays open after its events (see lastStream)
//   "finalOnEndInput": text   a streaming inference session's final event once its input ends
void writeMLXModelFolder(const std::filesystem::path& folder, const std::string& kind, const base::Json& script = base::Json::object());

// The MLX speech package over scripted folders. Records every call; blocking calls record the
// thread they ran on.
class FakeMLXSpeechPackage : public MLXSpeechPackage {
public:
    FakeMLXSpeechPackage();

    std::shared_ptr<SenseVoiceModel> loadSenseVoice(const std::filesystem::path& folder) override;
    std::shared_ptr<GenerationModel> loadParakeet(const std::filesystem::path& folder, ComputeDataType dataType) override;
    std::shared_ptr<GenerationModel> loadCohere(const std::filesystem::path& folder) override;
    std::shared_ptr<GenerationModel> loadVoxtralRealtime(const std::filesystem::path& folder) override;
    std::shared_ptr<GenerationModel> loadFireRed(const std::filesystem::path& folder) override;
    QCoro::Task<std::shared_ptr<Qwen3ASRModel>> loadQwen3ASR(std::filesystem::path folder) override;
    QCoro::Task<std::shared_ptr<GenerationModel>> loadGLMASR(std::filesystem::path folder) override;
    QCoro::Task<std::shared_ptr<GraniteSpeechModel>> loadGranite(std::filesystem::path folder) override;
    void clearMemoryCache() override;

    // The producer end of the newest stream a model started, to add events by hand.
    GenerationStream::Continuation lastStream() const;
    // The producer end of the newest streaming inference session's events.
    platform::AsyncStream<StreamingEvent>::Continuation lastStreamingSession() const;

    const std::shared_ptr<FakePackageCalls> calls = std::make_shared<FakePackageCalls>();

    class Model;

private:
    std::shared_ptr<Model> load(const std::string& call, const std::filesystem::path& folder, const std::string& kind, bool blocking,
                                base::Json arguments = base::Json::object());

    struct Streams;
    std::shared_ptr<Streams> streams_;
};

// The Voxtral package over scripted folders of kind "voxtral".
class FakeVoxtralPackage : public VoxtralPackage {
public:
    std::shared_ptr<Transcriber> makeTranscriber(const std::filesystem::path& folder) override;

    const std::shared_ptr<FakePackageCalls> calls = std::make_shared<FakePackageCalls>();
};

}  // namespace sonatra::testing
