#pragma once

#include <sonatra/engines/LocalTranscriptionEngine.h>
#include <sonatra/realtime/RealtimeTranscriptionSession.h>
#include <sonatra/engines/mlx/Qwen3ASRModelBox.h>

#include <base/CancellationToken.h>

#include <QPromise>

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace sonatra {

// The live session of a Qwen3-ASR model: audio goes to the package's streaming inference in
// batches every 0.18 s, its display updates become previews and its final text the transcript.
// Without a usable final text 2.0 s after finish() starts waiting, the whole recording is
// transcribed by the engine. Lives on the main thread; its feeding, event and timeout tasks hold
// it weakly; the fallback runs in a task of its own that only cancel() cancels.
class QwenNativeRealtimeTranscriptionSession final : public RealtimeTranscriptionSession,
                                                     public std::enable_shared_from_this<QwenNativeRealtimeTranscriptionSession> {
public:
    QwenNativeRealtimeTranscriptionSession(std::shared_ptr<Qwen3ASRModelBox> modelBox, std::shared_ptr<LocalTranscriptionEngine> fallbackEngine,
                                           LocalTranscriptionRequest baseRequest);
    ~QwenNativeRealtimeTranscriptionSession() override;

    // Starts the feeding and event loops, once.
    void start();

    platform::AsyncStream<TranscriptionPartialResult>& partialResults() override { return partialResults_; }
    // Ignored once finished or cancelled.
    QCoro::Task<void> appendPCM16(PCMFrame frame, base::CancellationToken token = {}) override;
    QCoro::Task<TranscriptionResult> finish(base::CancellationToken token = {}) override;
    QCoro::Task<void> cancel(base::CancellationToken token = {}) override;

    // "auto" for none or ""; both Chinese scripts are "zh"; anything else unchanged.
    static std::string resolvedLanguage(const std::optional<std::string>& language);
    // The preview a display update gives, if it shows something new and does not merely drop
    // provisional words from the preview shown.
    static std::optional<std::string> resolvedPreview(const std::string& previousPreview, const std::string& previousConfirmed,
                                                      const std::string& confirmed, const std::string& provisional);

private:
    using Stream = platform::AsyncStream<TranscriptionPartialResult>;
    using Outcome = std::variant<TranscriptionResult, std::exception_ptr>;
    using Weak = std::weak_ptr<QwenNativeRealtimeTranscriptionSession>;

    QwenNativeRealtimeTranscriptionSession(std::shared_ptr<Qwen3ASRModelBox> modelBox, std::shared_ptr<LocalTranscriptionEngine> fallbackEngine,
                                           LocalTranscriptionRequest baseRequest, std::pair<Stream, Stream::Continuation> stream);

    static QCoro::Task<void> feedLoop(Weak weak, base::CancellationToken token);
    static QCoro::Task<void> eventLoop(Weak weak, std::shared_ptr<MLXSpeechPackage::StreamingInferenceSession> session,
                                       base::CancellationToken token);
    static QCoro::Task<void> finishTimeout(Weak weak, base::CancellationToken token);
    static QCoro::Task<void> fallback(std::shared_ptr<QwenNativeRealtimeTranscriptionSession> self);

    void flushPendingSamples();
    void handle(const MLXSpeechPackage::StreamingEvent& event);
    void scheduleFinishTimeoutIfNeeded();
    void resolveWithFallbackIfNeeded();
    void resolve(TranscriptionResult result);
    void fail(std::exception_ptr error);
    void stopTasks();
    void resumeWaiters(const Outcome& outcome);

    const std::shared_ptr<LocalTranscriptionEngine> fallbackEngine_;
    const LocalTranscriptionRequest baseRequest_;
    const std::shared_ptr<MLXSpeechPackage::StreamingInferenceSession> session_;
    Stream partialResults_;
    Stream::Continuation continuation_;
    std::vector<PCMFrame> bufferedFrames_;
    std::vector<float> pendingSamples_;
    std::optional<base::CancellationToken> feedTask_, eventTask_, finishTimeoutTask_;
    base::CancellationToken fallbackToken_;  // cancelled by cancel() only
    bool fallbackStarted_ = false;
    std::vector<std::shared_ptr<QPromise<Outcome>>> finishWaiters_;
    std::string latestConfirmedText_;
    std::string latestPreviewText_;
    std::optional<TranscriptionResult> resolvedResult_;
    std::exception_ptr resolvedError_;
    bool didStop_ = false;
    bool didCancel_ = false;
    bool didYieldFinal_ = false;
};

}  // namespace sonatra
