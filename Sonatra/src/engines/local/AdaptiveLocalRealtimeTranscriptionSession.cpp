#include <sonatra/engines/local/AdaptiveLocalRealtimeTranscriptionSession.h>

#include "models/Gate.h"

#include <sonatra/realtime/RealtimeTranscriptAccumulator.h>
#include <sonatra/runtime/SonatraError.h>

#include <platform/Scheduler.h>

#include <base/Error.h>
#include <base/Text.h>

#include <algorithm>
#include <exception>

namespace sonatra {

namespace {

// The loop looks for new audio at least this often when no pass is due.
constexpr platform::Duration lookInterval{0.1};
// Shown texts shorter than this are replaced by any reading of at least their length.
constexpr std::size_t replacingLength = 12;

double frameDuration(const PCMFrame& frame) {
    if (frame.sampleRate <= 0) return 0;
    const std::int64_t samples = frame.sampleCount >= 1
                                     ? frame.sampleCount
                                     : static_cast<std::int64_t>(frame.pcm16LittleEndian.size()) / std::max<std::int64_t>(2, 2 * frame.channelCount);
    return static_cast<double>(samples) / frame.sampleRate;
}

bool startsWith(std::string_view text, std::string_view prefix) {
    return base::nfcNormalized(text).starts_with(base::nfcNormalized(prefix));
}

}  // namespace

AdaptiveLocalRealtimeTranscriptionSession::AdaptiveLocalRealtimeTranscriptionSession(std::shared_ptr<LocalTranscriptionEngine> engine,
                                                                                     LocalTranscriptionRequest baseRequest,
                                                                                     LocalRealtimePreviewPolicy policy)
    : AdaptiveLocalRealtimeTranscriptionSession(std::move(engine), std::move(baseRequest), policy, Stream::make()) {}

AdaptiveLocalRealtimeTranscriptionSession::AdaptiveLocalRealtimeTranscriptionSession(std::shared_ptr<LocalTranscriptionEngine> engine,
                                                                                     LocalTranscriptionRequest baseRequest,
                                                                                     LocalRealtimePreviewPolicy policy,
                                                                                     std::pair<Stream, Stream::Continuation> stream)
    : engine_(std::move(engine)),
      baseRequest_(std::move(baseRequest)),
      policy_(policy),
      partialResults_(std::move(stream.first)),
      continuation_(std::move(stream.second)) {}

AdaptiveLocalRealtimeTranscriptionSession::~AdaptiveLocalRealtimeTranscriptionSession() = default;

void AdaptiveLocalRealtimeTranscriptionSession::start() {
    if (previewTask_ || didComplete_) return;
    PreviewTask task{base::CancellationToken(), std::make_shared<Gate>()};
    previewTask_ = task;
    runPreviewLoop(shared_from_this(), task.token, task.ended);
}

QCoro::Task<void> AdaptiveLocalRealtimeTranscriptionSession::appendPCM16(PCMFrame frame, base::CancellationToken) {
    if (!didComplete_) bufferedFrames_.push_back(std::move(frame));
    co_return;
}

QCoro::Task<TranscriptionResult> AdaptiveLocalRealtimeTranscriptionSession::finish(base::CancellationToken token) {
    if (didComplete_) throw SonatraError::unsupportedStreaming();
    didComplete_ = true;
    co_await stopPreviewTask();
    if (bufferedFrames_.empty()) {
        continuation_.finish();
        throw SonatraError::emptyAudio();
    }
    LocalTranscriptionRequest request = baseRequest_;
    request.audioFrames = bufferedFrames_;
    std::exception_ptr failure;
    TranscriptionResult result;
    try {
        auto transcribing = engine_->transcribe(std::move(request), token);
        result = co_await std::move(transcribing);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        continuation_.finish();
        std::rethrow_exception(failure);
    }
    if (std::string text = base::trimmed(result.text); !text.empty()) continuation_.yield({std::move(text), true, true});
    continuation_.finish();
    co_return result;
}

QCoro::Task<void> AdaptiveLocalRealtimeTranscriptionSession::cancel(base::CancellationToken) {
    if (didComplete_) co_return;
    didComplete_ = true;
    co_await stopPreviewTask();
    continuation_.finish();
}

QCoro::Task<void> AdaptiveLocalRealtimeTranscriptionSession::stopPreviewTask() {
    if (!previewTask_) co_return;
    const PreviewTask task = *std::exchange(previewTask_, std::nullopt);
    task.token.cancel();
    co_await task.ended->wait();
}

double AdaptiveLocalRealtimeTranscriptionSession::audioDuration(const std::vector<PCMFrame>& frames) {
    double total = 0;
    for (const PCMFrame& frame : frames) total += frameDuration(frame);
    return total;
}

std::vector<PCMFrame> AdaptiveLocalRealtimeTranscriptionSession::suffixFrames(const std::vector<PCMFrame>& frames, double maximumDuration) {
    double total = 0;
    for (std::size_t index = frames.size(); index-- > 0;) {
        const double withFrame = total + frameDuration(frames[index]);
        if (total > 0 && withFrame > maximumDuration) {
            return {frames.begin() + static_cast<std::ptrdiff_t>(index) + 1, frames.end()};
        }
        total = withFrame;
    }
    return frames;
}

std::optional<AdaptiveLocalRealtimeTranscriptionSession::PreviewPass> AdaptiveLocalRealtimeTranscriptionSession::nextPreviewPassIfNeeded() {
    if (didComplete_) return std::nullopt;
    const std::size_t count = bufferedFrames_.size();
    if (count == 0 || lastPreviewFrameCount_ >= count) return std::nullopt;
    const double duration = audioDuration(bufferedFrames_);
    if (duration < policy_.minimumAudioDuration) return std::nullopt;
    if (duration - lastPreviewAudioDuration_ < policy_.minimumNewAudioDuration) return std::nullopt;
    // Marked before the pass runs, so a failed pass is not retried on the same audio.
    lastPreviewFrameCount_ = count;
    lastPreviewAudioDuration_ = duration;
    const bool sliding = policy_.maximumWindowDuration < duration;
    PreviewPass pass{baseRequest_, lastPreviewText_, sliding};
    pass.request.audioFrames = sliding ? suffixFrames(bufferedFrames_, policy_.maximumWindowDuration) : bufferedFrames_;
    return pass;
}

QCoro::Task<void> AdaptiveLocalRealtimeTranscriptionSession::runPreviewLoop(std::shared_ptr<AdaptiveLocalRealtimeTranscriptionSession> self,
                                                                           base::CancellationToken token, std::shared_ptr<Gate> ended) {
    try {
        auto previewing = self->previewLoop(token);
        co_await std::move(previewing);
    } catch (const base::CancellationError&) {
    }
    ended->open();
}

QCoro::Task<void> AdaptiveLocalRealtimeTranscriptionSession::previewLoop(base::CancellationToken token) {
    auto& scheduler = platform::Scheduler::shared();
    while (!token.isCancelled()) {
        auto pass = nextPreviewPassIfNeeded();
        if (!pass) {
            auto pause = scheduler.sleep(std::min(policy_.previewInterval, lookInterval), token);
            co_await std::move(pause);
            continue;
        }
        try {
            auto runningPass = runPass(*pass, token);
            co_await std::move(runningPass);
        } catch (const base::CancellationError&) {
            co_return;
        } catch (...) {
            // A failed preview is lost without a word; the final transcription reports errors.
        }
        auto pause = scheduler.sleep(policy_.previewInterval, token);
        co_await std::move(pause);
    }
}

QCoro::Task<void> AdaptiveLocalRealtimeTranscriptionSession::runPass(const PreviewPass& pass, base::CancellationToken token) {
    if (auto streaming = std::dynamic_pointer_cast<StreamingPreviewLocalTranscriptionEngine>(engine_)) {
        auto previewingStream = streaming->previewStream(pass.request, token);
        auto previews = co_await std::move(previewingStream);
        while (true) {
            auto nextPreview = previews.next(token);
            auto text = co_await std::move(nextPreview);
            if (!text) break;
            token.checkCancellation();
            emitPreviewIfNeeded(*text, pass);
        }
        co_return;
    }
    auto transcribing = engine_->transcribe(pass.request, token);
    const TranscriptionResult result = co_await std::move(transcribing);
    token.checkCancellation();
    emitPreviewIfNeeded(result.text, pass);
}

void AdaptiveLocalRealtimeTranscriptionSession::emitPreviewIfNeeded(const std::string& text, const PreviewPass& pass) {
    if (didComplete_) return;
    const std::string reading = base::trimmed(text);
    if (reading.empty()) return;
    const std::string& shown = pass.baseText;
    std::string candidate;
    if (pass.usesSlidingWindow) {
        candidate = RealtimeTranscriptAccumulator::mergeOverlappingWindow(shown, reading);
    } else if (shown.empty()) {
        candidate = reading;
    } else if (startsWith(shown, reading)) {
        candidate = shown;  // a shorter re-reading of text already shown does not shrink it
    } else if (base::graphemeCount(reading) >= std::min(replacingLength, base::graphemeCount(shown)) || startsWith(reading, shown)) {
        candidate = reading;
    } else {
        candidate = shown;
    }
    if (candidate.empty() || base::canonicallyEqual(candidate, lastPreviewText_)) return;
    lastPreviewText_ = candidate;
    continuation_.yield({candidate, false, true});
}

}  // namespace sonatra
