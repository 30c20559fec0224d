#include <sonatra/engines/mlx/MLXEngineSupport.h>

#include <sonatra/runtime/SonatraError.h>
#include <sonatra/engines/mlx/MLXTranscriptionError.h>
#include <sonatra/models/CoreWhisperModelSupport.h>

#include <base/Error.h>
#include <base/Text.h>

#include <base/CancellationToken.h>

#include <type_traits>
#include <variant>
#include "runtime/ProviderOptionFlags.h"
#include "engines/packages/PreviewStreams.h"

namespace sonatra::MLXEngineSupport {

namespace {

using keelbase::LocalTranscriptionEngineType;
using Event = MLXSpeechPackage::GenerationEvent;

struct Limits {
    int maxTokens;
    float chunkDuration;
    float minChunkDuration;
};
constexpr Limits standardLimits{1024, 1200.0f, 1.0f};
constexpr Limits accuracyFirstLimits{8192, 90.0f, 2.5f};

// The text option, else the trimmed prompt hint (which may be empty).
std::optional<std::string> textOrHint(const std::string& optionID, const LocalTranscriptionRequest& request) {
    if (auto text = trimmedProviderText(optionID, request)) return text;
    if (request.promptHint) return base::trimmed(*request.promptHint);
    return std::nullopt;
}

QCoro::Task<void> producePreviews(MLXSpeechPackage::GenerationStream& events, platform::AsyncStream<std::string>::Continuation previews,
                                  base::CancellationToken token) {
    std::string running;
    for (;;) {
        token.checkCancellation();
        auto awaited1 = events.next(token);
        auto event = co_await std::move(awaited1);
        if (!event) co_return;
        token.checkCancellation();
        if (auto* piece = std::get_if<MLXSpeechPackage::TextPiece>(&*event)) {
            running += piece->text;
            if (auto text = base::trimmed(running); !text.empty()) previews.yield(std::move(text));
        } else if (auto* output = std::get_if<MLXSpeechPackage::Output>(&*event)) {
            if (auto text = base::trimmed(output->text); !text.empty()) previews.yield(std::move(text));
        }
    }
}

}  // namespace

std::optional<std::string> normalizedMLXLanguage(LocalTranscriptionEngineType engineType, const std::optional<std::string>& requestedLanguage) {
    if (!requestedLanguage || requestedLanguage->empty() || *requestedLanguage == "auto") {
        if (engineType == LocalTranscriptionEngineType::qwen3ASR || engineType == LocalTranscriptionEngineType::senseVoice)
            return "auto";
        return std::nullopt;
    }
    if (*requestedLanguage == "zh-Hans" || *requestedLanguage == "zh-Hant") return "zh";
    return requestedLanguage;
}

std::optional<std::string> trimmedProviderText(const std::string& optionID, const LocalTranscriptionRequest& request) {
    auto found = request.providerOptions.find(optionID);
    if (found == request.providerOptions.end()) return std::nullopt;
    const std::string* text = found->second.stringValue();
    if (!text) return std::nullopt;
    auto trimmed = base::trimmed(*text);
    if (trimmed.empty()) return std::nullopt;
    return trimmed;
}

MLXInferenceConfiguration resolvedMLXInferenceConfiguration(LocalTranscriptionEngineType engineType, const LocalTranscriptionRequest& request) {
    const Limits& limits = detail::booleanOption(request.providerOptions, "accuracy_first") ? accuracyFirstLimits : standardLimits;
    return {
        .language = normalizedMLXLanguage(engineType, request.languageRoute.providerLanguage),
        .maxTokens = limits.maxTokens,
        .chunkDuration = limits.chunkDuration,
        .minChunkDuration = limits.minChunkDuration,
        .recognitionContext = textOrHint("recognition_context", request),
        .recognitionPrompt = textOrHint("recognition_prompt", request),
        .useITN = detail::booleanOption(request.providerOptions, "enable_itn"),
    };
}

PreparedMLXTranscriptionInput prepareMLXTranscriptionInput(const LocalTranscriptionRequest& request, LocalTranscriptionEngineType engineType) {
    if (request.audioFrames.empty()) throw SonatraError::emptyAudio();
    auto samples = CoreWhisperModelSupport::pcmFramesToFloatArray(request.audioFrames);
    if (samples.empty()) throw SonatraError::emptyAudio();
    return {std::move(samples), resolvedMLXInferenceConfiguration(engineType, request)};
}

TranscriptionResult makeMLXTranscriptionResult(const LocalTranscriptionRequest& request, const MLXSpeechPackage::Output& output,
                                               const std::string& providerDiagnostics) {
    auto text = base::trimmed(output.text);
    if (text.empty()) throw MLXTranscriptionError::emptyTranscript();
    return {
        .text = std::move(text),
        .confidence = std::nullopt,
        .language = output.language ? output.language : request.languageRoute.providerLanguage,
        .effectiveLanguage = std::nullopt,
        .providerDiagnostics = providerDiagnostics,
    };
}

MLXSpeechPackage::GenerateParameters standardGenerateParameters(const MLXInferenceConfiguration& configuration) {
    return {
        .maxTokens = configuration.maxTokens,
        .temperature = 0.0f,
        .topP = 0.95f,
        .topK = 0,
        .verbose = false,
        .language = configuration.language,
        .chunkDuration = configuration.chunkDuration,
        .minChunkDuration = configuration.minChunkDuration,
        .factor = 1.0f,
        .count = 32,
    };
}

QCoro::Task<MLXSpeechPackage::Output> collectStreamOutput(MLXSpeechPackage::GenerationStream events,
                                                          std::optional<std::string> fallbackLanguage) {
    std::string running;
    std::optional<MLXSpeechPackage::Output> final;
    for (;;) {
        auto next = events.next();
        auto event = co_await std::move(next);
        if (!event) break;
        if (auto* piece = std::get_if<MLXSpeechPackage::TextPiece>(&*event)) {
            running += piece->text;
        } else if (auto* output = std::get_if<MLXSpeechPackage::Output>(&*event)) {
            final = std::move(*output);
        }
    }
    if (final) co_return std::move(*final);
    co_return MLXSpeechPackage::Output{.text = std::move(running), .segments = {}, .language = std::move(fallbackLanguage), .statistics = {}};
}

platform::AsyncStream<std::string> mlxPreviewStream(MLXSpeechPackage::GenerationStream events) {
    auto source = std::make_shared<MLXSpeechPackage::GenerationStream>(std::move(events));
    return detail::cancellablePreviewStream([source](auto previews, base::CancellationToken token) {
        return producePreviews(*source, std::move(previews), std::move(token));
    });
}

platform::AsyncStream<std::string> failedPreviewStream(std::exception_ptr error) {
    auto [previews, continuation] = platform::AsyncStream<std::string>::make();
    continuation.finish(std::move(error));
    return std::move(previews);
}

}  // namespace sonatra::MLXEngineSupport
