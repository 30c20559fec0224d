#pragma once

#include <sonatra/engines/LocalTranscriptionRequest.h>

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

}  // namespace sonatra::testing
