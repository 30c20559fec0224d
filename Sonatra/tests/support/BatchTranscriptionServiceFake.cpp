#include <sonatra/testing/BatchTranscriptionServiceFake.h>
#include <sonatra/testing/MultipartForm.h>

#include <base/JsonCoding.h>

#include <algorithm>
#include <stdexcept>

namespace sonatra::testing {

using keelbase::CloudTranscriptionProviderAPI;

namespace {

bool isWAV(const base::Bytes& data) {
    return data.size() >= 44 && std::string(data.begin(), data.begin() + 4) == "RIFF" && std::string(data.begin() + 8, data.begin() + 12) == "WAVE";
}

FakeHttpReply badRequest(const std::string& why) { return FakeHttpReply::json(400, base::writeJson(base::Json{{"error", why}})); }

}  // namespace

BatchTranscriptionServiceFake::BatchTranscriptionServiceFake(FakeHttpServer& server, CloudTranscriptionProviderAPI api, std::string key,
                                                             std::string transcript)
    : api_(api), key_(std::move(key)), transcript_(std::move(transcript)) {
    server.setHandler([this](const RecordedRequest& request) { return answer(request); });
}

std::string BatchTranscriptionServiceFake::path(CloudTranscriptionProviderAPI api) {
    switch (api) {
    case CloudTranscriptionProviderAPI::openAICompatible: return "/v1/audio/transcriptions";
    case CloudTranscriptionProviderAPI::deepgramListen: return "/v1/listen";
    case CloudTranscriptionProviderAPI::elevenLabsScribe: return "/v1/speech-to-text";
    case CloudTranscriptionProviderAPI::cartesiaInk: return "/stt";
    case CloudTranscriptionProviderAPI::mistralTranscriptions: return "/v1/audio/transcriptions";
    default: throw std::logic_error("no single-call fake for this API");
    }
}

FakeHttpReply BatchTranscriptionServiceFake::answer(const RecordedRequest& request) const {
    if (request.method != "POST") return FakeHttpReply::text(405, "method not allowed");
    if (request.path() != path(api_)) return FakeHttpReply::text(404, "not found");
    const auto authorization = request.header("Authorization").value_or("");
    const bool authorized = api_ == CloudTranscriptionProviderAPI::elevenLabsScribe ? request.header("xi-api-key") == key_
                            : api_ == CloudTranscriptionProviderAPI::deepgramListen ? authorization == "Token " + key_
                                                                                    : authorization == "Bearer " + key_;
    if (!authorized) return FakeHttpReply::json(401, R"({"error":"invalid api key"})");

    if (api_ == CloudTranscriptionProviderAPI::deepgramListen) {
        if (request.header("Content-Type") != "audio/wav" || !isWAV(request.body)) return badRequest("expected audio/wav");
        if (request.target.find("?model=") == std::string::npos) return badRequest("model must be the first query item");
        return FakeHttpReply::json(
            200, base::writeJson(base::Json{
                     {"metadata", {{"request_id", "r1"}}},
                     {"results",
                      {{"channels", base::Json::array({{{"detected_language", "en"},
                                                        {"alternatives", base::Json::array({{{"transcript", transcript_}, {"confidence", 0.98}}})}}})}}}}));
    }

    if (api_ == CloudTranscriptionProviderAPI::cartesiaInk && request.header("Cartesia-Version") != "2026-03-01")
        return badRequest("missing Cartesia-Version");
    std::vector<FormPart> parts;
    try {
        parts = decodeMultipart(request);
    } catch (const std::exception& error) {
        return badRequest(error.what());
    }
    const auto file = std::find_if(parts.begin(), parts.end(), [](const FormPart& part) { return part.name == "file"; });
    if (file == parts.end() || !file->fileName || file->contentType != "audio/wav" || !isWAV(file->data)) return badRequest("file missing");
    const auto modelField = api_ == CloudTranscriptionProviderAPI::elevenLabsScribe ? "model_id" : "model";
    if (!formField(parts, modelField)) return badRequest(std::string(modelField) + " missing");

    switch (api_) {
    case CloudTranscriptionProviderAPI::elevenLabsScribe:
        return FakeHttpReply::json(200, base::writeJson(base::Json{{"language_code", "eng"}, {"language_probability", 0.97}, {"text", transcript_}}));
    case CloudTranscriptionProviderAPI::cartesiaInk:
        return FakeHttpReply::json(200, base::writeJson(base::Json{{"type", "transcript"}, {"text", transcript_}, {"language", "en"}, {"duration", 1.5}}));
    case CloudTranscriptionProviderAPI::mistralTranscriptions:
        return FakeHttpReply::json(200, base::writeJson(base::Json{{"model", *formField(parts, "model")}, {"text", transcript_}, {"language", "en"}}));
    default:
        return FakeHttpReply::json(200, base::writeJson(base::Json{{"text", transcript_}}));
    }
}

}  // namespace sonatra::testing
