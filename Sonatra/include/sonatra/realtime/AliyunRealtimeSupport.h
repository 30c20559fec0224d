#pragma once

#include <sonatra/runtime/SonatraCredentialStore.h>
#include <sonatra/transport/URLRequest.h>

#include <base/Json.h>
#include <base/URL.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sonatra {

// The two protocols of the Aliyun Bailian (DashScope) realtime websockets.
namespace AliyunRealtimeSupport {

// The task protocol (fun-asr and paraformer-realtime models: "run-task", binary audio,
// "finish-task", events named in a header) carries its task id, 32 lower-case hexadecimal
// digits; the session protocol (every other model: "session.update", base64 audio events,
// "session.finish") has none.
struct Kind {
    enum class Protocol { fun, qwen };
    Protocol protocol = Protocol::qwen;
    std::string taskID;

    static Kind fun(std::string taskID) { return {Protocol::fun, std::move(taskID)}; }
    static Kind qwen() { return {}; }
    friend bool operator==(const Kind&, const Kind&) = default;
};

// The endpoint and protocol for the model, with the key as a bearer.
std::pair<URLRequest, Kind> websocketRequest(const base::URL& baseURL, const std::string& configurationID, const std::string& modelID,
                                             const SonatraCredentialStore& credentialStore);
std::string resolvedFunEndpoint(const base::URL& baseURL);
std::string resolvedQwenEndpoint(const base::URL& baseURL, const std::string& modelID);

// 8000 for model ids containing "8k", 16000 otherwise: the rate the audio is sent at and declared.
int sampleRate(const std::string& modelID);

std::string runTask(const std::string& taskID, const std::string& modelID, const std::vector<std::string>& languageHints);
std::string finishTask(const std::string& taskID);
std::string sessionUpdate(const std::string& modelID, const std::optional<std::string>& language);
// The session protocol's audio event.
std::string appendAudio(const base::Bytes& audio);
// {"event_id":…,"type":"session.finish"}, in that order, as the service spells it.
std::string sessionFinish();

// The task protocol's event name: header.event, else event, else type; trimmed, lower case.
std::string event(const base::Json& object);

}  // namespace AliyunRealtimeSupport

}  // namespace sonatra
