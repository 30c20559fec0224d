#pragma once

#include <sonatra/engines/LocalTranscriptionRequest.h>
#include <sonatra/runtime/TranscriptionPartialResult.h>

#include <platform/AsyncStream.h>
#include <platform/testing/Testing.h>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sonatra::testing {

// The text of what `action` threw; "(nothing thrown)" when it returned.
std::string failureText(const std::function<void()>& action);

// Everything the stream yields, and its error's text (empty when it ended normally).
struct DrainedStream {
    std::vector<std::string> values;
    std::string failure;
};
DrainedStream drain(platform::AsyncStream<std::string> stream);

// A request for `modelID` with `frames` 20 ms frames of a quiet 16 kHz ramp.
LocalTranscriptionRequest packageRequest(const std::string& modelID, std::optional<std::string> language = std::nullopt,
                                         std::size_t frames = 1);

// A session's partial results: a preview of the text, or its final form.
inline TranscriptionPartialResult preview(const std::string& text) { return {text, false, true}; }
inline TranscriptionPartialResult final(const std::string& text) { return {text, true, true}; }

}  // namespace sonatra::testing
