#pragma once

#include <base/Base64.h>

#include <optional>
#include <string>
#include <string_view>

namespace sonatra {

// The client events of the StepFun realtime websocket: compact JSON with sorted keys, each with
// a fresh lower-case event id.
namespace StepFunRealtimeSupport {

// 16 kHz PCM input, server voice detection; "zh" when the route names no language; "prompt"
// only when given and not empty, untrimmed.
std::string sessionUpdate(const std::string& modelID, const std::optional<std::string>& language, const std::optional<std::string>& prompt);
std::string appendAudio(const base::Bytes& audio);
std::string commit();

// A server event as the session acts on it: its trimmed "type", and the text it carries, trimmed
// and not empty (a delta's "text", else its "delta"; a completed segment's "transcript", else its
// "text"; an error's "message"). Anything that is no JSON object, or of another type, is ignored.
struct ServerEvent {
    enum class Kind { ignored, sessionUpdated, delta, completed, error };

    Kind kind = Kind::ignored;
    std::optional<std::string> text;

    friend bool operator==(const ServerEvent&, const ServerEvent&) = default;
};
ServerEvent parseServerEvent(std::string_view message);

}  // namespace StepFunRealtimeSupport

}  // namespace sonatra
