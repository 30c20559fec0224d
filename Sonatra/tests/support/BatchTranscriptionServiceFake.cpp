/*
 * Answers HTTP requests in the manner of several cloud transcription services, so a client can be
 * tested without the network. One object plays one service: the API given at construction selects
 * the path, the credential form, the request checks and the shape of the reply. A request that
 * passes gets the configured transcript as JSON or as an event stream, and a failed check is
 * answered with an error status. Two of the services work through jobs and take their own route of
 * upload, job creation and polling, with a separate fetch of the text for one of them.
 */
#include <sonatra/testing/BatchTranscriptionServiceFake.h>
#include <sonatra/testing/MultipartForm.h>

#include <base/JsonCoding.h>

#include <algorithm>
#include <stdexcept>

namespace sonatra::testing {

using keelbase::CloudTranscriptionProviderAPI;

namespace {

// A standard WAV header takes 44 bytes, with "RIFF" at offset 0 and "WAVE" at offset 8. The size
// comparison has to come first, because it keeps the iterator ranges after it inside the data. The
// length field in between is not compared.
bool isWAV(const base::Bytes& data) {
    return data.size() >= 44 && std::string(data.begin(), data.begin() + 4) == "RIFF" && std::string(data.begin() + 8, data.begin() + 12) == "WAVE";
}

FakeHttpReply badRequest(const std::string& why) { return FakeHttpReply::json(400, base::writeJson(base::Json{{"error", why}})); }

}  // namespace

BatchTranscriptionServiceFake::BatchTranscriptionServiceFake(FakeHttpServer& server, CloudTranscriptionProviderAPI api, std::string key,
                                                             std::string transcript)
    : api_(api), key_(std::move(key)), transcript_(std::move(transcript)) {
    // The handler holds a pointer to this object, so the fake has to stay alive, and at the same
    // address, for as long as the server may call it.
    server.setHandler([this](const RecordedRequest& request) { return answer(request); });
}

// For the two job services this is a root that their steps are appended to, not a complete path.
// It is empty for assemblyAITranscript because its steps carry the version themselves.
std::string BatchTranscriptionServiceFake::path(CloudTranscriptionProviderAPI api) {
    switch (api) {
    case CloudTranscriptionProviderAPI::openAICompatible: return "/v1/audio/transcriptions";
    case CloudTranscriptionProviderAPI::deepgramListen: return "/v1/listen";
    case CloudTranscriptionProviderAPI::elevenLabsScribe: return "/v1/speech-to-text";
    case CloudTranscriptionProviderAPI::cartesiaInk: return "/stt";
    case CloudTranscriptionProviderAPI::mistralTranscriptions: return "/v1/audio/transcriptions";
    case CloudTranscriptionProviderAPI::stepFunSSE: return "/v1/audio/asr/sse";
    case CloudTranscriptionProviderAPI::glmTranscriptions: return "/api/paas/v4/audio/transcriptions";
    case CloudTranscriptionProviderAPI::aliyunBailian: return "/compatible-mode/v1/chat/completions";
    case CloudTranscriptionProviderAPI::assemblyAITranscript: return "";
    case CloudTranscriptionProviderAPI::sonioxTranscriptions: return "/v1";
    // An API without a fake is a mistake in the test's setup, so it raises an exception instead of
    // producing a reply that the client might handle.
    default: throw std::logic_error("no fake for this API");
    }
}

FakeHttpReply BatchTranscriptionServiceFake::answer(const RecordedRequest& request) const {
    // The job services branch off first because they also use GET and several paths, which the two
    // checks below would refuse.
    if (api_ == CloudTranscriptionProviderAPI::assemblyAITranscript || api_ == CloudTranscriptionProviderAPI::sonioxTranscriptions)
        return answerJob(request);
    if (request.method != "POST") return FakeHttpReply::text(405, "method not allowed");
    if (request.path() != path(api_)) return FakeHttpReply::text(404, "not found");
    const auto authorization = request.header("Authorization").value_or("");
    // One service takes the bare key in a header of its own, one uses the "Token" scheme and the
    // rest use "Bearer". A missing header is an empty optional or an empty string, and neither
    // equals the expected value when a key is set.
    const bool authorized = api_ == CloudTranscriptionProviderAPI::elevenLabsScribe ? request.header("xi-api-key") == key_
                            : api_ == CloudTranscriptionProviderAPI::deepgramListen ? authorization == "Token " + key_
                                                                                    : authorization == "Bearer " + key_;
    if (!authorized) return FakeHttpReply::json(401, R"({"error":"invalid api key"})");

    if (api_ == CloudTranscriptionProviderAPI::deepgramListen) {
        // This service takes the audio as the plain request body and the model in the query, so it
        // never reaches the form checks below.
        if (request.header("Content-Type") != "audio/wav" || !isWAV(request.body)) return badRequest("expected audio/wav");
        // Searching with the question mark included accepts the model solely as the first item:
        // "?model=a&x=1" passes, "?x=1&model=a" does not.
        if (request.target.find("?model=") == std::string::npos) return badRequest("model must be the first query item");
        return FakeHttpReply::json(
            200, base::writeJson(base::Json{
                     {"metadata", {{"request_id", "r1"}}},
                     {"results",
                      {{"channels", base::Json::array({{{"detected_language", "en"},
                                                        {"alternatives", base::Json::array({{{"transcript", transcript_}, {"confidence", 0.98}}})}}})}}}}));
    }

    // These two send a JSON body, so they have to leave before the multipart decoding.
    if (api_ == CloudTranscriptionProviderAPI::stepFunSSE || api_ == CloudTranscriptionProviderAPI::aliyunBailian) return answerJSON(request);

    if (api_ == CloudTranscriptionProviderAPI::cartesiaInk && request.header("Cartesia-Version") != "2026-03-01")
        return badRequest("missing Cartesia-Version");
    std::vector<FormPart> parts;
    // A body that cannot be decoded becomes a 400 with the decoder's own words, so the test sees
    // the reason in the reply and no exception escapes into the server.
    try {
        parts = decodeMultipart(request);
    } catch (const std::exception& error) {
        return badRequest(error.what());
    }
    const auto file = std::find_if(parts.begin(), parts.end(), [](const FormPart& part) { return part.name == "file"; });
    // The part needs a file name as well as the right type and content; audio sent as an ordinary
    // form field is refused.
    if (file == parts.end() || !file->fileName || file->contentType != "audio/wav" || !isWAV(file->data)) return badRequest("file missing");
    const auto modelField = api_ == CloudTranscriptionProviderAPI::elevenLabsScribe ? "model_id" : "model";
    if (!formField(parts, modelField)) return badRequest(std::string(modelField) + " missing");

    switch (api_) {
    case CloudTranscriptionProviderAPI::elevenLabsScribe:
        return FakeHttpReply::json(200, base::writeJson(base::Json{{"language_code", "eng"}, {"language_probability", 0.97}, {"text", transcript_}}));
    case CloudTranscriptionProviderAPI::cartesiaInk:
        return FakeHttpReply::json(200, base::writeJson(base::Json{{"type", "transcript"}, {"text", transcript_}, {"language", "en"}, {"duration", 1.5}}));
    case CloudTranscriptionProviderAPI::glmTranscriptions:
        // Form fields are text, so the comparison is with the word "true"; a field left out is an
        // empty optional and fails as well.
        if (formField(parts, "stream") != "true") return badRequest("stream must be true");
        return streamed();
    case CloudTranscriptionProviderAPI::mistralTranscriptions:
        // The model can be read without a check, because the test for the model field above has
        // already refused requests that lack it.
        return FakeHttpReply::json(200, base::writeJson(base::Json{{"model", *formField(parts, "model")}, {"text", transcript_}, {"language", "en"}}));
    default:
        return FakeHttpReply::json(200, base::writeJson(base::Json{{"text", transcript_}}));
    }
}

// The transcript in deltas, then the whole text, then the end marker, with CRLF line ends.
FakeHttpReply BatchTranscriptionServiceFake::streamed() const {
    // Integer division gives the second piece the odd byte: "hello" has 5 bytes, so the pieces are
    // "he" and "llo". A client that joins the deltas must arrive at the same text as the closing
    // event.
    const auto half = transcript_.size() / 2;
    std::string events;
    for (const auto& piece : {transcript_.substr(0, half), transcript_.substr(half)})
        events += "data: " + base::writeJson(base::Json{{"type", "transcript.text.delta"}, {"delta", piece}}) + "\r\n\r\n";
    // The blank line after an event is what completes it. The end marker is not JSON, so a client
    // has to recognise it before parsing.
    events += "data: " + base::writeJson(base::Json{{"type", "transcript.text.done"}, {"text", transcript_}}) + "\r\n\r\ndata: [DONE]\r\n\r\n";
    return FakeHttpReply::text(200, events, "text/event-stream");
}

FakeHttpReply BatchTranscriptionServiceFake::answerJSON(const RecordedRequest& request) const {
    if (request.header("Content-Type") != "application/json") return badRequest("expected JSON");
    base::Json body;
    try {
        body = base::parseJsonDocument(request.bodyText());
    } catch (const std::exception& error) {
        return badRequest(error.what());
    }
    if (api_ == CloudTranscriptionProviderAPI::stepFunSSE) {
        if (request.header("Accept") != "text/event-stream") return badRequest("expected an event stream to be accepted");
        const auto& audio = body.value("audio", base::Json::object());
        const auto& input = audio.value("input", base::Json::object());
        // Compared as a whole object, so a missing, extra or different entry is refused: the audio
        // must be declared as 16-bit little-endian PCM, 16000 Hz, one channel.
        const auto format = input.value("format", base::Json::object());
        if (!audio.value("data", base::Json()).is_string() || !input.value("transcription", base::Json()).contains("model") ||
            format != base::Json{{"type", "pcm"}, {"codec", "pcm_s16le"}, {"rate", 16000}, {"bits", 16}, {"channel", 1}})
            return badRequest("malformed audio");
        return streamed();
    }
    const auto& messages = body.value("messages", base::Json::array());
    // The order of the conditions matters: the sizes are checked before the first message and its
    // first content item are indexed, and evaluation stops at the first false one. The stream flag
    // falls back to true, so a request that leaves it out is refused and streaming must be
    // switched off explicitly.
    const bool wellFormed = body.contains("model") && body.value("stream", true) == false && messages.size() == 1 &&
                            messages[0].value("role", "") == "user" &&
                            messages[0].value("content", base::Json::array()).size() == 1 &&
                            messages[0]["content"][0].value("type", "") == "input_audio" &&
                            messages[0]["content"][0].value("input_audio", base::Json::object()).value("data", "").starts_with("data:audio/wav;base64,");
    if (!wellFormed) return badRequest("malformed chat request");
    return FakeHttpReply::json(200, base::writeJson(base::Json{
                                        {"id", "chatcmpl-1"},
                                        {"object", "chat.completion"},
                                        {"choices", base::Json::array({{{"index", 0}, {"message", {{"role", "assistant"}, {"content", transcript_}}}}})}}));
}

FakeHttpReply BatchTranscriptionServiceFake::answerJob(const RecordedRequest& request) const {
    const bool assembly = api_ == CloudTranscriptionProviderAPI::assemblyAITranscript;
    const auto authorization = request.header("Authorization").value_or("");
    // One job service expects the bare key in the Authorization header, the other the "Bearer"
    // form.
    if (authorization != (assembly ? key_ : "Bearer " + key_)) return FakeHttpReply::json(401, R"({"error":"Invalid API key"})");
    const std::string root = path(api_);
    // Cuts the root off by length, so "/v1/files" becomes "/files". The minimum keeps the start
    // within the string, since substr throws for a start past the end; a path shorter than the
    // root gives an empty step and ends in the 404 below.
    const std::string step = request.path().substr(std::min(root.size(), request.path().size()));
    const std::string job = assembly ? "/v2/transcript/t-1" : "/transcriptions/tr-1";
    // Parsing waits until a branch asks for it, because an upload carries audio and the polls need
    // no body.
    auto json = [&]() { return base::parseJsonDocument(request.bodyText()); };
    if (request.method == "POST" && step == (assembly ? "/v2/upload" : "/files")) {
        if (assembly) {
            if (request.header("Content-Type") != "application/octet-stream" || !isWAV(request.body)) return badRequest("expected the file");
            return FakeHttpReply::json(200, R"({"upload_url":"https://cdn.example/upload/u-1"})");
        }
        // The upload must consist of the file part alone; job options belong in the later JSON
        // request.
        const auto parts = decodeMultipart(request);
        if (parts.size() != 1 || parts[0].name != "file" || !isWAV(parts[0].data)) return badRequest("expected only the file part");
        return FakeHttpReply::json(200, R"({"id":"f-1","filename":"siriremote.wav"})");
    }
    if (request.method == "POST" && step == (assembly ? "/v2/transcript" : "/transcriptions")) {
        if (request.header("Content-Type") != "application/json") return badRequest("expected JSON");
        const auto body = json();
        // The conditional operator binds more loosely than ||, so each arm is the complete check
        // for one service. The job must refer to the very file handed out by the upload reply,
        // which proves that the client carried it over.
        if (assembly ? body.value("audio_url", "") != "https://cdn.example/upload/u-1" || !body.value("speech_models", base::Json()).is_array()
                     : body.value("file_id", "") != "f-1" || !body.value("model", base::Json()).is_string())
            return badRequest("malformed job");
        // A new job starts its polling from zero, so one fake can serve several jobs in a row.
        polls_ = 0;
        return FakeHttpReply::json(200, assembly ? R"({"id":"t-1","status":"queued"})" : R"({"id":"tr-1","status":"queued"})");
    }
    if (request.method == "GET" && step == job) {
        // The old count is compared and then raised. With two pending polls, the counts 0 and 1
        // answer "processing" and the third request, at count 2, reports completion.
        if (polls_++ < pendingPolls_) return FakeHttpReply::json(200, R"({"status":"processing"})");
        // This service delivers the text with the completed status. The other reports the status
        // alone, and the client has to ask for the transcript in a further request.
        if (assembly) return FakeHttpReply::json(200, base::writeJson(base::Json{{"id", "t-1"}, {"status", "completed"}, {"text", transcript_}}));
        return FakeHttpReply::json(200, R"({"id":"tr-1","status":"completed"})");
    }
    if (!assembly && request.method == "GET" && step == job + "/transcript")
        return FakeHttpReply::json(200, base::writeJson(base::Json{{"id", "tr-1"}, {"text", transcript_}, {"tokens", base::Json::array()}}));
    // Reached by a wrong method as well as an unknown step, so here the job services answer 404
    // where the others answer 405.
    return FakeHttpReply::text(404, "not found");
}

}  // namespace sonatra::testing
