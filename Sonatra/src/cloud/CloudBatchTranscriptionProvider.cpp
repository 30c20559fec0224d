#include <sonatra/cloud/CloudBatchTranscriptionProvider.h>

#include <sonatra/cloud/BatchTranscriptionPollReply.h>

#include "CloudRequestSupport.h"

#include <sonatra/llm/AIProviderURLBuilder.h>
#include <sonatra/audio/AudioWAVEncoder.h>
#include <sonatra/cloud/ElevenLabsLanguageSupport.h>
#include <sonatra/transport/MultipartUpload.h>
#include <sonatra/runtime/SecretRedactor.h>
#include <sonatra/runtime/SonatraError.h>
#include <sonatra/runtime/SonatraProviderError.h>

#include <base/JsonCoding.h>
#include <base/Text.h>
#include <base/Utf8.h>
#include "runtime/ProviderOptionFlags.h"

namespace sonatra {

using keelbase::CloudTranscriptionProviderAPI;

namespace {

// The trimmed "prompt" option, else the request's prompt hint.
std::optional<std::string> promptText(const TranscriptionRequest& request) {
    auto option = CloudBatchTranscriptionProvider::optionString("prompt", request);
    return option ? option : request.promptHint;
}

std::optional<double> numberOption(const TranscriptionRequest& request, const std::string& key) {
    auto found = request.providerOptions.find(key);
    if (found == request.providerOptions.end()) return std::nullopt;
    if (const double* number = found->second.numberValue()) return *number;
    return std::nullopt;
}

// "a, b" -> ["a","b"]; blank pieces dropped.
std::string contextBiasJSON(const std::string& option) {
    base::Json terms = base::Json::array();
    std::size_t start = 0;
    while (start <= option.size()) {
        const auto comma = std::min(option.find(',', start), option.size());
        if (auto term = base::trimmed(std::string_view(option).substr(start, comma - start)); !term.empty()) terms.push_back(term);
        start = comma + 1;
    }
    return base::writeJson(terms);
}

std::vector<HTTPHeader> bearerThen(const std::string& key, HTTPHeader contentType) {
    return {{"Authorization", "Bearer " + key}, std::move(contentType)};
}

// A JSON POST with its bearer key, accepting `accept`.
URLRequest jsonPost(const base::URL& url, const std::string& accept, const std::string& key, const std::string& body) {
    return detail::postRequest(url, {{"Content-Type", "application/json"}, {"Accept", accept}, {"Authorization", "Bearer " + key}},
                               base::Bytes(body.begin(), body.end()));
}

constexpr int maximumPolls = 120;
constexpr platform::Duration pollInterval{0.5};

// The text member of a JSON object reply; invalidResponse otherwise.
std::string requiredText(const base::Bytes& body, const char* key) {
    const auto json = base::parseJsonDocument(base::utf8Text(body).value_or(""));
    if (json.is_object())
        if (auto found = json.find(key); found != json.end() && found->is_string()) return found->get<std::string>();
    throw SonatraProviderError::invalidResponse();
}

base::Bytes bytesOf(const std::string& text) { return base::Bytes(text.begin(), text.end()); }

}  // namespace

QCoro::Task<TranscriptionResult> CloudBatchTranscriptionProvider::transcribeAssemblyAI(const TranscriptionRequest& request,
                                                                                       base::CancellationToken token) const {
    const auto key = credential("api-key");
    const auto wav = AudioWAVEncoder::encodePCM16(request.audioFrames);
    const auto upload = detail::postRequest(AIProviderURLBuilder::appendingPath(baseURL_, "v2/upload"),
                                            {{"Authorization", key}, {"Content-Type", "application/octet-stream"}}, wav);
    auto uploading = httpClient_->data(upload, token);
    const auto uploaded = co_await std::move(uploading);
    assertSuccess(uploaded.response, uploaded.body, "AssemblyAI upload");

    base::Json body{{"audio_url", requiredText(uploaded.body, "upload_url")}, {"speech_models", base::Json::array({modelID_})}};
    const auto& route = request.languageRoute;
    if (!route.expectedLanguages.empty()) {
        body["language_detection"] = true;
        body["language_detection_options"] = {{"expected_languages", route.expectedLanguages}};
    } else if (route.strategy != ASRLanguageRoutingStrategy::automatic) {
        if (route.providerLanguage) body["language_code"] = *route.providerLanguage;
    } else {
        body["language_detection"] = true;
    }
    if (detail::booleanOption(request.providerOptions, "speaker_labels")) body["speaker_labels"] = true;
    if (auto prompt = promptText(request))
        body["keyterms_prompt"] = detail::terms(*prompt, ",");
    const auto create = detail::postRequest(AIProviderURLBuilder::appendingPath(baseURL_, "v2/transcript"),
                                            {{"Authorization", key}, {"Content-Type", "application/json"}}, bytesOf(base::writeJson(body)));
    auto creating = httpClient_->data(create, token);
    const auto created = co_await std::move(creating);
    assertSuccess(created.response, created.body, "AssemblyAI transcript create");

    URLRequest poll{AIProviderURLBuilder::appendingPath(baseURL_, "v2/transcript/" + requiredText(created.body, "id")), "GET",
                    {{"Authorization", key}}};
    for (int attempt = 0;; ++attempt) {
        auto pause = platform::Scheduler::shared().sleep(pollInterval, token);
        co_await std::move(pause);
        auto polling = httpClient_->data(poll, token);
        const auto polled = co_await std::move(polling);
        assertSuccess(polled.response, polled.body, "AssemblyAI transcript poll");
        const auto reply = BatchTranscriptionPollReply::parse(polled.body);
        if (reply.status == BatchTranscriptionPollReply::Status::completed) co_return responseParser_.parse(polled.body);
        if (reply.status == BatchTranscriptionPollReply::Status::failed)
            throw SonatraProviderError::unsupportedProvider(
                SecretRedactor::redact("AssemblyAI transcription failed: " + reply.error.value_or("unknown")));
        if (attempt == maximumPolls - 1) throw SonatraProviderError::unsupportedProvider("AssemblyAI transcription timed out.");
    }
}

QCoro::Task<TranscriptionResult> CloudBatchTranscriptionProvider::transcribeSoniox(const TranscriptionRequest& request,
                                                                                   base::CancellationToken token) const {
    const auto key = credential("api-key");
    const auto wav = AudioWAVEncoder::encodePCM16(request.audioFrames);
    const auto form = MultipartUpload::make({}, wav);
    const auto upload = detail::postRequest(AIProviderURLBuilder::appendingPath(baseURL_, "files"),
                                            bearerThen(key, {"Content-Type", form.contentType()}), form.bytes);
    auto uploading = httpClient_->data(upload, token);
    const auto uploaded = co_await std::move(uploading);
    assertSuccess(uploaded.response, uploaded.body, "Soniox file upload");

    const bool legacyModel = modelID_ == "stt-rt-v4" || modelID_ == "stt-async-v4";
    base::Json body{{"file_id", requiredText(uploaded.body, "id")}, {"model", legacyModel ? std::string("stt-async-v5") : modelID_}};
    if (!request.languageRoute.providerLanguageHints.empty()) body["language_hints"] = request.languageRoute.providerLanguageHints;
    base::Json context = base::Json::object();
    if (auto option = optionString("context_terms", request))
        if (auto list = detail::terms(*option, ",\n"); !list.empty()) context["terms"] = list;
    if (auto description = optionString("context_description", request)) context["text"] = *description;
    if (!context.empty()) body["context"] = context;
    for (const char* flag : {"language_hints_strict", "enable_speaker_diarization", "enable_language_identification"})
        if (detail::booleanOption(request.providerOptions, flag)) body[flag] = true;
    const auto create = detail::postRequest(AIProviderURLBuilder::appendingPath(baseURL_, "transcriptions"),
                                            bearerThen(key, {"Content-Type", "application/json"}), bytesOf(base::writeJson(body)));
    auto creating = httpClient_->data(create, token);
    const auto created = co_await std::move(creating);
    assertSuccess(created.response, created.body, "Soniox transcription create");

    const auto pollURL = AIProviderURLBuilder::appendingPath(baseURL_, "transcriptions/" + requiredText(created.body, "id"));
    const URLRequest poll{pollURL, "GET", {{"Authorization", "Bearer " + key}}};
    for (int attempt = 0;; ++attempt) {
        auto pause = platform::Scheduler::shared().sleep(pollInterval, token);
        co_await std::move(pause);
        auto polling = httpClient_->data(poll, token);
        const auto polled = co_await std::move(polling);
        assertSuccess(polled.response, polled.body, "Soniox transcription poll");
        const auto status = BatchTranscriptionPollReply::parse(polled.body).status;
        if (status == BatchTranscriptionPollReply::Status::completed) break;
        if (status == BatchTranscriptionPollReply::Status::failed)
            throw SonatraProviderError::unsupportedProvider("Soniox transcription poll failed: " +
                                                            SecretRedactor::redact(base::utf8Text(polled.body).value_or("")));
        if (attempt == maximumPolls - 1) throw SonatraProviderError::unsupportedProvider("Soniox transcription timed out.");
    }
    const URLRequest fetch{pollURL.appendingPathComponent("transcript"), "GET", {{"Authorization", "Bearer " + key}}};
    auto fetching = httpClient_->data(fetch, token);
    const auto fetched = co_await std::move(fetching);
    assertSuccess(fetched.response, fetched.body, "Soniox transcript fetch");
    co_return responseParser_.parse(fetched.body);
}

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
    if (request.audioFrames.empty()) throw SonatraError::emptyAudio();
    auto transcribing = transcribeByAPI(request, token);
    co_return (co_await std::move(transcribing)).applying(request.languageRoute);
}

