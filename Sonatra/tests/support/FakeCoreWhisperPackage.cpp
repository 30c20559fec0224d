/*
 * Stands in for the CoreWhisper package, with pipelines that follow the script.json in their model
 * folder. writeCoreWhisperModelFolder() prepares the folder, makePipeline() reads the script, and
 * transcribe() plays it on a pool thread while the caller awaits a future. Configurations,
 * decoding options, progress answers and counters land in a State shared by the package, its
 * pipelines and the pool threads, so access to them goes through its mutex.
 */
#include <sonatra/testing/FakeCoreWhisperPackage.h>

#include <QCoro/QCoroFuture>
#include <QFuture>
#include <QPromise>
#include <QThreadPool>

#include <atomic>
#include <fstream>
#include <variant>

namespace sonatra::testing {

namespace {

using Results = std::vector<CoreWhisperPackage::Result>;
using PlayedOutcome = std::variant<Results, std::exception_ptr>;

// Plays the script's progress reports and returns its results; runs on a pool thread.
Results play(const base::Json& script, const CoreWhisperPackage::ProgressCallback& progress, FakeCoreWhisperPackage::State& state) {
    int reported = 0;
    for (const auto& text : script.value("progress", base::Json::array())) {
        if (!progress) break;
        bool goOn = progress(text.get<std::string>());
        {
            std::lock_guard lock(state.mutex);
            state.progressAnswers.push_back(goOn);
        }
        // Waits after the answer is stored and the mutex released, so a test can inspect the state
        // meanwhile. With a value of 2 the pause follows the second report; the default of -1
        // never matches.
        if (++reported == script.value("pauseAfterProgress", -1)) state.resume.wait();
        if (!goOn) break;
    }
    // Reached even when progress asked to stop, so a stopped run still throws its scripted error
    // or returns its results.
    if (script.contains("transcribeError")) throw FakePackageError(script["transcribeError"].get<std::string>());
    Results results;
    for (const auto& text : script.value("results", base::Json::array())) results.push_back({text.get<std::string>()});
    return results;
}

class FakePipeline : public CoreWhisperPackage::Pipeline {
public:
    FakePipeline(base::Json script, std::shared_ptr<FakeCoreWhisperPackage::State> state, std::shared_ptr<FakePackageCalls> calls)
        : script_(std::move(script)), state_(std::move(state)), calls_(std::move(calls)) {}

    QCoro::Task<Results> transcribe(std::vector<float> samples, CoreWhisperPackage::DecodingOptions options,
                                    CoreWhisperPackage::ProgressCallback progress, base::CancellationToken) override {
        calls_->record("transcribe", {{"samples", samples.size()}, {"progress", static_cast<bool>(progress)}}, false);
        {
            std::lock_guard lock(state_->mutex);
            state_->decodingOptions.push_back(options);
        }
        QPromise<PlayedOutcome> promise;
        QFuture<PlayedOutcome> future = promise.future();
        promise.start();
        // QPromise can only be moved; the shared pointer keeps the lambda copyable and the promise
        // alive until the worker is done.
        auto owned = std::make_shared<QPromise<PlayedOutcome>>(std::move(promise));
        // Captures copies instead of this, so the worker does not depend on the pipeline outliving
        // it.
        QThreadPool::globalInstance()->start([owned, script = script_, state = state_, progress = std::move(progress)] {
            try {
                owned->addResult(PlayedOutcome(play(script, progress, *state)));
            } catch (...) {
                // The exception travels as an ordinary result and is rethrown on the awaiting
                // side.
                owned->addResult(PlayedOutcome(std::current_exception()));
            }
            {
                std::lock_guard lock(state->mutex);
                // Counted before finish() wakes the awaiting side, so transcriptionsReturned
                // cannot get ahead of this counter.
                ++state->transcriptionsEnded;
            }
            owned->finish();
        });
        auto outcome = co_await future;
        {
            std::lock_guard lock(state_->mutex);
            // Precedes the rethrow, so failed transcriptions are counted too.
            ++state_->transcriptionsReturned;
        }
        if (auto* failure = std::get_if<std::exception_ptr>(&outcome)) std::rethrow_exception(*failure);
        co_return std::get<Results>(std::move(outcome));
    }

    QCoro::Task<void> unloadModels() override {
        calls_->record("unloadModels", base::Json::object(), false);
        unloaded_ = true;
        co_return;
    }

    std::uint64_t memoryBytes() const override { return unloaded_ ? 0 : script_.value("memoryBytes", std::uint64_t(0)); }

private:
    const base::Json script_;
    const std::shared_ptr<FakeCoreWhisperPackage::State> state_;
    const std::shared_ptr<FakePackageCalls> calls_;
    std::atomic<bool> unloaded_ = false;
};

}  // namespace

void writeCoreWhisperModelFolder(const std::filesystem::path& folder, const base::Json& script, bool whole) {
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "ggml-fake.bin", std::ios::binary) << "weights";
    // "weights" is 7 bytes long, so a folder that is not whole records one byte more than the file
    // holds.
    const std::int64_t recorded = whole ? 7 : 8;
    std::ofstream(folder / "model.json", std::ios::binary)
        << base::writeJson(base::Json{{"file", "ggml-fake.bin"}, {"size", recorded}, {"sha256", std::string(64, '0')}});
    std::ofstream(folder / "script.json", std::ios::binary) << base::writeJson(script);
}

QCoro::Task<std::filesystem::path> FakeCoreWhisperPackage::downloadModel(ModelDownload request, FractionHandler, base::CancellationToken) {
    calls->record("downloadModel", {{"variant", request.variant}}, false);
    throw FakePackageError("No download is scripted");
    // Never reached, but co_return makes this a coroutine, so the error arrives through the task.
    co_return {};
}

QCoro::Task<std::shared_ptr<CoreWhisperPackage::Pipeline>> FakeCoreWhisperPackage::makePipeline(PipelineConfiguration configuration) {
    calls->record("makePipeline", {{"modelFolder", configuration.modelFolder.string()}}, false);
    {
        std::lock_guard lock(state->mutex);
        // Stored before the script is read, so a failing pipeline still leaves its configuration
        // behind.
        state->configurations.push_back(configuration);
    }
    auto script = readPackageDocument(configuration.modelFolder, "script.json");
    if (script.contains("pipelineError")) throw FakePackageError(script["pipelineError"].get<std::string>());
    co_return std::make_shared<FakePipeline>(std::move(script), state, calls);
}

}  // namespace sonatra::testing
