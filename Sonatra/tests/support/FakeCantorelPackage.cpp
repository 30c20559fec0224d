/*
 * Stands in for the Cantorel speech package, with behaviour read from the script.json in a
 * repository's folder under the hub cache. writeCantorelRepository() puts the script there, a load
 * call parses it, and the resulting Model answers transcriptions and opens sessions from it. Voice
 * activity and speaker embeddings are computed from the samples instead, so a test steers them
 * with loud, quiet or pitched audio. Package, models, sessions and VAD processors log to one
 * shared FakePackageCalls, and a shared gate can hold transcriptions until a test opens it.
 */
#include <sonatra/testing/FakeCantorelPackage.h>

#include <cmath>
#include <fstream>
#include <mutex>

namespace sonatra::testing {

namespace {

using Package = CantorelPackage;

base::Json loadArguments(const Package::LoadOptions& options) {
    // A missing directory is logged as null, which keeps it apart from an empty path. The progress
    // callback is logged only as present or absent, since a function has no JSON form.
    return {{"cacheDirectory", options.cacheDirectory ? base::Json(options.cacheDirectory->string()) : base::Json(nullptr)},
            {"online", options.online},
            {"progress", static_cast<bool>(options.progress)}};
}

base::Json samplesArguments(const Package::Samples& samples, int rate) {
    // Size, rate and first sample identify the audio without copying it all into the log. The
    // empty check comes first because front() needs at least one element.
    return {{"samples", samples.size()}, {"rate", rate}, {"first", samples.empty() ? 0.0 : samples.front()}};
}

// Both keys are optional in a script: an entry of {"text": "hi"} gives a partial that is not
// final.
Package::Partial partialFrom(const base::Json& json) { return {json.value("text", ""), json.value("isFinal", false)}; }

std::vector<Package::Partial> partialsFrom(const base::Json& list) {
    std::vector<Package::Partial> partials;
    for (const auto& entry : list) partials.push_back(partialFrom(entry));
    return partials;
}

void throwIfScripted(const base::Json& script, const char* key) {
    // The key's value becomes the error message, so it must be a string. Without the key the call
    // goes on normally, which lets callers invoke this unconditionally.
    if (script.contains(key)) throw FakePackageError(script[key].get<std::string>());
}

// Replays a scripted streaming session. What it returns depends on how many times push() was
// called, not on the audio, of which only the length is logged. Each session has its own copy of
// the script and its own position, so two sessions of one model both start at the first entry.
class FakeSession : public Package::StreamingSession {
public:
    FakeSession(base::Json script, std::shared_ptr<FakePackageCalls> calls) : script_(std::move(script)), calls_(std::move(calls)) {}

    std::vector<Package::Partial> push(const Package::Samples& samples) override {
        calls_->record("session.push", {{"samples", samples.size()}}, true);
        const auto& pushes = script_.value("pushes", base::Json::array());
        // One entry of "pushes" is a list of partials and serves one call. With [[a], [], [b]] the
        // first push gives a, the second nothing, the third b, and later pushes give nothing.
        return pushed_ < pushes.size() ? partialsFrom(pushes[pushed_++]) : std::vector<Package::Partial>{};
    }
    std::optional<Package::Partial> pendingPartial() override {
        calls_->record("session.pendingPartial", base::Json::object(), true);
        // The pending partial is not used up by asking: repeated calls give the same one. The
        // check has to precede the lookup, because script_ is const and indexing it cannot add a
        // missing key.
        if (!script_.contains("pending")) return std::nullopt;
        return partialFrom(script_["pending"]);
    }
    std::vector<Package::Partial> finalize() override {
        calls_->record("session.finalize", base::Json::object(), true);
        // Runs after the call is recorded, so a failed finalize still shows in the log.
        throwIfScripted(script_, "finalizeError");
        return partialsFrom(script_.value("finalize", base::Json::array()));
    }

private:
    const base::Json script_;
    const std::shared_ptr<FakePackageCalls> calls_;
    std::size_t pushed_ = 0;
};

// Speech where 10 ms windows are louder than a quiet threshold.
class EnergyVADProcessor : public Package::VADProcessor {
public:
    explicit EnergyVADProcessor(std::shared_ptr<FakePackageCalls> calls) : calls_(std::move(calls)) {}

