#include <sonatra/engines/mlx/QwenNativeRealtimeTranscriptionSession.h>

#include <sonatra/runtime/SonatraError.h>
#include <sonatra/models/CoreWhisperModelSupport.h>

#include <platform/Scheduler.h>

#include <base/Error.h>
#include <base/Text.h>

#include <QCoro/QCoroFuture>

namespace sonatra {

namespace {

constexpr platform::Duration feedingPeriod{0.18};
constexpr platform::Duration finalTextWait{2.0};
constexpr const char* diagnostics = "MLX Qwen3 ASR Live";

std::shared_ptr<MLXSpeechPackage::StreamingInferenceSession> makeSession(const Qwen3ASRModelBox& box, const LocalTranscriptionRequest& request) {
    return box.model->makeStreamingSession({
        .decodeIntervalSeconds = 1.0f,
        .stepSeconds = 0.2f,
        .leftContextSeconds = 1.0f,
        .rightContextSeconds = 1.0f,
        .maxContextChunks = 60,
        .beamSize = 1,
        .confirmsPrefix = true,
        .language = QwenNativeRealtimeTranscriptionSession::resolvedLanguage(request.languageRoute.providerLanguage),
        .temperature = 0,
        .maxTokens = 1024,
        .confirmAfterUpdates = 2,
        .rollbackTokens = 3,
        .minimumNewTokens = 1,
        .reportsProvisional = true,
    });
}

void cancelTask(std::optional<base::CancellationToken>& task) {
    if (task) task->cancel();
}

}  // namespace

QwenNativeRealtimeTranscriptionSession::QwenNativeRealtimeTranscriptionSession(std::shared_ptr<Qwen3ASRModelBox> modelBox,
                                                                               std::shared_ptr<LocalTranscriptionEngine> fallbackEngine,
                                                                               LocalTranscriptionRequest baseRequest)
    : QwenNativeRealtimeTranscriptionSession(std::move(modelBox), std::move(fallbackEngine), std::move(baseRequest), Stream::make()) {}

QwenNativeRealtimeTranscriptionSession::QwenNativeRealtimeTranscriptionSession(std::shared_ptr<Qwen3ASRModelBox> modelBox,
                                                                               std::shared_ptr<LocalTranscriptionEngine> fallbackEngine,
                                                                               LocalTranscriptionRequest baseRequest,
                                                                               std::pair<Stream, Stream::Continuation> stream)
    : fallbackEngine_(std::move(fallbackEngine)),
      baseRequest_(std::move(baseRequest)),
      session_(makeSession(*modelBox, baseRequest_)),
      partialResults_(std::move(stream.first)),
      continuation_(std::move(stream.second)) {}

QwenNativeRealtimeTranscriptionSession::~QwenNativeRealtimeTranscriptionSession() { stopTasks(); }

std::string QwenNativeRealtimeTranscriptionSession::resolvedLanguage(const std::optional<std::string>& language) {
    if (!language || language->empty()) return "auto";
    if (*language == "zh-Hans" || *language == "zh-Hant") return "zh";
    return *language;
}

std::optional<std::string> QwenNativeRealtimeTranscriptionSession::resolvedPreview(const std::string& previousPreview,
                                                                                   const std::string& previousConfirmed,
                                                                                   const std::string& confirmed, const std::string& provisional) {
    const std::string c = base::trimmed(confirmed);
    const std::string v = base::trimmed(provisional);
    const std::string n = base::trimmed(confirmed + provisional);
    if (n.empty() || n == previousPreview) return std::nullopt;
    const bool onlyDropsProvisional = c == previousConfirmed && v.empty() && !previousPreview.empty() && previousPreview.starts_with(c) &&
                                      base::graphemeCount(n) < base::graphemeCount(previousPreview);
    if (onlyDropsProvisional) return std::nullopt;
    return n;
}

void QwenNativeRealtimeTranscriptionSession::start() {
    if (feedTask_ || eventTask_) return;
    feedTask_.emplace();
    eventTask_.emplace();
    feedLoop(weak_from_this(), *feedTask_);
    eventLoop(weak_from_this(), session_, *eventTask_);
}

QCoro::Task<void> QwenNativeRealtimeTranscriptionSession::feedLoop(Weak weak, base::CancellationToken token) {
    for (;;) {
        {
            auto self = weak.lock();
            if (!self) co_return;
            self->flushPendingSamples();
            if (self->didStop_ || self->didCancel_) co_return;
        }
        try {
            auto pause = platform::Scheduler::shared().sleep(feedingPeriod, token);
            co_await std::move(pause);
        } catch (const base::CancellationError&) {
            co_return;
        }
    }
}

QCoro::Task<void> QwenNativeRealtimeTranscriptionSession::eventLoop(Weak weak, std::shared_ptr<MLXSpeechPackage::StreamingInferenceSession> session,
                                                                    base::CancellationToken token) {
    try {
        for (;;) {
            auto next = session->events().next(token);
            auto event = co_await std::move(next);
            if (!event) break;
            if (auto self = weak.lock()) self->handle(*event);
        }
    } catch (const base::CancellationError&) {
    }
}

QCoro::Task<void> QwenNativeRealtimeTranscriptionSession::appendPCM16(PCMFrame frame, base::CancellationToken) {
    if (didStop_ || didCancel_) co_return;
    auto samples = CoreWhisperModelSupport::pcmFramesToFloatArray({frame});
    pendingSamples_.insert(pendingSamples_.end(), samples.begin(), samples.end());
    bufferedFrames_.push_back(std::move(frame));
}

void QwenNativeRealtimeTranscriptionSession::flushPendingSamples() {
    if (pendingSamples_.empty()) return;
    session_->feed(std::exchange(pendingSamples_, {}));
}

void QwenNativeRealtimeTranscriptionSession::handle(const MLXSpeechPackage::StreamingEvent& event) {
    if (didCancel_) return;
    if (const auto* update = std::get_if<MLXSpeechPackage::DisplayUpdate>(&event)) {
        auto preview = resolvedPreview(latestPreviewText_, latestConfirmedText_, update->confirmed, update->provisional);
        latestConfirmedText_ = base::trimmed(update->confirmed);
        if (preview) {
            latestPreviewText_ = *preview;
            continuation_.yield({*preview, false, true});
        }
    } else if (const auto* final = std::get_if<MLXSpeechPackage::FinalText>(&event)) {
        auto text = base::trimmed(final->text);
        if (text.empty()) {
            resolveWithFallbackIfNeeded();
            return;
        }
        resolve({std::move(text), std::nullopt, baseRequest_.languageRoute.providerLanguage, std::nullopt, diagnostics});
    }
}

QCoro::Task<TranscriptionResult> QwenNativeRealtimeTranscriptionSession::finish(base::CancellationToken) {
    if (didCancel_) throw base::CancellationError();
    if (didStop_) {
        if (resolvedResult_) co_return TranscriptionResult(*resolvedResult_);  // a copy: QCoro moves from an lvalue
        if (resolvedError_) std::rethrow_exception(resolvedError_);
        throw SonatraError::unsupportedStreaming();
    }
    didStop_ = true;
    flushPendingSamples();
    session_->endInput();
    if (resolvedResult_) co_return TranscriptionResult(*resolvedResult_);
    if (resolvedError_) std::rethrow_exception(resolvedError_);

    auto waiter = std::make_shared<QPromise<Outcome>>();
    waiter->start();
    auto outcome = waiter->future();
    finishWaiters_.push_back(waiter);
    scheduleFinishTimeoutIfNeeded();
    auto awaited2 = outcome;
    auto resumed = co_await std::move(awaited2);
    if (auto* error = std::get_if<std::exception_ptr>(&resumed)) std::rethrow_exception(*error);
    co_return std::get<TranscriptionResult>(std::move(resumed));
}

void QwenNativeRealtimeTranscriptionSession::scheduleFinishTimeoutIfNeeded() {
    if (finishTimeoutTask_) return;
    finishTimeoutTask_.emplace();
    finishTimeout(weak_from_this(), *finishTimeoutTask_);
}

QCoro::Task<void> QwenNativeRealtimeTranscriptionSession::finishTimeout(Weak weak, base::CancellationToken token) {
    try {
        auto pause = platform::Scheduler::shared().sleep(finalTextWait, token);
        co_await std::move(pause);
    } catch (const base::CancellationError&) {
        co_return;
    }
    if (auto self = weak.lock()) self->resolveWithFallbackIfNeeded();
}

// The batch transcription runs in a task of its own: the tasks that get here are cancelled on the
// way, and an engine that honours cancellation would otherwise fail instead of transcribing.
void QwenNativeRealtimeTranscriptionSession::resolveWithFallbackIfNeeded() {
    if (resolvedResult_ || resolvedError_ || didCancel_ || fallbackStarted_) return;
    fallbackStarted_ = true;
    stopTasks();
    session_->cancel();
    fallback(shared_from_this());
}

QCoro::Task<void> QwenNativeRealtimeTranscriptionSession::fallback(std::shared_ptr<QwenNativeRealtimeTranscriptionSession> self) {
    auto request = self->baseRequest_;
    request.audioFrames = self->bufferedFrames_;
    std::optional<TranscriptionResult> result;
    std::exception_ptr failure;
    try {
        auto awaited4 = self->fallbackEngine_->transcribe(std::move(request), self->fallbackToken_);
        result = co_await std::move(awaited4);
    } catch (...) {
        failure = std::current_exception();
    }
    if (self->didCancel_) co_return;
    if (result)
        self->resolve(std::move(*result));
    else
        self->fail(failure);
}

void QwenNativeRealtimeTranscriptionSession::resolve(TranscriptionResult result) {
    if (resolvedResult_ || resolvedError_) return;
    resolvedResult_ = result;
    stopTasks();
    auto text = base::trimmed(result.text);
    if (!text.empty() && !didYieldFinal_) {
        didYieldFinal_ = true;
        continuation_.yield({text, true, true});
    }
    continuation_.finish();
    resumeWaiters(Outcome(std::move(result)));
}

void QwenNativeRealtimeTranscriptionSession::fail(std::exception_ptr error) {
    if (resolvedResult_ || resolvedError_) return;
    resolvedError_ = error;
    continuation_.finish();
    resumeWaiters(Outcome(error));
}

void QwenNativeRealtimeTranscriptionSession::stopTasks() {
    cancelTask(finishTimeoutTask_);
    cancelTask(feedTask_);
    cancelTask(eventTask_);
}

void QwenNativeRealtimeTranscriptionSession::resumeWaiters(const Outcome& outcome) {
    auto waiters = std::exchange(finishWaiters_, {});
    for (auto& waiter : waiters) {
        waiter->addResult(outcome);
        waiter->finish();
    }
}

QCoro::Task<void> QwenNativeRealtimeTranscriptionSession::cancel(base::CancellationToken) {
    if (didCancel_) co_return;
    didCancel_ = true;
    didStop_ = true;
    stopTasks();
    fallbackToken_.cancel();
    session_->cancel();
    continuation_.finish();
    resumeWaiters(Outcome(std::make_exception_ptr(base::CancellationError())));
}

}  // namespace sonatra