QCoro::Task<TranscriptionResult> CloudBatchTranscriptionProvider::transcribeByAPI(const TranscriptionRequest& request,
                                                                                  base::CancellationToken token) const {
    switch (api_) {
    case CloudTranscriptionProviderAPI::doubaoOpenSpeech:
        throw SonatraProviderError::unsupportedProvider("Doubao batch transcription is not wired yet.");
    case CloudTranscriptionProviderAPI::openAICompatible:
    case CloudTranscriptionProviderAPI::deepgramListen:
    case CloudTranscriptionProviderAPI::elevenLabsScribe:
    case CloudTranscriptionProviderAPI::cartesiaInk:
    case CloudTranscriptionProviderAPI::mistralTranscriptions:
        return transcribeSingleCall(request, token);
    case CloudTranscriptionProviderAPI::assemblyAITranscript:
        return transcribeAssemblyAI(request, token);
    case CloudTranscriptionProviderAPI::sonioxTranscriptions:
        return transcribeSoniox(request, token);
    case CloudTranscriptionProviderAPI::stepFunSSE:
        return transcribeStepFunSSE(request, token);
    case CloudTranscriptionProviderAPI::glmTranscriptions:
        return transcribeGLM(request, token);
    case CloudTranscriptionProviderAPI::aliyunBailian:
        return transcribeAliyunCompatible(request, token);
    }
    throw SonatraProviderError::unsupportedProvider("Provider uses a custom cloud transcription flow.");
}

