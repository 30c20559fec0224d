#pragma once

#include <sonatra/engines/LocalTranscriptionEngine.h>
#include <sonatra/engines/LocalTranscriptionEngineFactory.h>

#include <QCoro/QCoroTask>
#include <QFuture>
#include <QPromise>

#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace sonatra::testing {

// A promise the test holds: whatever waits on it goes on when the test opens it.
class TestHold {
public:
    TestHold();
    void open();
    bool isOpen() const { return open_; }
    QCoro::Task<void> wait();

private:
    bool open_ = false;
    std::shared_ptr<QPromise<void>> promise_;
};

// What a running coroutine ended with, for tests that interleave several.
template <class T>
struct Outcome {
    std::optional<T> value;
    std::exception_ptr failure;
    bool done = false;
    // The failure's text; empty without one.
    std::string errorText() const;
    template <class Error>
    bool failedWith() const {
        if (!failure) return false;
        try {
            std::rethrow_exception(failure);
        } catch (const Error&) {
            return true;
        } catch (...) {
            return false;
        }
    }
};

namespace detail {
template <class T>
QCoro::Task<void> collect(QCoro::Task<T> task, std::shared_ptr<Outcome<T>> outcome) {
    try {
        outcome->value.emplace(co_await std::move(task));
    } catch (...) {
        outcome->failure = std::current_exception();
    }
    outcome->done = true;
}
QCoro::Task<void> collectVoid(QCoro::Task<void> task, std::shared_ptr<Outcome<std::monostate>> outcome);
std::string textOf(const std::exception_ptr& failure);
}  // namespace detail

template <class T>
std::string Outcome<T>::errorText() const {
    return detail::textOf(failure);
}

// Starts the task and lets it run alongside the test.
template <class T>
std::shared_ptr<Outcome<T>> launch(QCoro::Task<T> task) {
    auto outcome = std::make_shared<Outcome<T>>();
    detail::collect(std::move(task), outcome);
    return outcome;
}
std::shared_ptr<Outcome<std::monostate>> launch(QCoro::Task<void> task);

// The controls and records of one loaded engine. Its calls are recorded and, when the test has
// queued holds, wait for them. It fails the running test when a transcription overlaps the
// engine's own unload().
class GatedLocalEngine {
public:
    explicit GatedLocalEngine(std::string modelID) : modelID(std::move(modelID)) {}

    QCoro::Task<TranscriptionResult> transcribe(LocalTranscriptionRequest request);
    QCoro::Task<void> unload();

    // The next transcription (unload) waits for the returned hold.
    std::shared_ptr<TestHold> holdNextTranscription();
    std::shared_ptr<TestHold> holdNextUnload();

    const std::string modelID;
    // Answers: by default "<model id> heard <n> frames".
    std::function<TranscriptionResult(const LocalTranscriptionRequest&)> reply;
    // Streaming engines: the texts a preview stream yields for a request.
    std::function<std::vector<std::string>(const LocalTranscriptionRequest&)> previews;
    // Native engines: thrown as a base::Error by startRealtimeSession when set.
    std::optional<std::string> startFailure;
    // Native engines: the session's appendPCM16 fails at this frame (counted from 0).
    std::optional<std::size_t> failingFrame;
    std::size_t sessionFrames = 0;  // frames the native sessions took
    int sessionCancels = 0;

    std::vector<LocalTranscriptionRequest> requests;
    std::vector<LocalTranscriptionRequest> previewRequests;
    std::vector<LocalTranscriptionRequest> sessionRequests;
    int unloadCount = 0;
    std::optional<std::uint64_t> memoryBytes;  // what the engine tells of its memory
    bool transcribing = false;

private:
    bool unloading_ = false;
    std::deque<std::shared_ptr<TestHold>> transcriptionHolds_;
    std::deque<std::shared_ptr<TestHold>> unloadHolds_;
};

// Loads gated engines: with their own live sessions for the model ids in `nativeModels`,
// streaming previews for `streamingModels`, plain ones otherwise. A load waits for a hold the test queued and fails
// with a base::Error of the queued text.
class GatedLocalEngineFactory final : public LocalTranscriptionEngineFactory {
public:
    QCoro::Task<std::shared_ptr<LocalTranscriptionEngine>> loadEngine(keelbase::LocalTranscriptionModelDescriptor descriptor,
                                                                      std::filesystem::path modelURL,
                                                                      base::CancellationToken token = {}) override;

    std::shared_ptr<TestHold> holdNextLoad();
    void failNextLoad(std::string message) { failures_.push_back(std::move(message)); }

    std::vector<std::string> nativeModels;
    std::vector<std::string> streamingModels;
    std::vector<std::filesystem::path> loadedURLs;
    std::vector<std::shared_ptr<GatedLocalEngine>> engines;  // the controls of every engine made, in order
    // Called on each new engine before it is returned.
    std::function<void(GatedLocalEngine&)> prepare;

private:
    std::deque<std::shared_ptr<TestHold>> holds_;
    std::deque<std::string> failures_;
};

}  // namespace sonatra::testing
