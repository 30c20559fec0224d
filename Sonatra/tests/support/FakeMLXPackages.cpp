/*
 * Stands in for the speech packages by replaying a script. writeMLXModelFolder stores a kind and a
 * script in config.json, the load methods read them back through loadScript, and the models made
 * from them return the scripted text, events or errors. Calls are recorded before the script is
 * consulted, so one that fails still shows in the record. The newest stream and streaming session
 * leave their continuations in Streams, where a test can fetch them to send further events.
 */
#include <sonatra/testing/FakeMLXPackages.h>

#include <platform/testing/Testing.h>

#include <fstream>
#include <optional>

namespace sonatra::testing {

namespace {

// Only the length and the first sample are recorded: {0.5, 0.1} becomes samples 2 and first 0.5.
// Empty audio gives 0.0, as front() must not be called on it.
base::Json audioArguments(const MLXSpeechPackage::FloatArray& audio) {
    return {{"samples", audio.size()}, {"first", audio.empty() ? 0.0 : audio.front()}};
}

// The three overloads are chosen by parameter type, so each recorded call keeps exactly the fields
// of its own parameters.
base::Json json(const MLXSpeechPackage::GenerateParameters& p) {
    return {{"maxTokens", p.maxTokens},         {"temperature", p.temperature},   {"topP", p.topP},
            {"topK", p.topK},                   {"verbose", p.verbose},           {"language", optionalText(p.language)},
            {"chunkDuration", p.chunkDuration}, {"minChunkDuration", p.minChunkDuration}, {"factor", p.factor},
            {"count", p.count}};
}

base::Json json(const MLXSpeechPackage::Qwen3StreamParameters& p) {
    return {{"maxTokens", p.maxTokens},         {"temperature", p.temperature},           {"context", p.context},
            {"language", optionalText(p.language)}, {"chunkDuration", p.chunkDuration}, {"minChunkDuration", p.minChunkDuration},
            {"factor", p.factor},               {"count", p.count}};
}

base::Json json(const MLXSpeechPackage::GraniteStreamParameters& p) {
    return {{"maxTokens", p.maxTokens}, {"temperature", p.temperature}, {"prompt", optionalText(p.prompt)},
            {"secondText", optionalText(p.secondText)}};
}

// A record without text gives an empty string, and one without a language leaves that field as it
// was constructed. Serves both one-shot results and "final" events.
MLXSpeechPackage::Output outputFrom(const base::Json& record) {
    MLXSpeechPackage::Output output;
    output.text = record.value("text", "");
    if (record.contains("language")) output.language = record["language"].get<std::string>();
    return output;
}

// The folder's script, checked to hold the kind being loaded.
base::Json loadScript(const std::filesystem::path& folder, const std::string& kind) {
    auto config = readPackageDocument(folder, "config.json");
    auto found = config.value("kind", "");
    // Checked before loadError, so loading a folder as the wrong kind reports the mismatch even if
    // the script holds an error of its own.
    if (found != kind) throw FakePackageError("The folder holds a " + found + " checkpoint, not " + kind);
    const auto& script = config["script"];
    if (script.contains("loadError")) throw FakePackageError(script["loadError"].get<std::string>());
    // Returned by value, because script refers into config, which ends here.
    return script;
}

// For calls that return a result directly. stream() reads the same key but delivers the error
// through the stream.
void throwScriptedGenerationError(const base::Json& script) {
    if (script.contains("generateError")) throw FakePackageError(script["generateError"].get<std::string>());
}

}  // namespace

// The kind has to be spelled exactly as the load methods pass it, for instance "qwen3ASR", since
// loadScript compares the strings.
void writeMLXModelFolder(const std::filesystem::path& folder, const std::string& kind, const base::Json& script) {
    std::filesystem::create_directories(folder);
    platform::testing::writeFile(folder / "config.json", base::writeJson({{"kind", kind}, {"script", script}}));
    platform::testing::writeFile(folder / "model.safetensors", "fake weights");
    // These two kinds get one more file in their folder; its content is a mere placeholder.
    if (kind == "senseVoice") platform::testing::writeFile(folder / "am.mvn", "fake normalisation");
    if (kind == "cohere") platform::testing::writeFile(folder / "tokenizer.model", "fake tokenizer");
}

// Shared by the package and its models, so it outlives whichever goes first. The mutex guards both
// continuations, which stay empty until a stream or session is made.
struct FakeMLXSpeechPackage::Streams {
    std::mutex mutex;
    std::optional<GenerationStream::Continuation> last;
    std::optional<platform::AsyncStream<StreamingEvent>::Continuation> lastStreaming;
};

namespace {

using StreamingEvents = platform::AsyncStream<MLXSpeechPackage::StreamingEvent>;

// Takes in audio without reacting to it: feed and cancel only record the call. Apart from the
// scripted final text, events reach the consumer through the continuation that
// makeStreamingSession puts in Streams.
class FakeStreamingSession : public MLXSpeechPackage::StreamingInferenceSession {
public:
    FakeStreamingSession(base::Json script, std::shared_ptr<FakePackageCalls> calls, std::pair<StreamingEvents, StreamingEvents::Continuation> stream)
        : script_(std::move(script)), calls_(std::move(calls)), events_(std::move(stream.first)), continuation_(std::move(stream.second)) {}