QCoro::Task<TranscriptionResult> CloudBatchTranscriptionProvider::transcribeSingleCall(const TranscriptionRequest& request,
                                                                                       base::CancellationToken token) const {
    const URLRequest sent = urlRequest(request);
    auto exchange = httpClient_->data(sent, token);
    const auto reply = co_await std::move(exchange);
    assertSuccess(reply.response, reply.body, "ASR request");
    co_return api_ == CloudTranscriptionProviderAPI::deepgramListen ? responseParser_.parseDeepgram(reply.body)
                                                                   : responseParser_.parse(reply.body);
}

QCoro::Task<platform::AsyncStream<TranscriptionPartialResult>> CloudBatchTranscriptionProvider::stream(TranscriptionRequest,
                                                                                                       base::CancellationToken) {
    throw SonatraError::unsupportedStreaming();
    co_return platform::AsyncStream<TranscriptionPartialResult>::make().first;
}

std::string CloudBatchTranscriptionProvider::stepFunRequestBody(const base::Bytes& samples, const base::Json& transcription) {
    // Base64 text needs no escaping, so it is spliced into the written document instead of going
    // through the JSON writer, which would check each of its megabytes of characters. "data" is
    // the document's first string value, so the first occurrence of the mark is its place.
    static constexpr std::string_view mark = "\"audio-data\"";
    const base::Json body{
        {"audio",
         {{"data", "audio-data"},
          {"input",
           {{"transcription", transcription},
            {"format", {{"type", "pcm"}, {"codec", "pcm_s16le"}, {"rate", 16000}, {"bits", 16}, {"channel", 1}}}}}}}};
    std::string text = base::writeJson(body);
    text.replace(text.find(mark), mark.size(), "\"" + base::base64Encode(samples) + "\"");
    return text;
}

