#include <sonatra/realtime/StepFunRealtimeSupport.h>

#include <sonatra/realtime/RealtimeLanguageSupport.h>

#include "RealtimeProviderSupport.h"

#include <base/JsonCoding.h>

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

}  // namespace sonatra