    void feed(const MLXSpeechPackage::FloatArray& samples) override { calls_->record("streaming.feed", {{"samples", samples.size()}}, false); }
    void endInput() override {
        calls_->record("streaming.endInput", base::Json::object(), false);
        // The final text does not finish the stream; it stays open until someone finishes it
        // through the continuation.
        if (script_.contains("finalOnEndInput")) continuation_.yield(MLXSpeechPackage::FinalText{script_["finalOnEndInput"].get<std::string>()});
    }
    void cancel() override { calls_->record("streaming.cancel", base::Json::object(), false); }
    // Refers to a member, so the session has to outlive whoever reads the events.
    StreamingEvents& events() override { return events_; }
    StreamingEvents::Continuation continuation() const { return continuation_; }

private:
    const base::Json script_;
    const std::shared_ptr<FakePackageCalls> calls_;
    StreamingEvents events_;
    StreamingEvents::Continuation continuation_;
};

}  // namespace

FakeMLXSpeechPackage::FakeMLXSpeechPackage() : streams_(std::make_shared<Streams>()) {}

// One class implements all four model interfaces, so a single load can serve them all. The
// overloads differ in the name and arguments they record, then share oneShot or stream. The last
// argument of record is true for one-shot calls and false for streaming ones.
class FakeMLXSpeechPackage::Model : public SenseVoiceModel, public GenerationModel, public Qwen3ASRModel, public GraniteSpeechModel {
public:
    Model(base::Json script, std::shared_ptr<FakePackageCalls> calls, std::shared_ptr<Streams> streams)
        : script_(std::move(script)), calls_(std::move(calls)), streams_(std::move(streams)) {}

    Output generate(const FloatArray& audio, const std::string& language, bool useITN, bool verbose) override {
        calls_->record("senseVoice.generate", {{"audio", audioArguments(audio)}, {"language", language}, {"useITN", useITN}, {"verbose", verbose}},
                       true);
        return oneShot();
    }
    Output generate(const FloatArray& audio, const GenerateParameters& parameters) override {
        calls_->record("generate", {{"audio", audioArguments(audio)}, {"parameters", json(parameters)}}, true);
        return oneShot();
    }
    GenerationStream generateStream(const FloatArray& audio, const GenerateParameters& parameters) override {
        calls_->record("generateStream", {{"audio", audioArguments(audio)}, {"parameters", json(parameters)}}, false);
        return stream();
    }
    GenerationStream generateStream(const FloatArray& audio, const Qwen3StreamParameters& parameters) override {
        calls_->record("qwen3.generateStream", {{"audio", audioArguments(audio)}, {"parameters", json(parameters)}}, false);
        return stream();
    }
    GenerationStream generateStream(const FloatArray& audio, const GraniteStreamParameters& parameters) override {
        calls_->record("granite.generateStream", {{"audio", audioArguments(audio)}, {"parameters", json(parameters)}}, false);
        return stream();
    }