QCoro::Task<TranscriptionResult> CloudBatchTranscriptionProvider::transcribeStepFunSSE(const TranscriptionRequest& request,
                                                                                       base::CancellationToken token) const {
    const auto key = credential("api-key");
    const auto wav = AudioWAVEncoder::encodePCM16(request.audioFrames);
    const auto samples = wav.size() > 44 ? base::Bytes(wav.begin() + 44, wav.end()) : wav;
    base::Json transcription{{"model", modelID_},
                             {"language", request.languageRoute.providerLanguage.value_or("zh")},
                             {"enable_itn", true}};
    const auto prompt = promptText(request);
    if (base::lowercased(modelID_) == "stepaudio-2-asr-pro" && prompt && !prompt->empty()) transcription["prompt"] = *prompt;
    const auto sent = jsonPost(baseURL_, "text/event-stream", key, stepFunRequestBody(samples, transcription));
    auto exchange = httpClient_->data(sent, token);
    const auto reply = co_await std::move(exchange);
    assertSuccess(reply.response, reply.body, "StepFun request");
    co_return responseParser_.parseStreamFragments(reply.body);
}

QCoro::Task<TranscriptionResult> CloudBatchTranscriptionProvider::transcribeGLM(const TranscriptionRequest& request,
                                                                                base::CancellationToken token) const {
    const auto key = credential("api-key");
    const auto wav = AudioWAVEncoder::encodePCM16(request.audioFrames);
    MultipartUpload::Fields fields{{"model", modelID_}, {"stream", "true"}};
    if (auto prompt = promptText(request)) fields.emplace_back("prompt", *prompt);
    const auto upload = MultipartUpload::make(fields, wav);
    const auto sent = detail::postRequest(baseURL_, bearerThen(key, {"Content-Type", upload.contentType()}), upload.bytes);
    auto exchange = httpClient_->data(sent, token);
    const auto reply = co_await std::move(exchange);
    assertSuccess(reply.response, reply.body, "GLM request");
    co_return responseParser_.parseStreamFragments(reply.body);
}

QCoro::Task<TranscriptionResult> CloudBatchTranscriptionProvider::transcribeAliyunCompatible(const TranscriptionRequest& request,
                                                                                             base::CancellationToken token) const {
    const auto key = credential("api-key");
    const auto wav = AudioWAVEncoder::encodePCM16(request.audioFrames);
    const base::Json audio{{"type", "input_audio"},
                           {"input_audio", {{"data", "data:audio/wav;base64," + base::base64Encode(wav)}, {"format", "wav"}}}};
    const base::Json body{{"model", modelID_},
                          {"messages", base::Json::array({{{"role", "user"}, {"content", base::Json::array({audio})}}})},
                          {"stream", false}};
    const auto text = base::writeJson(body);
    const auto sent = jsonPost(baseURL_, "application/json", key, text);
    auto exchange = httpClient_->data(sent, token);
    const auto reply = co_await std::move(exchange);
    assertSuccess(reply.response, reply.body, "Aliyun ASR");
    co_return responseParser_.parse(reply.body);
}

