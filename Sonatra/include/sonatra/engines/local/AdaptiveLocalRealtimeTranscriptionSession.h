#pragma once

#include <sonatra/engines/LocalTranscriptionEngine.h>
#include <sonatra/engines/LocalTranscriptionRequest.h>
#include <sonatra/realtime/RealtimeTranscriptionSession.h>
#include <sonatra/engines/local/LocalRealtimePreviewPolicy.h>

#include <QObject>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sonatra {

class Gate;

// Makes an engine that only transcribes whole recordings look live: it buffers every frame and,
// while recording goes on, transcribes the buffer (or its latest window) now and then, emitting
// each new reading as a preview that replaces the text shown; finish() transcribes everything
// once more. The stream of partial results always ends normally. Lives on the main thread; the
// preview loop is a task on platform::Scheduler that holds the session, so every session must
// be finished or cancelled. Create it with std::make_shared.
class AdaptiveLocalRealtimeTranscriptionSession final : public QObject,
                                                        public RealtimeTranscriptionSession,
                                                        public std::enable_shared_from_this<AdaptiveLocalRealtimeTranscriptionSession> {
public:
    // One planned preview.
    struct PreviewPass {
        LocalTranscriptionRequest request;  // the base request with the pass audio
        std::string baseText;               // the preview shown when the pass was planned
        bool usesSlidingWindow = false;     // only the latest window of a longer recording
    };

    AdaptiveLocalRealtimeTranscriptionSession(std::shared_ptr<LocalTranscriptionEngine> engine, LocalTranscriptionRequest baseRequest,
                                              LocalRealtimePreviewPolicy policy);
    ~AdaptiveLocalRealtimeTranscriptionSession() override;

    // Starts the preview loop; a second call does nothing.
    void start();

    platform::AsyncStream<TranscriptionPartialResult>& partialResults() override { return partialResults_; }
    QCoro::Task<void> appendPCM16(PCMFrame frame, base::CancellationToken token = {}) override;
    QCoro::Task<TranscriptionResult> finish(base::CancellationToken token = {}) override;
    QCoro::Task<void> cancel(base::CancellationToken token = {}) override;

    // The pass due now, if any; planning one marks the buffered audio as looked at.
    std::optional<PreviewPass> nextPreviewPassIfNeeded();

    // Seconds of audio; a frame without a sample count counts its bytes, a rate of 0 nothing.
    static double audioDuration(const std::vector<PCMFrame>& frames);
    // The longest run of whole trailing frames that lasts at most `maximumDuration`, always
    // holding the last frame.
    static std::vector<PCMFrame> suffixFrames(const std::vector<PCMFrame>& frames, double maximumDuration);

private:
    using Stream = platform::AsyncStream<TranscriptionPartialResult>;

    AdaptiveLocalRealtimeTranscriptionSession(std::shared_ptr<LocalTranscriptionEngine> engine, LocalTranscriptionRequest baseRequest,
                                              LocalRealtimePreviewPolicy policy, std::pair<Stream, Stream::Continuation> stream);

    struct PreviewTask {
        base::CancellationToken token;
        std::shared_ptr<Gate> ended;
    };

    static QCoro::Task<void> runPreviewLoop(std::shared_ptr<AdaptiveLocalRealtimeTranscriptionSession> self, base::CancellationToken token,
                                            std::shared_ptr<Gate> ended);
    QCoro::Task<void> previewLoop(base::CancellationToken token);
    QCoro::Task<void> runPass(const PreviewPass& pass, base::CancellationToken token);
    void emitPreviewIfNeeded(const std::string& text, const PreviewPass& pass);
    QCoro::Task<void> stopPreviewTask();

    std::shared_ptr<LocalTranscriptionEngine> engine_;
    LocalTranscriptionRequest baseRequest_;
    LocalRealtimePreviewPolicy policy_;
    std::vector<PCMFrame> bufferedFrames_;
    std::optional<PreviewTask> previewTask_;
    std::size_t lastPreviewFrameCount_ = 0;
    double lastPreviewAudioDuration_ = 0;
    std::string lastPreviewText_;
    bool didComplete_ = false;
    Stream partialResults_;
    Stream::Continuation continuation_;
};

}  // namespace sonatra
