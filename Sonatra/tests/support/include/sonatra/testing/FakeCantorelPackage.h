#pragma once

#include <sonatra/engines/packages/CantorelPackage.h>
#include <sonatra/testing/FakePackageCalls.h>

#include <base/JsonCoding.h>

#include <platform/testing/ThreadGate.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace sonatra::testing {

// Writes the folder of a repository id in a fake hub cache, with its script; every key is
// optional:
//   "loadError": text          loading the repository throws FakePackageError with it
//   "sampleRate": n            the rate the model declares (16000)
//   "text", "language", "confidence"   what a whole-clip call returns
//   "transcribeError": text    a whole-clip call (or session creation) throws it
//   "pushes": [[partial…]…]    what each push returns in turn (a partial: {"text", "isFinal"})
//   "pending": partial         the Parakeet EOU pending partial
//   "finalize": [partial…]     what finalising returns; "finalizeError": text throws instead
//   "holdCalls": true          a blocking whole-clip call waits for releaseCall() (a test holds
//                              `held`'s Opening, so that none waits on once it has ended)
void writeCantorelRepository(const std::filesystem::path& hubCache, const std::string& repository,
                             const base::Json& script = base::Json::object());

// The Cantorel packages over a fake hub cache, with a voice-activity model that finds speech at
// the energy edges of the audio and a speaker embedder that maps a burst's pitch (to the nearest
// 100 Hz) to a 2-D unit vector at pitch ÷ 1000 radians. Records every call.
class FakeCantorelPackage : public CantorelPackage {
public:
    explicit FakeCantorelPackage(std::filesystem::path hubCache);

    QCoro::Task<std::shared_ptr<Qwen3Model>> loadQwen3(std::string repository, LoadOptions options) override;
    QCoro::Task<std::shared_ptr<WhisperModel>> loadWhisper(std::string repository, LoadOptions options) override;
    QCoro::Task<std::shared_ptr<ParakeetTDTModel>> loadParakeetTDT(std::string repository, LoadOptions options,
                                                                  std::optional<std::string> encoderVariant) override;
    QCoro::Task<std::shared_ptr<OmnilingualModel>> loadOmnilingualCoreML(std::string repository, LoadOptions options) override;
    QCoro::Task<std::shared_ptr<OmnilingualModel>> loadOmnilingualMLX(std::string repository, OmnilingualSize size, int bits,
                                                                      LoadOptions options) override;
    QCoro::Task<std::shared_ptr<NemotronModel>> loadNemotron(std::string repository, ProgressCallback progress) override;
    QCoro::Task<std::shared_ptr<ParakeetEOUModel>> loadParakeetEOU(std::string repository, ProgressCallback progress) override;
    QCoro::Task<std::shared_ptr<VADModel>> loadVAD(LoadOptions options) override;
    QCoro::Task<std::shared_ptr<SpeakerEmbeddingModel>> loadSpeakerEmbedding(LoadOptions options) override;
    std::shared_ptr<VADProcessor> makeVADProcessor(std::shared_ptr<VADModel> model) override;
    float cosineSimilarity(const std::vector<float>& a, const std::vector<float>& b) override;

    // The embedding of a burst of this pitch.
    static std::vector<float> embeddingForPitch(double hertz);
    // Lets one held whole-clip call go on.
    void releaseCall() { held->pass(); }

    const std::shared_ptr<FakePackageCalls> calls = std::make_shared<FakePackageCalls>();
    const std::shared_ptr<platform::testing::ThreadGate> held = std::make_shared<platform::testing::ThreadGate>();
    bool failVADLoad = false;

    class Model;

private:
    std::shared_ptr<Model> load(const std::string& call, const std::string& repository, base::Json arguments);

    const std::filesystem::path hubCache_;
};

}  // namespace sonatra::testing
