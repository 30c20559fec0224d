/*
 * Sends recorded audio to a cloud transcription service in one HTTP call and parses the reply.
 * transcribe rejects empty audio and APIs it does not serve, then transcribeSingleCall sends what
 * urlRequest builds, checks the status and picks the parser. OpenAI-compatible and Deepgram
 * requests come from builder objects; the ElevenLabs, Cartesia and Mistral ones are made here as
 * multipart uploads of a WAV. The second class is the first with its API fixed to
 * openAICompatible. Streaming is refused by both.
 */
#include <sonatra/CloudBatchTranscriptionProvider.h>

#include "CloudRequestSupport.h"

#include <sonatra/AIProviderURLBuilder.h>
#include <sonatra/AudioWAVEncoder.h>
#include <sonatra/ElevenLabsLanguageSupport.h>
#include <sonatra/MultipartUpload.h>
#include <sonatra/SecretRedactor.h>
#include <sonatra/SonatraError.h>
#include <sonatra/SonatraProviderError.h>

#include <base/JsonCoding.h>
#include <base/Text.h>
#include <base/Utf8.h>

namespace sonatra {

using keelbase::CloudTranscriptionProviderAPI;

namespace {

// An option that is missing and one that holds something other than a number look the same to the
// caller: an empty result, not an error.
std::optional<double> numberOption(const TranscriptionRequest& request, const std::string& key) {
    auto found = request.providerOptions.find(key);
    if (found == request.providerOptions.end()) return std::nullopt;
    if (const double* number = found->second.numberValue()) return *number;
    return std::nullopt;
}

// Only a stored boolean true switches a feature on. A missing key, false or a value of another
// type gives false, and the callers then leave the form field out.
bool booleanOption(const TranscriptionRequest& request, const std::string& key) {
    auto found = request.providerOptions.find(key);
    if (found == request.providerOptions.end()) return false;
    const bool* flag = found->second.booleanValue();
    return flag && *flag;
}

// "a, b" -> ["a","b"]; blank pieces dropped.
std::string contextBiasJSON(const std::string& option) {
    base::Json terms = base::Json::array();
    std::size_t start = 0;
    // "a, ,b" has size 5: the pieces start at 0, 2 and 4, the blank second one is dropped, and
    // start becomes 6, which ends the loop. The min turns "no comma found" into the end of the
    // text. After a trailing comma start equals the size, which substr still accepts and which
    // yields an empty piece.
    while (start <= option.size()) {
        const auto comma = std::min(option.find(',', start), option.size());
        if (auto term = base::trimmed(std::string_view(option).substr(start, comma - start)); !term.empty()) terms.push_back(term);
        start = comma + 1;
    }
    return base::writeJson(terms);
}

}  // namespace

// credentialStore is copied, not moved, because three members are built from it: a move into one
// of them would leave those initialized later with a null pointer.
CloudBatchTranscriptionProvider::CloudBatchTranscriptionProvider(std::string id, base::URL baseURL, CloudTranscriptionProviderAPI api,
                                                                 std::string configurationID, std::string modelID,
                                                                 std::shared_ptr<const SonatraCredentialStore> credentialStore,
                                                                 std::shared_ptr<SonatraHTTPClient> httpClient,
                                                                 CloudTranscriptionResponseParser responseParser)
    : id_(std::move(id)),
      baseURL_(std::move(baseURL)),
      api_(api),
      configurationID_(std::move(configurationID)),
      modelID_(std::move(modelID)),
      credentialStore_(credentialStore),
      openAIRequestBuilder_(credentialStore),
      deepgramRequestBuilder_(credentialStore),
      httpClient_(std::move(httpClient)),
      responseParser_(responseParser) {}

QCoro::Task<TranscriptionResult> CloudBatchTranscriptionProvider::transcribe(TranscriptionRequest request, base::CancellationToken token) {
    // Checked before the switch, so an empty recording gives emptyAudio whatever the API is, and
    // no credential is read or request sent for it.
    if (request.audioFrames.empty()) throw SonatraError::emptyAudio();
    switch (api_) {
    case CloudTranscriptionProviderAPI::doubaoOpenSpeech:
        throw SonatraProviderError::unsupportedProvider("Doubao batch transcription is not wired yet.");
    // An API added to this group also needs a case in urlRequest, or it passes here and then
    // throws there.
    case CloudTranscriptionProviderAPI::openAICompatible:
    case CloudTranscriptionProviderAPI::deepgramListen:
    case CloudTranscriptionProviderAPI::elevenLabsScribe:
    case CloudTranscriptionProviderAPI::cartesiaInk:
    case CloudTranscriptionProviderAPI::mistralTranscriptions:
        co_return (co_await transcribeSingleCall(request, token)).applying(request.languageRoute);
    default:
        throw SonatraProviderError::unsupportedProvider("Provider uses a custom cloud transcription flow.");
    }
}

// The request is taken by reference, which a coroutine may do only while its caller keeps the
// object alive; transcribe holds it in its own frame and awaits this call at once.
QCoro::Task<TranscriptionResult> CloudBatchTranscriptionProvider::transcribeSingleCall(const TranscriptionRequest& request,
                                                                                       base::CancellationToken token) const {
    const auto reply = co_await httpClient_->data(urlRequest(request), token);
    // Must come before parsing: the body of a failed call is an error message, not a transcript,
    // and belongs in the thrown error.
    assertSuccess(reply.response, reply.body, "ASR request");
    co_return api_ == CloudTranscriptionProviderAPI::deepgramListen ? responseParser_.parseDeepgram(reply.body)
                                                                   : responseParser_.parse(reply.body);
}

QCoro::Task<platform::AsyncStream<TranscriptionPartialResult>> CloudBatchTranscriptionProvider::stream(TranscriptionRequest,
                                                                                                       base::CancellationToken) {
    // The co_return after the throw is not reached, but it makes this function a coroutine, so the
    // error is stored in the task and comes out where the caller awaits it rather than at the call
    // itself.
    throw SonatraError::unsupportedStreaming();
    co_return platform::AsyncStream<TranscriptionPartialResult>::make().first;
}

// Builds the request for the chosen API. A "prompt" option wins over the request's promptHint, and
// a blank option counts as absent, so the hint is then used. Only the OpenAI-compatible and
// Deepgram builders are given the prompt.
URLRequest CloudBatchTranscriptionProvider::urlRequest(const TranscriptionRequest& request) const {
    const auto prompt = optionString("prompt", request) ? optionString("prompt", request) : request.promptHint;
    const auto& language = request.languageRoute.providerLanguage;
    switch (api_) {
    case CloudTranscriptionProviderAPI::openAICompatible:
        return openAIRequestBuilder_.request(baseURL_, configurationID_, modelID_, request.audioFrames, language, prompt,
                                             numberOption(request, "temperature"));
    case CloudTranscriptionProviderAPI::deepgramListen:
        return deepgramRequestBuilder_.request(baseURL_, configurationID_, modelID_, request.audioFrames, language, prompt);
    case CloudTranscriptionProviderAPI::elevenLabsScribe: return elevenLabsRequest(request);
    case CloudTranscriptionProviderAPI::cartesiaInk: return cartesiaRequest(request);
    case CloudTranscriptionProviderAPI::mistralTranscriptions: return mistralRequest(request);
    default: throw SonatraProviderError::unsupportedProvider("Provider uses a custom cloud transcription flow.");
    }
}

// Here the model goes under "model_id" and the key in its own header, unlike the two builders
// below, which use "model" and a bearer token.
URLRequest CloudBatchTranscriptionProvider::elevenLabsRequest(const TranscriptionRequest& request) const {
    const auto wav = AudioWAVEncoder::encodePCM16(request.audioFrames);
    MultipartUpload::Fields fields{{"model_id", modelID_}};
    // The language goes through a mapping first; when that yields no code, the field is left out
    // of the form.
    if (auto code = ElevenLabsLanguageSupport::normalized(request.languageRoute.providerLanguage)) fields.emplace_back("language_code", *code);
    if (booleanOption(request, "enable_speaker_diarization")) fields.emplace_back("diarize", "true");
    const auto key = credential("api-key");
    const auto upload = MultipartUpload::make(fields, wav);
    // Header and body must come from the same upload object: a multipart body can be split only at
    // the boundary that its Content-Type names.
    return detail::postRequest(AIProviderURLBuilder::appendingPath(baseURL_, "speech-to-text"),
                               {{"xi-api-key", key}, {"Content-Type", upload.contentType()}}, upload.bytes);
}

// The language is sent exactly as the route gives it, with no mapping as for ElevenLabs, and the
// field is omitted when the route has none.
URLRequest CloudBatchTranscriptionProvider::cartesiaRequest(const TranscriptionRequest& request) const {
    const auto wav = AudioWAVEncoder::encodePCM16(request.audioFrames);
    MultipartUpload::Fields fields{{"model", modelID_}};
    if (const auto& language = request.languageRoute.providerLanguage) fields.emplace_back("language", *language);
    const auto key = credential("api-key");
    const auto upload = MultipartUpload::make(fields, wav);
    return detail::postRequest(
        AIProviderURLBuilder::appendingPath(baseURL_, "stt"),
        {{"Authorization", "Bearer " + key}, {"Cartesia-Version", "2026-03-01"}, {"Content-Type", upload.contentType()}}, upload.bytes);
}

// Optional fields are added only when the request sets them, so the form carries no made-up values
// for the rest.
URLRequest CloudBatchTranscriptionProvider::mistralRequest(const TranscriptionRequest& request) const {
    const auto wav = AudioWAVEncoder::encodePCM16(request.audioFrames);
    MultipartUpload::Fields fields{{"model", modelID_}};
    if (const auto& language = request.languageRoute.providerLanguage) fields.emplace_back("language", *language);
    // The test is whether a number is present, not whether it differs from zero, so a temperature
    // of 0 is still sent.
    if (auto temperature = numberOption(request, "temperature")) fields.emplace_back("temperature", detail::temperatureText(*temperature));
    if (booleanOption(request, "diarize")) fields.emplace_back("diarize", "true");
    // The option is a comma-separated list but goes out as a JSON array in a single form field.
    // optionString has already turned blank text into no value, so an empty option adds no field.
    if (auto bias = optionString("context_bias", request)) fields.emplace_back("context_bias", contextBiasJSON(*bias));
    const auto key = credential("api-key");
    const auto upload = MultipartUpload::make(fields, wav);
    return detail::postRequest(AIProviderURLBuilder::appendingPath(baseURL_, "v1/audio/transcriptions"),
                               {{"Authorization", "Bearer " + key}, {"Content-Type", upload.contentType()}}, upload.bytes);
}

// "api-key" takes the shared lookup. Another field is looked up under two names: for configuration
// "c1" and field "region", first "provider.c1.region", then "provider.c1.region.api-key". An empty
// stored value counts as missing, so the search goes on to the second name and at last throws.
std::string CloudBatchTranscriptionProvider::credential(const std::string& fieldID) const {
    if (fieldID == "api-key") return detail::requiredAPIKey(*credentialStore_, configurationID_);
    const auto reference = "provider." + configurationID_ + "." + fieldID;
    if (auto value = detail::nonEmptyCredential(*credentialStore_, reference)) return *value;
    if (auto value = detail::nonEmptyCredential(*credentialStore_, reference + ".api-key")) return *value;
    throw SonatraProviderError::missingCredential();
}

// A response that is not HTTP passes, as it has no status to judge; the status code is
// dereferenced only after both tests.
void CloudBatchTranscriptionProvider::assertSuccess(const URLResponse& response, const base::Bytes& data, const std::string& prefix) {
    if (!response.isHTTP() || response.isSuccess()) return;
    // The body is redacted before it enters the error text, since a service may echo request
    // headers or keys and errors tend to end up in logs. A body that is not valid UTF-8 is
    // reported as empty.
    const auto body = SecretRedactor::redact(base::utf8Text(data).value_or(""));
    throw SonatraProviderError::unsupportedProvider(prefix + " failed with HTTP " + std::to_string(*response.statusCode) + ": " + body);
}

// A missing key, a value that is not text and blank text all give no value, so callers need a
// single test and a returned string is never empty: "  fr " gives "fr", "   " gives nothing.
std::optional<std::string> CloudBatchTranscriptionProvider::optionString(const std::string& key, const TranscriptionRequest& request) {
    auto found = request.providerOptions.find(key);
    if (found == request.providerOptions.end()) return std::nullopt;
    const std::string* text = found->second.stringValue();
    if (!text) return std::nullopt;
    auto trimmed = base::trimmed(*text);
    return trimmed.empty() ? std::nullopt : std::optional(trimmed);
}

// Each argument but the parser is moved on, since the wrapped provider is the sole owner of this
// class's settings.
OpenAICompatibleBatchTranscriptionProvider::OpenAICompatibleBatchTranscriptionProvider(
    std::string id, base::URL baseURL, std::string configurationID, std::string modelID,
    std::shared_ptr<const SonatraCredentialStore> credentialStore, std::shared_ptr<SonatraHTTPClient> httpClient,
    CloudTranscriptionResponseParser responseParser)
    : provider_(std::move(id), std::move(baseURL), CloudTranscriptionProviderAPI::openAICompatible, std::move(configurationID),
                std::move(modelID), std::move(credentialStore), std::move(httpClient), responseParser) {}

QCoro::Task<TranscriptionResult> OpenAICompatibleBatchTranscriptionProvider::transcribe(TranscriptionRequest request,
                                                                                      base::CancellationToken token) {
    // Errors of the wrapped provider, such as emptyAudio or a failed status, reach the caller
    // through this await unchanged.
    co_return co_await provider_.transcribe(std::move(request), token);
}

QCoro::Task<platform::AsyncStream<TranscriptionPartialResult>> OpenAICompatibleBatchTranscriptionProvider::stream(TranscriptionRequest,
                                                                                                                base::CancellationToken) {
    // Refused here directly instead of through provider_, with the same error and again stored in
    // the task by the co_return below.
    throw SonatraError::unsupportedStreaming();
    co_return platform::AsyncStream<TranscriptionPartialResult>::make().first;
}

}  // namespace sonatra