    std::shared_ptr<StreamingInferenceSession> makeStreamingSession(const StreamingConfiguration& c) override {
        // The configuration is recorded as a plain array without names, so its order is what tests
        // compare; a field added in the middle shifts all that follow.
        calls_->record("makeStreamingSession",
                       {{"configuration",
                         {c.decodeIntervalSeconds, c.stepSeconds, c.leftContextSeconds, c.rightContextSeconds, c.maxContextChunks, c.beamSize,
                          c.confirmsPrefix, c.language, c.temperature, c.maxTokens, c.confirmAfterUpdates, c.rollbackTokens, c.minimumNewTokens,
                          c.reportsProvisional}}},
                       false);
        auto session = std::make_shared<FakeStreamingSession>(script_, calls_, StreamingEvents::make());
        std::lock_guard lock(streams_->mutex);
        // A later session replaces this one, so lastStreamingSession gives the newest.
        streams_->lastStreaming = session->continuation();
        return session;
    }

private:
    // An error in the script wins over its text when both are present.
    Output oneShot() const {
        throwScriptedGenerationError(script_);
        return outputFrom(script_);
    }

    // The scripted events are yielded before the caller has the stream, so this relies on the
    // stream keeping them until they are read.
    GenerationStream stream() const {
        auto [events, continuation] = GenerationStream::make();
        // Set before any finish below, so that an immediate end is not missed. The lambda owns a
        // share of the recorder and does not need the model to be alive.
        continuation.setOnTermination([calls = calls_] { calls->record("streamEnded", base::Json::object(), false); });
        for (const auto& event : script_.value("events", base::Json::array())) {
            // One event may carry several keys, which go out in this order: {"text": "a", "final":
            // {"text": "ab"}} yields the piece "a" and then the output "ab".
            if (event.contains("text")) continuation.yield(TextPiece{event["text"].get<std::string>()});
            if (event.contains("info")) continuation.yield(Info{event["info"].get<std::string>()});
            if (event.contains("final")) continuation.yield(outputFrom(event["final"]));
        }
        // The error arrives after the scripted events and takes precedence over holdStream. With
        // holdStream alone the stream stays open, to be continued through lastStream.
        if (script_.contains("generateError"))
            continuation.finish(std::make_exception_ptr(FakePackageError(script_["generateError"].get<std::string>())));
        else if (!script_.value("holdStream", false))
            continuation.finish();
        std::lock_guard lock(streams_->mutex);
        streams_->last = continuation;
        // The move has to be written out, because a structured binding is not moved implicitly on
        // return.
        return std::move(events);
    }

