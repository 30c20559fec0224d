#pragma once

#include <sonatra/engines/LocalTranscriptionRequest.h>
#include <sonatra/runtime/TranscriptionResult.h>
#include <sonatra/engines/mlx/MLXInferenceConfiguration.h>
#include <sonatra/engines/mlx/PreparedMLXTranscriptionInput.h>
#include <sonatra/engines/packages/MLXSpeechPackage.h>

#include <keelbase/models/LocalTranscriptionEngineType.h>

#include <platform/AsyncStream.h>

#include <QCoro/QCoroTask>

#include <exception>
#include <optional>
#include <string>

namespace sonatra {

// What every engine on the MLX runtime does alike: request to model input and settings, model
// output to result, and the draining and previewing of generation streams. Stateless.
namespace MLXEngineSupport {

// "auto" for Qwen3-ASR and SenseVoice when no language is asked for (none for the others); both
// Chinese scripts are "zh"; every other code unchanged.
std::optional<std::string> normalizedMLXLanguage(keelbase::LocalTranscriptionEngineType engineType,
                                                 const std::optional<std::string>& requestedLanguage);
// The option's text, trimmed, when it is a non-blank text.
std::optional<std::string> trimmedProviderText(const std::string& optionID, const LocalTranscriptionRequest& request);
MLXInferenceConfiguration resolvedMLXInferenceConfiguration(keelbase::LocalTranscriptionEngineType engineType,
                                                            const LocalTranscriptionRequest& request);
// Throws SonatraError::emptyAudio when the request holds no samples.
PreparedMLXTranscriptionInput prepareMLXTranscriptionInput(const LocalTranscriptionRequest& request,
                                                           keelbase::LocalTranscriptionEngineType engineType);
// Throws MLXTranscriptionError::emptyTranscript when the text is blank.
TranscriptionResult makeMLXTranscriptionResult(const LocalTranscriptionRequest& request, const MLXSpeechPackage::Output& output,
                                               const std::string& providerDiagnostics);
// The parameter record of the Cohere, Parakeet and generic models.
MLXSpeechPackage::GenerateParameters standardGenerateParameters(const MLXInferenceConfiguration& configuration);

// The stream's last final record, or one made of its text pieces; throws what the stream throws.
QCoro::Task<MLXSpeechPackage::Output> collectStreamOutput(MLXSpeechPackage::GenerationStream events,
                                                          std::optional<std::string> fallbackLanguage);
// The whole text so far after each event, newest only. Produced by a task of its own on the
// calling thread, which ends when the consumer lets go; cancellation ends the stream quietly.
platform::AsyncStream<std::string> mlxPreviewStream(MLXSpeechPackage::GenerationStream events);
// A preview stream that ends at once with the error.
platform::AsyncStream<std::string> failedPreviewStream(std::exception_ptr error);

}  // namespace MLXEngineSupport

}  // namespace sonatra
