/*
 * Helpers shared by the package engine tests: they turn a thrown error into text, collect an async
 * stream to its end, and build requests with predictable audio.
 */
#include "PackageEngineTestSupport.h"

#include <cstdint>
#include <exception>

namespace sonatra::testing {

// Only exceptions derived from std::exception become text; others pass on to the caller.
std::string failureText(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "(nothing thrown)";
}

namespace {

// Takes the stream by value so that it lives in the coroutine's frame across suspensions. Values
// that came before an error are kept beside its text.
QCoro::Task<DrainedStream> drained(platform::AsyncStream<std::string> stream) {
    DrainedStream result;
    try {
        while (auto value = co_await stream.next()) result.values.push_back(std::move(*value));
    } catch (const std::exception& error) {
        result.failure = error.what();
    }
    co_return result;
}

}  // namespace

DrainedStream drain(platform::AsyncStream<std::string> stream) { return platform::testing::run(drained(std::move(stream))); }

LocalTranscriptionRequest packageRequest(const std::string& modelID, std::optional<std::string> language, std::size_t frames) {
    LocalTranscriptionRequest request;
    request.modelID = modelID;
    request.modelURL = "/";
    for (std::size_t frame = 0; frame < frames; ++frame) {
        base::Bytes bytes;
        for (std::int16_t sample = 0; sample < 320; ++sample) {
            // Samples run from 1 to 320 and start again in the next frame, so none is zero. They
            // are stored low byte first: 320 is 0x0140 and becomes 0x40, 0x01.
            auto value = static_cast<std::uint16_t>(sample + 1);
            bytes.push_back(static_cast<std::uint8_t>(value & 0xff));
            bytes.push_back(static_cast<std::uint8_t>(value >> 8));
        }
        request.audioFrames.push_back(PCMFrame{std::move(bytes), 16000, 1, 320});
    }
    request.languageRoute.providerLanguage = std::move(language);
    return request;
}

}  // namespace sonatra::testing
