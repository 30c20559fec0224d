#include <sonatra/realtime/OpenAIRealtimeTranscriptionMessages.h>

#include <sonatra/realtime/RealtimeJSON.h>

#include "RealtimeProviderSupport.h"

#include <base/JsonCoding.h>
#include <base/Text.h>

namespace sonatra {

std::string OpenAIRealtimeTranscriptionMessageBuilder::sessionUpdate(const std::string& modelID, const std::optional<std::string>& language,
                                                                     const std::optional<std::string>& prompt) {
    base::Json transcription = {{"model", modelID}};
    if (language && !language->empty() && *language != "auto") transcription["language"] = *language;
    if (prompt && !prompt->empty()) transcription["prompt"] = *prompt;
    return detail::sortedJson({{"type", "session.update"},
                               {"session",
                                {{"type", "transcription"},
                                 {"audio",
                                  {{"input",
                                    {{"format", {{"type", "audio/pcm"}, {"rate", 24000}}},
                                     {"transcription", std::move(transcription)},
                                     {"turn_detection", {{"type", "server_vad"}}}}}}}}}});
}

std::string OpenAIRealtimeTranscriptionMessageBuilder::appendAudio(const base::Bytes& audio) {
    return detail::sortedJson({{"type", "input_audio_buffer.append"}, {"audio", base::base64Encode(audio)}});
}

std::string OpenAIRealtimeTranscriptionMessageBuilder::commit() { return detail::sortedJson({{"type", "input_audio_buffer.commit"}}); }

namespace {

std::optional<std::string> stringValue(const base::Json* value) {
    if (!value) return std::nullopt;
    if (value->is_string()) return value->get<std::string>();
    if (!value->is_object()) return std::nullopt;
    if (auto text = stringValue(RealtimeJSON::member(*value, {"text"}))) return text;
    return stringValue(RealtimeJSON::member(*value, {"transcript"}));
}

std::optional<bool> boolValue(const base::Json* value) {
    if (!value) return std::nullopt;
    if (value->is_boolean()) return value->get<bool>();
    if (!value->is_string()) return std::nullopt;
    const std::string word = base::lowercased(value->get_ref<const std::string&>());
    if (word == "true" || word == "yes" || word == "final") return true;
    if (word == "false" || word == "no") return false;
    return std::nullopt;
}

}  // namespace

std::optional<TranscriptionPartialResult> OpenAIRealtimeTranscriptionEventParser::parse(std::string_view data) {
    const auto event = RealtimeJSON::object(data);
    if (!event) return std::nullopt;
    const base::Json* typeValue = RealtimeJSON::member(*event, {"type"});
    const std::string type = typeValue && typeValue->is_string() ? base::lowercased(typeValue->get<std::string>()) : "";
    std::optional<std::string> text;
    for (const char* key : {"delta", "transcript", "text", "content"})
        if ((text = stringValue(RealtimeJSON::member(*event, {key})))) break;
    if (!text || text->empty()) return std::nullopt;
    const bool isFinal = type.find("completed") != std::string::npos || type.find("final") != std::string::npos ||
                         boolValue(RealtimeJSON::member(*event, {"is_final"})).value_or(false);
    return TranscriptionPartialResult{*text, isFinal, std::nullopt};
}

}  // namespace sonatra
