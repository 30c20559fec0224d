#include "LibWhisperPipeline.h"

#include "engines/packages/BackgroundPool.h"

#include <sonatra/engines/whisper/WhisperThreadCount.h>

#include <base/CancellationToken.h>
#include <base/Error.h>
#include <base/Text.h>

#include <whisper.h>

#include <atomic>

namespace sonatra {
namespace {

using Results = std::vector<CoreWhisperPackage::Result>;

// What whisper.cpp's callbacks share with the transcription that set them.
struct Decoding {
    CoreWhisperPackage::ProgressCallback progress;
    base::CancellationToken token;
    std::atomic<bool> stopped = false;
    Results segments;

    bool mustStop() const { return stopped || token.isCancelled(); }

    std::string textSoFar() const {
        std::string text;
        for (const auto& segment : segments) text += (text.empty() ? "" : " ") + segment.text;
        return text;
    }

    static void newSegments(whisper_context*, whisper_state* state, int count, void* user) {
        auto& self = *static_cast<Decoding*>(user);
        const int total = whisper_full_n_segments_from_state(state);
        for (int i = total - count; i < total; ++i)
            self.segments.push_back({base::trimmed(whisper_full_get_segment_text_from_state(state, i))});
        if (self.progress && !self.progress(self.textSoFar())) self.stopped = true;
    }
    static bool mayEncode(whisper_context*, whisper_state*, void* user) { return !static_cast<Decoding*>(user)->mustStop(); }
    static bool abort(void* user) { return static_cast<Decoding*>(user)->mustStop(); }
};

// The engine's settings in whisper.cpp's terms. whisper.cpp falls back in temperature up to 1.0
// in the given steps (it has no count of fallbacks), decodes each window up to its own sample
// length, and its entropy threshold stands for the compression-ratio threshold. It keeps blank
// and end-of-text from being a window's first token, as its own tool does: allowed, they end a
// window before its first word.
whisper_full_params parametersFor(const CoreWhisperPackage::DecodingOptions& options, const std::string& language, int threads,
                                  Decoding& decoding) {
    whisper_full_params parameters = whisper_full_default_params(WHISPER_SAMPLING_GREEDY);
    parameters.n_threads = threads;
    parameters.translate = options.task == CoreWhisperPackage::DecodingTask::translate;
    parameters.language = language.c_str();
    parameters.detect_language = false;
    parameters.no_timestamps = options.withoutTimestamps;
    parameters.token_timestamps = options.wordTimestamps;
    parameters.temperature = options.temperature;
    parameters.temperature_inc = options.temperatureIncrementOnFallback;
    parameters.entropy_thold = options.compressionRatioThreshold;
    parameters.logprob_thold = options.logProbThreshold;
    parameters.no_speech_thold = options.noSpeechThreshold;
    parameters.print_progress = false;
    parameters.print_realtime = false;
    parameters.print_timestamps = false;
    parameters.print_special = false;
    parameters.new_segment_callback = &Decoding::newSegments;
    parameters.new_segment_callback_user_data = &decoding;
    parameters.encoder_begin_callback = &Decoding::mayEncode;
    parameters.encoder_begin_callback_user_data = &decoding;
    parameters.abort_callback = &Decoding::abort;
    parameters.abort_callback_user_data = &decoding;
    return parameters;
}

// Runs on a pool thread until whisper.cpp returns; a stop asked for ends it at its next check.
// The threads are counted only now: the transcription may have waited in the pool, and the load
// of the cores changes from one to the next.
Results run(whisper_context* context, const std::vector<float>& samples, const CoreWhisperPackage::DecodingOptions& options,
            Decoding& decoding) {
    const std::unique_ptr<whisper_state, decltype(&whisper_free_state)> state(whisper_init_state(context), &whisper_free_state);
    if (!state) throw base::Error("whisper.cpp could not allocate a decoder state.");
    const std::string language = options.language.value_or("auto");
    const int threads = whisperThreadCount();
    const int status = whisper_full_with_state(context, state.get(), parametersFor(options, language, threads, decoding), samples.data(),
                                               static_cast<int>(samples.size()));
    decoding.token.checkCancellation();
    if (status != 0 && !decoding.stopped) throw base::Error("whisper.cpp transcription failed with status " + std::to_string(status) + ".");
    return std::move(decoding.segments);
}

}  // namespace

LibWhisperPipeline::LibWhisperPipeline(whisper_context* context, std::uint64_t modelFileBytes)
    : modelFileBytes_(modelFileBytes), context_(context, &whisper_free) {}

QCoro::Task<Results> LibWhisperPipeline::transcribe(std::vector<float> samples, CoreWhisperPackage::DecodingOptions options,
                                                    CoreWhisperPackage::ProgressCallback progress, base::CancellationToken token) {
    std::shared_ptr<whisper_context> context;
    {
        std::lock_guard lock(mutex_);
        context = context_;
    }
    if (!context) throw base::Error("The whisper.cpp model was unloaded.");
    auto work = [context, samples = std::move(samples), options = std::move(options), progress = std::move(progress), token] {
        Decoding decoding{.progress = progress, .token = token};
        return run(context.get(), samples, options, decoding);
    };
    auto backgroundWork = onBackgroundPool(std::move(work));
    co_return co_await std::move(backgroundWork);
}

std::uint64_t LibWhisperPipeline::memoryBytes() const {
    std::lock_guard lock(mutex_);
    return context_ ? modelFileBytes_ : 0;
}

QCoro::Task<void> LibWhisperPipeline::unloadModels() {
    std::lock_guard lock(mutex_);
    context_.reset();
    co_return;
}

}  // namespace sonatra