    // Reports changes between quiet and loud, at most one event per window. The last state carries
    // over to the next call, so speech spanning two calls gives one speechStart. Windows
    // themselves do not carry over: each call starts a new one at its first sample.
    std::vector<Package::VADEvent> process(const Package::Samples& samples) override {
        calls_->record("vad.process", {{"samples", samples.size()}}, true);
        std::vector<Package::VADEvent> events;
        for (std::size_t start = 0; start < samples.size(); start += window) {
            // The last window may be short: 400 samples make windows of 160, 160 and 80. Dividing
            // by the real length below keeps its loudness comparable with that of full windows,
            // and the loop condition ensures the length is never zero.
            const std::size_t end = std::min(start + window, samples.size());
            double energy = 0;
            for (std::size_t i = start; i < end; ++i) energy += samples[i] * samples[i];
            // Root mean square of the window: a constant sample value of 0.02 counts as loud,
            // 0.005 as quiet.
            const bool loud = std::sqrt(energy / static_cast<double>(end - start)) > 0.01;
            if (loud != inSpeech_) events.push_back(loud ? Package::VADEvent::speechStart : Package::VADEvent::speechEnd);
            inSpeech_ = loud;
        }
        return events;
    }
    void reset() override {
        calls_->record("vad.reset", base::Json::object(), true);
        // Forgets ongoing speech without an event, so loud audio after a reset gives a new
        // speechStart.
        inSpeech_ = false;
    }

private:
    static constexpr std::size_t window = 160;
    const std::shared_ptr<FakePackageCalls> calls_;
    bool inSpeech_ = false;
};

}  // namespace

// One class implements seven of the model interfaces, so load() can return the same object type
// for nearly every loader. Which overload runs follows from the interface the caller holds. The
// Parakeet TDT interface is left to a wrapper, because its transcribe takes the same parameters as
// the string-returning one here, and C++ cannot overload on the return type alone.
class FakeCantorelPackage::Model : public Qwen3Model,
                                   public WhisperModel,
                                   public OmnilingualModel,
                                   public NemotronModel,
                                   public ParakeetEOUModel,
                                   public VADModel,
                                   public SpeakerEmbeddingModel {
public:
    Model(std::string name, base::Json script, std::shared_ptr<FakePackageCalls> calls, std::shared_ptr<platform::testing::ThreadGate> held)
        : name_(std::move(name)), script_(std::move(script)), calls_(std::move(calls)), held_(std::move(held)) {}

    QCoro::Task<void> release() override {
        calls_->record("release", {{"model", name_}}, false);
        co_return;
    }
    int sampleRate() const override { return script_.value("sampleRate", 16000); }

    std::string transcribe(const Samples& samples, int rate, const std::optional<std::string>& language) override {
        calls_->record("transcribe", {{"audio", samplesArguments(samples, rate)}, {"language", optionalText(language)}}, true);
        return text();
    }
    QCoro::Task<RecognitionRecord> transcribe(Samples samples, int rate, std::optional<std::string> language) override {
        // Logged under its own name, so a test can tell this call from the other transcribe
        // overloads. It does not pass through hold(), so "holdCalls" has no effect on it.
        calls_->record("whisper.transcribe", {{"audio", samplesArguments(samples, rate)}, {"language", optionalText(language)}}, false);
        co_return record();
    }
    // Serves FakeParakeetTDT, and is logged as "transcribe" because that is the method its caller
    // used. It has to call hold() itself, as record() does not.
    RecognitionRecord recognize(const Samples& samples, int rate, const std::optional<std::string>& language) {
        calls_->record("transcribe", {{"audio", samplesArguments(samples, rate)}, {"language", optionalText(language)}}, true);
        hold();
        return record();
    }
    std::string transcribe(const Samples& samples, int rate) override {
        calls_->record("transcribe", {{"audio", samplesArguments(samples, rate)}}, true);
        return text();
    }
    std::string transcribe(const Samples& samples, int rate, const std::optional<std::string>& language, bool option,
                           const std::optional<WordBoosting>& boosting) override {
        calls_->record("transcribe",
                       {{"audio", samplesArguments(samples, rate)}, {"language", optionalText(language)}, {"option", option},
                        {"boosting", boostingArguments(boosting)}},
                       true);
        return text();
    }
    std::shared_ptr<StreamingSession> makeSession(const std::optional<std::string>& language, const std::optional<WordBoosting>& boosting) override {
        calls_->record("makeSession", {{"language", optionalText(language)}, {"boosting", boostingArguments(boosting)}}, true);
        // For this overload "transcribeError" already fails the opening of the session; the one
        // without parameters does not look at the key.
        throwIfScripted(script_, "transcribeError");
        return std::make_shared<FakeSession>(script_, calls_);
    }
    std::shared_ptr<StreamingSession> makeSession() override {
        calls_->record("makeSession", base::Json::object(), true);
        return std::make_shared<FakeSession>(script_, calls_);
    }
    // Estimates the pitch from sign changes and turns it into a vector, so recordings of similar
    // pitch look like the same speaker. Zero counts as positive. Empty or silent audio has no
    // crossings and gets the vector for pitch 0.
    std::vector<float> embedding(const Samples& samples, int rate) override {
        calls_->record("embedding", {{"samples", samples.size()}, {"rate", rate}}, true);
        std::size_t crossings = 0;
        for (std::size_t i = 1; i < samples.size(); ++i)
            if ((samples[i - 1] < 0) != (samples[i] < 0)) ++crossings;
        const double seconds = static_cast<double>(samples.size()) / rate;
        // A wave crosses zero twice per cycle, hence the halving: 440 crossings in one second are
        // 220 Hz. The check on seconds avoids dividing by zero for empty audio.
        return embeddingForPitch(seconds > 0 ? crossings / 2.0 / seconds : 0);
    }

private:
    static base::Json boostingArguments(const std::optional<WordBoosting>& boosting) {
        if (!boosting) return nullptr;
        return {{"phrases", boosting->phrases},
                {"boostWeight", boosting->boostWeight},
                {"contextScore", boosting->contextScore},
                {"depthScaling", boosting->depthScaling}};
    }
    void hold() {
        // Blocks the calling thread, so the gate has to be opened from another one. Only scripts
        // with "holdCalls" set wait here.
        if (script_.value("holdCalls", false)) held_->wait();
    }
    std::string text() {
        // Waits before looking for an error, so a scripted failure also surfaces only once the
        // gate opens.
        hold();
        throwIfScripted(script_, "transcribeError");
        return script_.value("text", "");
    }
    RecognitionRecord record() {
        throwIfScripted(script_, "transcribeError");
        RecognitionRecord record{script_.value("text", ""), std::nullopt, script_.value("confidence", 0.0f)};
        // The language stays unset unless scripted, so a result without a detected language can be
        // tested too.
        if (script_.contains("language")) record.language = script_["language"].get<std::string>();
        return record;
    }

    const std::string name_;
    const base::Json script_;
    const std::shared_ptr<FakePackageCalls> calls_;
    const std::shared_ptr<platform::testing::ThreadGate> held_;
};

namespace {

// Parakeet TDT answers with a record where the others answer with text.
class FakeParakeetTDT : public Package::ParakeetTDTModel {
public:
    // Shares the wrapped model, so release, sample rate and transcription all use that model's
    // script and log.
    explicit FakeParakeetTDT(std::shared_ptr<FakeCantorelPackage::Model> core) : core_(std::move(core)) {}
    QCoro::Task<void> release() override { return core_->release(); }
    int sampleRate() const override { return core_->sampleRate(); }
    Package::RecognitionRecord transcribe(const Package::Samples& samples, int rate, const std::optional<std::string>& language) override {
        return core_->recognize(samples, rate, language);
    }

private:
    const std::shared_ptr<FakeCantorelPackage::Model> core_;
};

}  // namespace

void writeCantorelRepository(const std::filesystem::path& hubCache, const std::string& repository, const base::Json& script) {
    std::filesystem::create_directories(hubCache / repository);
    std::ofstream(hubCache / repository / "script.json", std::ios::binary) << base::writeJson(script);
}

FakeCantorelPackage::FakeCantorelPackage(std::filesystem::path hubCache) : hubCache_(std::move(hubCache)) {}

// Common path of the loaders that name a repository. The script is read once, so changing the file
// later does not affect a model already loaded.
std::shared_ptr<FakeCantorelPackage::Model> FakeCantorelPackage::load(const std::string& call, const std::string& repository,
                                                                      base::Json arguments) {
    arguments["repository"] = repository;
    // Comes before the checks below, so an attempt that fails is logged as well.
    calls->record(call, std::move(arguments), false);
    std::ifstream file(hubCache_ / repository / "script.json", std::ios::binary);
    // An empty name is refused explicitly, since the path would then point to a script.json
    // directly in the hub cache.
    if (repository.empty() || !file) throw FakePackageError("Repository not found: " + repository);
    auto script = base::parseJson(std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>()));
    throwIfScripted(script, "loadError");
    return std::make_shared<Model>(repository, std::move(script), calls, held);
}

