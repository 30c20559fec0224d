#include <sonatra/realtime/StepFunRealtimeSupport.h>

#include <sonatra/realtime/RealtimeJSON.h>
#include <sonatra/realtime/RealtimeLanguageSupport.h>

#include "RealtimeProviderSupport.h"

#include <base/JsonCoding.h>
#include <base/Text.h>

namespace sonatra {

std::string StepFunRealtimeSupport::sessionUpdate(const std::string& modelID, const std::optional<std::string>& language,
                                                  const std::optional<std::string>& prompt) {
    base::Json transcription = {{"model", modelID},
                                {"language", RealtimeLanguageSupport::normalized(language).value_or("zh")},
                                {"enable_itn", true},
                                {"full_rerun_on_commit", true}};
    if (prompt && !prompt->empty()) transcription["prompt"] = *prompt;
    base::Json input = {{"format", {{"type", "pcm"}, {"codec", "pcm_s16le"}, {"rate", 16000}, {"bits", 16}, {"channel", 1}}},
                        {"transcription", std::move(transcription)},
                        {"turn_detection", {{"type", "server_vad"}, {"silence_duration_ms", 800}, {"threshold", 0.5}}}};
    return detail::sortedJson({{"event_id", detail::eventID()}, {"type", "session.update"}, {"session", {{"audio", {{"input", std::move(input)}}}}}});
}

std::string StepFunRealtimeSupport::appendAudio(const base::Bytes& audio) {
    return detail::sortedJson({{"event_id", detail::eventID()}, {"type", "input_audio_buffer.append"}, {"audio", base::base64Encode(audio)}});
}

std::string StepFunRealtimeSupport::commit() {
    return detail::sortedJson({{"event_id", detail::eventID()}, {"type", "input_audio_buffer.commit"}});
}

StepFunRealtimeSupport::ServerEvent StepFunRealtimeSupport::parseServerEvent(std::string_view message) {
    const auto event = RealtimeJSON::object(message);
    if (!event) return {};
    const auto text = [&](std::string_view first, std::string_view second) {
        auto found = RealtimeJSON::string(RealtimeJSON::member(*event, {first}));
        return found ? found : RealtimeJSON::string(RealtimeJSON::member(*event, {second}));
    };
    const base::Json* typeValue = RealtimeJSON::member(*event, {"type"});
    const std::string type = typeValue && typeValue->is_string() ? base::trimmed(typeValue->get<std::string>()) : "";
    using Kind = ServerEvent::Kind;
    if (type == "session.updated") return {Kind::sessionUpdated, std::nullopt};
    if (type == "conversation.item.input_audio_transcription.delta") return {Kind::delta, text("text", "delta")};
    if (type == "conversation.item.input_audio_transcription.completed") return {Kind::completed, text("transcript", "text")};
    if (type == "error") return {Kind::error, RealtimeJSON::string(RealtimeJSON::member(*event, {"message"}))};
    return {};
}

}  // namespace sonatra
