#include <sonatra/testing/GatedLocalEngines.h>

#include <base/Error.h>

#include <QCoro/QCoroFuture>

#include <gtest/gtest.h>

#include <algorithm>

namespace sonatra::testing {

namespace {

// A live session of a native engine: counts frames, answers finish with their count.
class RecordingSession final : public RealtimeTranscriptionSession {
public:
    explicit RecordingSession(std::shared_ptr<GatedLocalEngine> gate)
        : RecordingSession(std::move(gate), platform::AsyncStream<TranscriptionPartialResult>::make()) {}
    platform::AsyncStream<TranscriptionPartialResult>& partialResults() override { return stream_; }
    QCoro::Task<void> appendPCM16(PCMFrame frame, base::CancellationToken) override {
        if (gate_->failingFrame == frames_.size()) throw base::Error("frame refused");
        frames_.push_back(std::move(frame));
        ++gate_->sessionFrames;
        co_return;
    }
    QCoro::Task<TranscriptionResult> finish(base::CancellationToken) override {
        continuation_.yield({"native final", true, true});
        continuation_.finish();
        co_return TranscriptionResult{"native heard " + std::to_string(frames_.size()) + " frames"};
    }
    QCoro::Task<void> cancel(base::CancellationToken) override {
        ++gate_->sessionCancels;
        continuation_.finish();
        co_return;
    }

private:
    RecordingSession(std::shared_ptr<GatedLocalEngine> gate,
                     std::pair<platform::AsyncStream<TranscriptionPartialResult>,
                               platform::AsyncStream<TranscriptionPartialResult>::Continuation> made)
        : gate_(std::move(gate)), stream_(std::move(made.first)), continuation_(std::move(made.second)) {}
    std::shared_ptr<GatedLocalEngine> gate_;
    platform::AsyncStream<TranscriptionPartialResult> stream_;
    platform::AsyncStream<TranscriptionPartialResult>::Continuation continuation_;
    std::vector<PCMFrame> frames_;
};

std::shared_ptr<TestHold> queued(std::deque<std::shared_ptr<TestHold>>& holds) {
    holds.push_back(std::make_shared<TestHold>());
    return holds.back();
}

std::shared_ptr<TestHold> next(std::deque<std::shared_ptr<TestHold>>& holds) {
    if (holds.empty()) return nullptr;
    auto hold = holds.front();
    holds.pop_front();
    return hold;
}

}  // namespace

TestHold::TestHold() : promise_(std::make_shared<QPromise<void>>()) { promise_->start(); }

void TestHold::open() {
    if (open_) return;
    open_ = true;
    promise_->finish();
}

QCoro::Task<void> TestHold::wait() {
    if (open_) co_return;
    const auto promise = promise_;
    co_await promise->future();
}

namespace detail {
QCoro::Task<void> collectVoid(QCoro::Task<void> task, std::shared_ptr<Outcome<std::monostate>> outcome) {
    try {
        co_await std::move(task);
        outcome->value.emplace();
    } catch (...) {
        outcome->failure = std::current_exception();
    }
    outcome->done = true;
}

std::string textOf(const std::exception_ptr& failure) {
    if (!failure) return "";
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return error.what();
    }
}
}  // namespace detail

std::shared_ptr<Outcome<std::monostate>> launch(QCoro::Task<void> task) {
    auto outcome = std::make_shared<Outcome<std::monostate>>();
    detail::collectVoid(std::move(task), outcome);
    return outcome;
}

std::shared_ptr<TestHold> GatedLocalEngine::holdNextTranscription() { return queued(transcriptionHolds_); }
std::shared_ptr<TestHold> GatedLocalEngine::holdNextUnload() { return queued(unloadHolds_); }