QCoro::Task<std::shared_ptr<Package::Qwen3Model>> FakeCantorelPackage::loadQwen3(std::string repository, LoadOptions options) {
    co_return load("loadQwen3", repository, loadArguments(options));
}

QCoro::Task<std::shared_ptr<Package::WhisperModel>> FakeCantorelPackage::loadWhisper(std::string repository, LoadOptions options) {
    co_return load("loadWhisper", repository, loadArguments(options));
}

QCoro::Task<std::shared_ptr<Package::ParakeetTDTModel>> FakeCantorelPackage::loadParakeetTDT(std::string repository, LoadOptions options,
                                                                                              std::optional<std::string> encoderVariant) {
    auto arguments = loadArguments(options);
    arguments["encoderVariant"] = optionalText(encoderVariant);
    co_return std::make_shared<FakeParakeetTDT>(load("loadParakeetTDT", repository, std::move(arguments)));
}

QCoro::Task<std::shared_ptr<Package::OmnilingualModel>> FakeCantorelPackage::loadOmnilingualCoreML(std::string repository, LoadOptions options) {
    co_return load("loadOmnilingualCoreML", repository, loadArguments(options));
}

QCoro::Task<std::shared_ptr<Package::OmnilingualModel>> FakeCantorelPackage::loadOmnilingualMLX(std::string repository, OmnilingualSize size,
                                                                                                int bits, LoadOptions options) {
    // Indexed by the enumerator's numeric value, so the names must keep the enum's order, and a
    // new size needs an entry here.
    static const char* const sizes[] = {"300M", "1B", "3B", "7B"};
    auto arguments = loadArguments(options);
    arguments["size"] = sizes[static_cast<int>(size)];
    arguments["bits"] = bits;
    co_return load("loadOmnilingualMLX", repository, std::move(arguments));
}

