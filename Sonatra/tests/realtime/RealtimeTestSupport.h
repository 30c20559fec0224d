#pragma once

// What the realtime provider tests share: the key store, the connector that trusts the test
// CA, and helpers that drive a session while the fake answers on the same event loop.
#include "runtime/SonatraTestSupport.h"

#include <sonatra/runtime/InMemorySonatraCredentialStore.h>
#include <sonatra/realtime/RealtimeTranscriptionEndpoint.h>
#include <sonatra/realtime/RealtimeTranscriptionSession.h>
#include <sonatra/transport/URLSessionSonatraWebSocketConnector.h>
#include <sonatra/testing/FakeWebSocketServer.h>

#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sonatra::testing {

inline constexpr const char* realtimeKey = "sk-live-123";

inline std::shared_ptr<const SonatraCredentialStore> realtimeKeyStore(std::optional<std::string> key = realtimeKey) {
    std::map<std::string, std::string> values;
    if (key) values["provider.conf.api-key"] = *key;
    return std::make_shared<InMemorySonatraCredentialStore>(values);
}

inline std::shared_ptr<SonatraWebSocketConnector> testConnector() {
    return std::make_shared<URLSessionSonatraWebSocketConnector>(FakeWebSocketServer::clientConfiguration());
}

// Configuration "conf" at `baseURL`, its key in the key store, through the test connector.
inline RealtimeTranscriptionEndpoint testEndpoint(base::URL baseURL, std::string modelID, std::optional<std::string> key = realtimeKey) {
    return {std::move(baseURL), "conf", std::move(modelID), realtimeKeyStore(std::move(key)), testConnector()};
}

// What finish() came to: the result's text, or "error: " and the error's text.
inline std::string finished(RealtimeTranscriptionSession& session) {
    try {
        return platform::testing::run(session.finish()).text;
    } catch (const std::exception& error) {
        return std::string("error: ") + error.what();
    }
}

// Starts finish() and leaves it waiting; `outcome` gets what finished() would return.
inline QCoro::Task<void> finishInto(std::shared_ptr<RealtimeTranscriptionSession> session, std::string& outcome) {
    try {
        outcome = (co_await session->finish()).text;
    } catch (const std::exception& error) {
        outcome = std::string("error: ") + error.what();
    }
}

// Everything the stream has yielded so far, taking it from the stream; it must have ended.
struct StreamRecord {
    std::vector<TranscriptionPartialResult> partials;
    std::optional<std::string> error;
};
inline StreamRecord drained(platform::AsyncStream<TranscriptionPartialResult>& stream) {
    StreamRecord record;
    try {
        while (auto partial = platform::testing::run(stream.next())) record.partials.push_back(*partial);
    } catch (const std::exception& error) {
        record.error = error.what();
    }
    return record;
}

// Keeps the event loop turning until the condition holds; fails the test after 10 s.
inline void settle(const std::function<bool()>& condition) { ASSERT_TRUE(FakeWebSocketServer::waitUntil(condition)); }

// Frames of 20 ms at 16 kHz whose samples count up from `first`.
inline std::vector<PCMFrame> speech(int frames, std::int16_t first = 0) {
    std::vector<PCMFrame> built;
    for (int f = 0; f < frames; ++f) {
        std::vector<std::int16_t> samples(320);
        for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>(first + f * 320 + static_cast<int>(i));
        built.push_back(frameOf(samples));
    }
    return built;
}

}  // namespace sonatra::testing
