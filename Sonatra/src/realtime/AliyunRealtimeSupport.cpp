#include <sonatra/realtime/AliyunRealtimeSupport.h>

#include <sonatra/realtime/RealtimeJSON.h>
#include <sonatra/realtime/RealtimeLanguageSupport.h>
#include <sonatra/runtime/SonatraProviderError.h>
#include <sonatra/realtime/StepFunRealtimeSupport.h>

#include "cloud/CloudRequestSupport.h"
#include "RealtimeProviderSupport.h"

#include <keelbase/settings/SonatraDefaults.h>

#include <base/JsonCoding.h>
#include <base/Text.h>
#include <base/UUID.h>

#include <QUrl>
#include <QUrlQuery>

#include <algorithm>

namespace sonatra {
namespace {

// The host of the catalogue's Aliyun realtime address, for base URLs that give none.
std::string defaultDashScopeHost() {
    for (const auto& descriptor : keelbase::SonatraDefaults::transcriptionProviders())
        if (descriptor.id == "aliyun-bailian-asr")
            if (const auto* cloud = descriptor.backend.cloudProvider(); cloud && cloud->realtimeBaseURL) return cloud->realtimeBaseURL->host();
    return "dashscope.aliyuncs.com";
}

std::optional<QUrl> components(const base::URL& url) {
    QUrl parsed(QString::fromStdString(url.absoluteString()), QUrl::StrictMode);
    if (!parsed.isValid() || parsed.host().isEmpty()) return std::nullopt;
    return parsed;
}

std::string composed(const QUrl& url) { return url.isValid() ? url.toString(QUrl::FullyEncoded).toStdString() : std::string(); }

std::string defaultFunEndpoint() { return "wss://" + defaultDashScopeHost() + "/api-ws/v1/inference"; }
std::string defaultQwenEndpoint(const std::string& modelID) {
    return "wss://" + defaultDashScopeHost() + "/api-ws/v1/realtime?model=" + modelID;
}

bool startsWith(const std::string& text, std::string_view prefix) { return text.starts_with(prefix); }

}  // namespace

std::string AliyunRealtimeSupport::resolvedFunEndpoint(const base::URL& baseURL) {
    auto url = components(baseURL);
    if (!url) return defaultFunEndpoint();
    url->setScheme("wss");
    const QString path = url->path();
    const std::string lowered = base::lowercased(path.toStdString());
    if (lowered.ends_with("/api-ws/v1/inference")) {
    } else if (lowered.ends_with("/api-ws/v1/realtime")) {
        url->setPath(QString(path).replace("/api-ws/v1/realtime", "/api-ws/v1/inference"));
        url->setQuery(QString());
    } else {
        url->setPath("/api-ws/v1/inference");
        url->setQuery(QString());
    }
    const std::string text = composed(*url);
    return text.empty() ? defaultFunEndpoint() : text;
}

std::string AliyunRealtimeSupport::resolvedQwenEndpoint(const base::URL& baseURL, const std::string& modelID) {
    auto url = components(baseURL);
    if (!url) return defaultQwenEndpoint(modelID);
    url->setScheme("wss");
    if (!base::lowercased(url->path().toStdString()).ends_with("/api-ws/v1/realtime")) url->setPath("/api-ws/v1/realtime");
    QUrlQuery query(*url);
    if (!query.hasQueryItem("model")) {
        query.addQueryItem("model", QString::fromStdString(modelID));
        url->setQuery(query);
    }
    const std::string text = composed(*url);
    return text.empty() ? defaultQwenEndpoint(modelID) : text;
}

std::pair<URLRequest, AliyunRealtimeSupport::Kind> AliyunRealtimeSupport::websocketRequest(const base::URL& baseURL,
                                                                                           const std::string& configurationID,
                                                                                           const std::string& modelID,
                                                                                           const SonatraCredentialStore& credentialStore) {
    const std::string key = detail::requiredAPIKey(credentialStore, configurationID);
    const std::string model = base::trimmed(modelID);
    const std::string lowered = base::lowercased(model);
    const bool task = startsWith(lowered, "fun-asr") || startsWith(lowered, "paraformer-realtime");
    const auto url = base::URL::parse(task ? resolvedFunEndpoint(baseURL) : resolvedQwenEndpoint(baseURL, model));
    if (!url) throw SonatraProviderError::missingBaseURL();
    URLRequest request = detail::realtimeRequest(*url, "Bearer " + key);
    if (!task) return {std::move(request), Kind::qwen()};
    std::string taskID = base::lowercased(base::UUID::random().uuidString());
    taskID.erase(std::remove(taskID.begin(), taskID.end(), '-'), taskID.end());
    return {std::move(request), Kind::fun(std::move(taskID))};
}

int AliyunRealtimeSupport::sampleRate(const std::string& modelID) {
    return base::lowercased(modelID).find("8k") != std::string::npos ? 8000 : 16000;
}

std::string AliyunRealtimeSupport::runTask(const std::string& taskID, const std::string& modelID, const std::vector<std::string>& languageHints) {
    base::Json parameters = {{"sample_rate", sampleRate(modelID)}, {"format", "pcm"}};
    base::Json hints = base::Json::array();
    for (const auto& hint : languageHints)
        if (auto code = RealtimeLanguageSupport::normalized(hint)) hints.push_back(*code);
    if (!hints.empty()) parameters["language_hints"] = std::move(hints);
    return detail::sortedJson({{"header", {{"action", "run-task"}, {"task_id", taskID}, {"streaming", "duplex"}}},
                               {"payload",
                                {{"task_group", "audio"},
                                 {"task", "asr"},
                                 {"function", "recognition"},
                                 {"model", modelID},
                                 {"parameters", std::move(parameters)},
                                 {"input", base::Json::object()}}}});
}

std::string AliyunRealtimeSupport::finishTask(const std::string& taskID) {
    return detail::sortedJson({{"header", {{"action", "finish-task"}, {"task_id", taskID}, {"streaming", "duplex"}}},
                               {"payload", {{"input", base::Json::object()}}}});
}

std::string AliyunRealtimeSupport::sessionUpdate(const std::string& modelID, const std::optional<std::string>& language) {
    base::Json transcription = base::Json::object();
    const std::string lowered = base::lowercased(modelID);
    if (startsWith(lowered, "qwen3.5-omni") || startsWith(lowered, "qwen-omni")) transcription["model"] = "qwen3-asr-flash-realtime";
    if (auto code = RealtimeLanguageSupport::normalized(language)) transcription["language"] = *code;
    return detail::sortedJson({{"event_id", detail::eventID()},
                               {"type", "session.update"},
                               {"session",
                                {{"modalities", {"text"}},
                                 {"input_audio_format", "pcm"},
                                 {"sample_rate", sampleRate(modelID)},
                                 {"input_audio_transcription", std::move(transcription)},
                                 {"turn_detection", {{"type", "server_vad"}, {"threshold", 0.0}, {"silence_duration_ms", 400}}}}}});
}

std::string AliyunRealtimeSupport::appendAudio(const base::Bytes& audio) { return StepFunRealtimeSupport::appendAudio(audio); }

std::string AliyunRealtimeSupport::sessionFinish() { return "{\"event_id\":\"" + detail::eventID() + "\",\"type\":\"session.finish\"}"; }

std::string AliyunRealtimeSupport::event(const base::Json& object) {
    for (const auto* name : {RealtimeJSON::member(object, {"header", "event"}), RealtimeJSON::member(object, {"event"}),
                             RealtimeJSON::member(object, {"type"})})
        if (name && name->is_string()) return base::lowercased(base::trimmed(name->get<std::string>()));
    return {};
}

}  // namespace sonatra
