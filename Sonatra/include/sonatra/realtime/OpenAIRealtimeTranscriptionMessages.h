#pragma once

#include <sonatra/runtime/TranscriptionPartialResult.h>

#include <base/Base64.h>

#include <optional>
#include <string>
#include <string_view>

namespace sonatra {

// The client events of the OpenAI realtime transcription API, compact with sorted keys.
namespace OpenAIRealtimeTranscriptionMessageBuilder {

// Server-side voice detection, 24 kHz PCM16 input; "language" only when given and not "auto",
// "prompt" only when not empty.
std::string sessionUpdate(const std::string& modelID, const std::optional<std::string>& language, const std::optional<std::string>& prompt);
// The PCM bytes in base64.
std::string appendAudio(const base::Bytes& audio);
std::string commit();

}  // namespace OpenAIRealtimeTranscriptionMessageBuilder

// Reads the text of a server event: the first of "delta", "transcript", "text" and "content"
// (an object gives its "text", else its "transcript"); none when there is no text or it is
// empty. Final when the type says "completed" or "final", or "is_final" says so.
namespace OpenAIRealtimeTranscriptionEventParser {

std::optional<TranscriptionPartialResult> parse(std::string_view data);

}  // namespace OpenAIRealtimeTranscriptionEventParser

}  // namespace sonatra