    const base::Json script_;
    const std::shared_ptr<FakePackageCalls> calls_;
    const std::shared_ptr<Streams> streams_;
};

std::shared_ptr<FakeMLXSpeechPackage::Model> FakeMLXSpeechPackage::load(const std::string& call, const std::filesystem::path& folder,
                                                                        const std::string& kind, bool blocking, base::Json arguments) {
    // The folder joins any arguments specific to the call, such as the data type for Parakeet.
    arguments["folder"] = folder.string();
    calls->record(call, std::move(arguments), blocking);
    return std::make_shared<Model>(loadScript(folder, kind), calls, streams_);
}

std::shared_ptr<MLXSpeechPackage::SenseVoiceModel> FakeMLXSpeechPackage::loadSenseVoice(const std::filesystem::path& folder) {
    return load("loadSenseVoice", folder, "senseVoice", true);
}

std::shared_ptr<MLXSpeechPackage::GenerationModel> FakeMLXSpeechPackage::loadParakeet(const std::filesystem::path& folder,
                                                                                      ComputeDataType dataType) {
    // Any other data type is recorded as "?", so an unexpected choice shows up in the record.
    return load("loadParakeet", folder, "parakeet", true, {{"dataType", dataType == ComputeDataType::bfloat16 ? "bfloat16" : "?"}});
}

std::shared_ptr<MLXSpeechPackage::GenerationModel> FakeMLXSpeechPackage::loadCohere(const std::filesystem::path& folder) {
    return load("loadCohere", folder, "cohere", true);
}

std::shared_ptr<MLXSpeechPackage::GenerationModel> FakeMLXSpeechPackage::loadVoxtralRealtime(const std::filesystem::path& folder) {
    return load("loadVoxtralRealtime", folder, "voxtralRealtime", true);
}

std::shared_ptr<MLXSpeechPackage::GenerationModel> FakeMLXSpeechPackage::loadFireRed(const std::filesystem::path& folder) {
    return load("loadFireRed", folder, "fireRed", true);
}

// The folder is taken by value so that the coroutine owns its copy. An error thrown by load is
// kept in the task and rethrown where the task is awaited.
QCoro::Task<std::shared_ptr<MLXSpeechPackage::Qwen3ASRModel>> FakeMLXSpeechPackage::loadQwen3ASR(std::filesystem::path folder) {
    co_return load("loadQwen3ASR", folder, "qwen3ASR", false);
}

QCoro::Task<std::shared_ptr<MLXSpeechPackage::GenerationModel>> FakeMLXSpeechPackage::loadGLMASR(std::filesystem::path folder) {
    co_return load("loadGLMASR", folder, "glmASR", false);
}

QCoro::Task<std::shared_ptr<MLXSpeechPackage::GraniteSpeechModel>> FakeMLXSpeechPackage::loadGranite(std::filesystem::path folder) {
    co_return load("loadGranite", folder, "granite", false);
}

void FakeMLXSpeechPackage::clearMemoryCache() { calls->record("clearMemoryCache", base::Json::object(), true); }

// Hands out a copy of the continuation taken under the lock. It is kept even when the script
// already finished the stream; before any stream was started this throws.
MLXSpeechPackage::GenerationStream::Continuation FakeMLXSpeechPackage::lastStream() const {
    std::lock_guard lock(streams_->mutex);
    if (!streams_->last) throw std::logic_error("no stream was started");
    return *streams_->last;
}

platform::AsyncStream<MLXSpeechPackage::StreamingEvent>::Continuation FakeMLXSpeechPackage::lastStreamingSession() const {
    std::lock_guard lock(streams_->mutex);
    if (!streams_->lastStreaming) throw std::logic_error("no streaming session was made");
    return *streams_->lastStreaming;
}

namespace {

// Knows one-shot transcription only, so it needs the script and the recorder but no Streams.
class FakeVoxtralTranscriber : public VoxtralPackage::Transcriber {
public:
    FakeVoxtralTranscriber(base::Json script, std::shared_ptr<FakePackageCalls> calls) : script_(std::move(script)), calls_(std::move(calls)) {}

    std::string transcribe(const MLXSpeechPackage::FloatArray& audio, float temperature) override {
        calls_->record("voxtral.transcribe", {{"audio", audioArguments(audio)}, {"temperature", temperature}}, true);
        throwScriptedGenerationError(script_);
        return script_.value("text", "");
    }

private:
    const base::Json script_;
    const std::shared_ptr<FakePackageCalls> calls_;
};

}  // namespace

// The kind "voxtral" is separate from "voxtralRealtime", and a folder written for one does not
// load as the other.
std::shared_ptr<VoxtralPackage::Transcriber> FakeVoxtralPackage::makeTranscriber(const std::filesystem::path& folder) {
    calls->record("makeTranscriber", {{"folder", folder.string()}}, true);
    return std::make_shared<FakeVoxtralTranscriber>(loadScript(folder, "voxtral"), calls);
}

}  // namespace sonatra::testing
