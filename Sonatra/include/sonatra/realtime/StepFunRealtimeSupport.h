#pragma once

#include <base/Base64.h>

#include <optional>
#include <string>

namespace sonatra {

// The client events of the StepFun realtime websocket: compact JSON with sorted keys, each with
// a fresh lower-case event id.
namespace StepFunRealtimeSupport {

// 16 kHz PCM input, server voice detection; "zh" when the route names no language; "prompt"
// only when given and not empty, untrimmed.
std::string sessionUpdate(const std::string& modelID, const std::optional<std::string>& language, const std::optional<std::string>& prompt);
std::string appendAudio(const base::Bytes& audio);
std::string commit();

}  // namespace StepFunRealtimeSupport

}  // namespace sonatra