URLRequest CloudBatchTranscriptionProvider::urlRequest(const TranscriptionRequest& request) const {
    const auto prompt = promptText(request);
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

URLRequest CloudBatchTranscriptionProvider::elevenLabsRequest(const TranscriptionRequest& request) const {
    const auto wav = AudioWAVEncoder::encodePCM16(request.audioFrames);
    MultipartUpload::Fields fields{{"model_id", modelID_}};
    if (auto code = ElevenLabsLanguageSupport::normalized(request.languageRoute.providerLanguage)) fields.emplace_back("language_code", *code);
    if (detail::booleanOption(request.providerOptions, "enable_speaker_diarization")) fields.emplace_back("diarize", "true");
    const auto key = credential("api-key");
    const auto upload = MultipartUpload::make(fields, wav);
    return detail::postRequest(AIProviderURLBuilder::appendingPath(baseURL_, "speech-to-text"),
                               {{"xi-api-key", key}, {"Content-Type", upload.contentType()}}, upload.bytes);
}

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

URLRequest CloudBatchTranscriptionProvider::mistralRequest(const TranscriptionRequest& request) const {
    const auto wav = AudioWAVEncoder::encodePCM16(request.audioFrames);
    MultipartUpload::Fields fields{{"model", modelID_}};
    if (const auto& language = request.languageRoute.providerLanguage) fields.emplace_back("language", *language);
    if (auto temperature = numberOption(request, "temperature")) fields.emplace_back("temperature", detail::temperatureText(*temperature));
    if (detail::booleanOption(request.providerOptions, "diarize")) fields.emplace_back("diarize", "true");
    if (auto bias = optionString("context_bias", request)) fields.emplace_back("context_bias", contextBiasJSON(*bias));
    const auto key = credential("api-key");
    const auto upload = MultipartUpload::make(fields, wav);
    return detail::postRequest(AIProviderURLBuilder::appendingPath(baseURL_, "v1/audio/transcriptions"),
                               {{"Authorization", "Bearer " + key}, {"Content-Type", upload.contentType()}}, upload.bytes);
}

std::string CloudBatchTranscriptionProvider::credential(const std::string& fieldID) const {
    if (fieldID == "api-key") return detail::requiredAPIKey(*credentialStore_, configurationID_);
    const auto reference = "provider." + configurationID_ + "." + fieldID;
    if (auto value = detail::nonEmptyCredential(*credentialStore_, reference)) return *value;
    if (auto value = detail::nonEmptyCredential(*credentialStore_, reference + ".api-key")) return *value;
    throw SonatraProviderError::missingCredential();
}

void CloudBatchTranscriptionProvider::assertSuccess(const URLResponse& response, const base::Bytes& data, const std::string& prefix) {
    if (!response.isHTTP() || response.isSuccess()) return;
    const auto body = SecretRedactor::redact(base::utf8Text(data).value_or(""));
    throw SonatraProviderError::unsupportedProvider(prefix + " failed with HTTP " + std::to_string(*response.statusCode) + ": " + body);
}

std::optional<std::string> CloudBatchTranscriptionProvider::optionString(const std::string& key, const TranscriptionRequest& request) {
    auto found = request.providerOptions.find(key);
    if (found == request.providerOptions.end()) return std::nullopt;
    const std::string* text = found->second.stringValue();
    if (!text) return std::nullopt;
    auto trimmed = base::trimmed(*text);
    return trimmed.empty() ? std::nullopt : std::optional(trimmed);
}

OpenAICompatibleBatchTranscriptionProvider::OpenAICompatibleBatchTranscriptionProvider(
    std::string id, base::URL baseURL, std::string configurationID, std::string modelID,
    std::shared_ptr<const SonatraCredentialStore> credentialStore, std::shared_ptr<SonatraHTTPClient> httpClient,
    CloudTranscriptionResponseParser responseParser)
    : provider_(std::move(id), std::move(baseURL), CloudTranscriptionProviderAPI::openAICompatible, std::move(configurationID),
                std::move(modelID), std::move(credentialStore), std::move(httpClient), responseParser) {}

QCoro::Task<TranscriptionResult> OpenAICompatibleBatchTranscriptionProvider::transcribe(TranscriptionRequest request,
                                                                                      base::CancellationToken token) {
    auto transcribing = provider_.transcribe(std::move(request), token);
    co_return co_await std::move(transcribing);
}

QCoro::Task<platform::AsyncStream<TranscriptionPartialResult>> OpenAICompatibleBatchTranscriptionProvider::stream(TranscriptionRequest,
                                                                                                                base::CancellationToken) {
    throw SonatraError::unsupportedStreaming();
    co_return platform::AsyncStream<TranscriptionPartialResult>::make().first;
}

}  // namespace sonatra