QCoro::Task<std::shared_ptr<Package::NemotronModel>> FakeCantorelPackage::loadNemotron(std::string repository, ProgressCallback progress) {
    co_return load("loadNemotron", repository, {{"progress", static_cast<bool>(progress)}});
}

QCoro::Task<std::shared_ptr<Package::ParakeetEOUModel>> FakeCantorelPackage::loadParakeetEOU(std::string repository, ProgressCallback progress) {
    co_return load("loadParakeetEOU", repository, {{"progress", static_cast<bool>(progress)}});
}

QCoro::Task<std::shared_ptr<Package::VADModel>> FakeCantorelPackage::loadVAD(LoadOptions options) {
    calls->record("loadVAD", loadArguments(options), false);
    // Thrown inside a coroutine, so the caller meets the error when awaiting the task, not when
    // making the call.
    if (failVADLoad) throw FakePackageError("The voice-activity model could not be fetched");
    // With an empty script the model uses its defaults: a sample rate of 16000, no held calls and
    // no scripted errors.
    co_return std::make_shared<Model>("vad", base::Json::object(), calls, held);
}

QCoro::Task<std::shared_ptr<Package::SpeakerEmbeddingModel>> FakeCantorelPackage::loadSpeakerEmbedding(LoadOptions options) {
    calls->record("loadSpeakerEmbedding", loadArguments(options), false);
    co_return std::make_shared<Model>("embedder", base::Json::object(), calls, held);
}

std::shared_ptr<Package::VADProcessor> FakeCantorelPackage::makeVADProcessor(std::shared_ptr<VADModel>) {
    calls->record("makeVADProcessor", base::Json::object(), false);
    return std::make_shared<EnergyVADProcessor>(calls);
}

float FakeCantorelPackage::cosineSimilarity(const std::vector<float>& a, const std::vector<float>& b) {
    calls->record("cosineSimilarity", base::Json::object(), false);
    // Vectors from embeddingForPitch() have length 1, so the dot product is already the cosine.
    // Only two components are used, and at() throws for a shorter vector.
    return a.at(0) * b.at(0) + a.at(1) * b.at(1);
}

std::vector<float> FakeCantorelPackage::embeddingForPitch(double hertz) {
    // Rounds to the nearest 100 Hz and maps 1000 Hz to one radian. 220 Hz and 240 Hz both become
    // 0.2 and compare as about 1, while 200 Hz against 1000 Hz gives cos(0.8), about 0.70.
    const double angle = std::round(hertz / 100) * 100 / 1000;
    return {static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))};
}

}  // namespace sonatra::testing
