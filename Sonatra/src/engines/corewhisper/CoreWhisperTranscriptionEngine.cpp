#include <sonatra/engines/corewhisper/CoreWhisperTranscriptionEngine.h>

#include <sonatra/runtime/SonatraError.h>
#include <sonatra/engines/corewhisper/CoreWhisperTranscriptionError.h>
#include <sonatra/engines/mlx/MLXEngineSupport.h>
#include <sonatra/models/CoreWhisperModelSupport.h>

#include <base/CancellationToken.h>
#include <base/Text.h>

#include "runtime/Joined.h"
#include "runtime/ProviderOptionFlags.h"
#include "engines/packages/PreviewStreams.h"

namespace sonatra {

namespace {

using Previews = detail::PreviewTexts;

// The package's setting of the accuracy-first mode, and of the usual one.
struct Thresholds {
    int temperatureFallbackCount;
    float compressionRatioThreshold;
    float logProbThreshold;
    float noSpeechThreshold;
};
constexpr Thresholds usualThresholds{2, 2.4f, -1.0f, 0.4f};
constexpr Thresholds accuracyFirstThresholds{4, 2.2f, -1.2f, 0.3f};

// Throws SonatraError::emptyAudio when there is nothing to hear.
std::vector<float> samplesOf(const LocalTranscriptionRequest& request) {
    if (request.audioFrames.empty()) throw SonatraError::emptyAudio();
    auto samples = CoreWhisperModelSupport::pcmFramesToFloatArray(request.audioFrames);
    if (samples.empty()) throw SonatraError::emptyAudio();
    return samples;
}

std::string transcriptOf(const std::vector<CoreWhisperPackage::Result>& results) {
    std::vector<std::string> texts;
    for (const auto& result : results) texts.push_back(result.text);
    return base::trimmed(detail::joined(texts, " "));
}

QCoro::Task<void> producePreviews(std::shared_ptr<CoreWhisperPackage::Pipeline> pipeline, std::vector<float> samples, CoreWhisperPackage::DecodingOptions options,
                                  Previews::Continuation previews, base::CancellationToken token) {
    // Whether to go on is decided before the text is handed on: a consumer that takes it and leaves
    // stops the package at its next report, never, by a race, at the one it has just read.
    auto transcribing = pipeline->transcribe(
        std::move(samples), std::move(options),
        [previews, token](const std::string& soFar) {
            if (token.isCancelled()) return false;
            if (auto text = base::trimmed(soFar); !text.empty()) previews.yield(std::move(text));
            return true;
        },
        token);
    auto results = co_await std::move(transcribing);
    if (auto text = transcriptOf(results); !text.empty()) previews.yield(std::move(text));
}

}  // namespace

CoreWhisperTranscriptionEngine::CoreWhisperTranscriptionEngine(std::string modelID, std::shared_ptr<CoreWhisperPackage> package,
                                                               std::shared_ptr<CoreWhisperPackage::Pipeline> pipeline)
    : modelID_(std::move(modelID)), package_(std::move(package)), pipeline_(std::move(pipeline)) {}

QCoro::Task<std::shared_ptr<CoreWhisperTranscriptionEngine>> CoreWhisperTranscriptionEngine::make(std::string modelID, std::filesystem::path modelURL,
                                                                                                  std::shared_ptr<CoreWhisperPackage> package) {
    auto making = package->makePipeline({
        .modelFolder = std::move(modelURL),
        .load = true,
        .prewarm = true,
        .download = false,
        .useBackgroundDownloadSession = false,
        .verbose = false,
        .logLevel = CoreWhisperPackage::LogLevel::none,
    });
    auto pipeline = co_await std::move(making);
    co_return std::make_shared<CoreWhisperTranscriptionEngine>(std::move(modelID), std::move(package), std::move(pipeline));
}

CoreWhisperPackage::DecodingOptions CoreWhisperTranscriptionEngine::decodingOptions(const LocalTranscriptionRequest& request) const {
    const Thresholds& thresholds = detail::booleanOption(request.providerOptions, "accuracy_first") ? accuracyFirstThresholds : usualThresholds;
    return {
        .verbose = false,
        .task = detail::booleanOption(request.providerOptions, "translate_to_english") ? CoreWhisperPackage::DecodingTask::translate : CoreWhisperPackage::DecodingTask::transcribe,
        .language = CoreWhisperModelSupport::coreWhisperLanguage(request.languageRoute.providerLanguage),
        .temperature = 0.0f,
        .temperatureIncrementOnFallback = 0.2f,
        .temperatureFallbackCount = thresholds.temperatureFallbackCount,
        .sampleLength = package_->maximumTokenContext(),
        .topK = 5,
        .usePrefillPrompt = true,
        .skipSpecialTokens = false,
        .withoutTimestamps = false,
        .wordTimestamps = false,
        .clipTimestamps = {},
        .suppressBlank = false,
        .compressionRatioThreshold = thresholds.compressionRatioThreshold,
        .logProbThreshold = thresholds.logProbThreshold,
        .firstTokenLogProbThreshold = -1.5f,
        .noSpeechThreshold = thresholds.noSpeechThreshold,
        .windowClipTime = 1.0f,
    };
}

QCoro::Task<TranscriptionResult> CoreWhisperTranscriptionEngine::transcribe(LocalTranscriptionRequest request, base::CancellationToken token) {
    auto samples = samplesOf(request);
    auto transcribing = pipeline_->transcribe(std::move(samples), decodingOptions(request), {}, token);
    auto results = co_await std::move(transcribing);
    auto text = transcriptOf(results);
    if (text.empty()) throw CoreWhisperTranscriptionError::emptyTranscript();
    auto language = request.languageRoute.providerLanguage;
    if (language == "auto") language.reset();
    co_return TranscriptionResult{
        .text = std::move(text),
        .confidence = std::nullopt,
        .language = std::move(language),
        .effectiveLanguage = std::nullopt,
        .providerDiagnostics = "CoreWhisper",
    };
}

QCoro::Task<platform::AsyncStream<std::string>> CoreWhisperTranscriptionEngine::previewStream(LocalTranscriptionRequest request,
                                                                                              base::CancellationToken) {
    std::vector<float> samples;
    try {
        samples = samplesOf(request);
    } catch (...) {
        co_return MLXEngineSupport::failedPreviewStream(std::current_exception());
    }
    co_return detail::cancellablePreviewStream(
        [pipeline = pipeline_, samples = std::move(samples), options = decodingOptions(request)](auto previews, base::CancellationToken token) {
            return producePreviews(pipeline, samples, options, std::move(previews), std::move(token));
        });
}

QCoro::Task<void> CoreWhisperTranscriptionEngine::unload(base::CancellationToken) {
    auto unloading = pipeline_->unloadModels();
    co_await std::move(unloading);
}

}  // namespace sonatra