QCoro::Task<TranscriptionResult> GatedLocalEngine::transcribe(LocalTranscriptionRequest request) {
    if (unloading_) ADD_FAILURE() << modelID << ": transcription during unload()";
    transcribing = true;
    requests.push_back(request);
    if (auto hold = next(transcriptionHolds_)) co_await hold->wait();
    transcribing = false;
    if (unloading_) ADD_FAILURE() << modelID << ": unload() during transcription";
    if (reply) co_return reply(request);
    co_return TranscriptionResult{modelID + " heard " + std::to_string(request.audioFrames.size()) + " frames"};
}

QCoro::Task<void> GatedLocalEngine::unload() {
    if (transcribing) ADD_FAILURE() << modelID << ": unload() during transcription";
    unloading_ = true;
    if (auto hold = next(unloadHolds_)) co_await hold->wait();
    unloading_ = false;
    ++unloadCount;
}

namespace {

// The engine the store sees, over the controls.
template <class Interface>
class EngineOver : public Interface {
public:
    explicit EngineOver(std::shared_ptr<GatedLocalEngine> gate) : gate_(std::move(gate)) {}
    std::string modelID() const override { return gate_->modelID; }
    QCoro::Task<TranscriptionResult> transcribe(LocalTranscriptionRequest request, base::CancellationToken) override {
        return gate_->transcribe(std::move(request));
    }
    QCoro::Task<void> unload(base::CancellationToken) override { return gate_->unload(); }
    std::optional<std::uint64_t> memoryBytes() const override { return gate_->memoryBytes; }

protected:
    std::shared_ptr<GatedLocalEngine> gate_;
};

class StreamingEngine final : public EngineOver<StreamingPreviewLocalTranscriptionEngine> {
public:
    using EngineOver::EngineOver;
    QCoro::Task<platform::AsyncStream<std::string>> previewStream(LocalTranscriptionRequest request, base::CancellationToken) override {
        gate_->previewRequests.push_back(request);
        auto [stream, continuation] = platform::AsyncStream<std::string>::make();
        if (gate_->previews) {
            for (auto& text : gate_->previews(request)) continuation.yield(std::move(text));
        }
        continuation.finish();
        co_return std::move(stream);
    }
};

class NativeEngine final : public EngineOver<NativeRealtimeLocalTranscriptionEngine> {
public:
    using EngineOver::EngineOver;
    QCoro::Task<std::shared_ptr<RealtimeTranscriptionSession>> startRealtimeSession(LocalTranscriptionRequest request,
                                                                                    base::CancellationToken) override {
        gate_->sessionRequests.push_back(request);
        if (gate_->startFailure) throw base::Error(*gate_->startFailure);
        co_return std::make_shared<RecordingSession>(gate_);
    }
};

}  // namespace

std::shared_ptr<TestHold> GatedLocalEngineFactory::holdNextLoad() { return queued(holds_); }

QCoro::Task<std::shared_ptr<LocalTranscriptionEngine>> GatedLocalEngineFactory::loadEngine(keelbase::LocalTranscriptionModelDescriptor descriptor,
                                                                                           std::filesystem::path modelURL,
                                                                                           base::CancellationToken) {
    loadedURLs.push_back(modelURL);
    if (auto hold = next(holds_)) co_await hold->wait();
    if (!failures_.empty()) {
        const std::string message = failures_.front();
        failures_.pop_front();
        throw base::Error(message);
    }
    const auto listed = [&](const std::vector<std::string>& ids) { return std::find(ids.begin(), ids.end(), descriptor.id) != ids.end(); };
    auto gate = std::make_shared<GatedLocalEngine>(descriptor.id);
    if (prepare) prepare(*gate);
    engines.push_back(gate);
    std::shared_ptr<LocalTranscriptionEngine> engine;
    if (listed(nativeModels)) {
        engine = std::make_shared<NativeEngine>(gate);
    } else if (listed(streamingModels)) {
        engine = std::make_shared<StreamingEngine>(gate);
    } else {
        engine = std::make_shared<EngineOver<LocalTranscriptionEngine>>(gate);
    }
    co_return engine;
}

}  // namespace sonatra::testing
