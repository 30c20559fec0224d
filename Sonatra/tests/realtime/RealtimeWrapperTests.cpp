/*
 * Checks the layers wrapped around a realtime session: a capture that feeds it frames, a provider
 * that fills in language details, and a provider that can fall back to batch transcription. Each
 * test plants results or failures in fakes, calls the wrapper, then compares what came out. The
 * fakes for session, provider and batch write to one call log, so the tests can check the order of
 * calls across them, including calls that must not happen.
 */
#include "runtime/SonatraTestSupport.h"

#include <sonatra/realtime/LanguageContextRealtimeTranscriptionProvider.h>
#include <sonatra/realtime/RealtimeFallbackTranscriptionProvider.h>
#include <sonatra/realtime/RealtimeTranscriptionCapture.h>
#include <sonatra/runtime/SonatraError.h>
#include <sonatra/testing/FakeRealtimeTranscription.h>

#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

#include <stdexcept>

namespace sonatra {
namespace {

using platform::testing::run;
using testing::FakeBatchTranscriptionProvider;
using testing::FakeRealtimeProvider;
using testing::FakeRealtimeSession;
using testing::frameOf;
using Log = std::vector<std::string>;

std::exception_ptr failure(const std::string& text) { return std::make_exception_ptr(std::runtime_error(text)); }

// The fixed text for a call that didn't throw makes a missing error show up as a readable
// mismatch.
std::string errorText(const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "(no error)";
}

// Each frame holds one sample, its own index. A count of 0 gives the empty recording of the "no
// audio" case.
std::vector<PCMFrame> frames(int count) {
    std::vector<PCMFrame> built;
    for (int i = 0; i < count; ++i) built.push_back(frameOf({static_cast<std::int16_t>(i)}));
    return built;
}

ResolvedASRLanguageRoute route() {
    ResolvedASRLanguageRoute built;
    built.providerID = "prov";
    // The language expected below whenever a result brings none of its own.
    built.effectivePostProcessingLanguage = "de";
    return built;
}

class RealtimeWrapperTest : public ::testing::Test {
protected:
    void SetUp() override { platform::testing::ensureApplication(); }
    // Members are built in this order: the session needs the log, and the provider needs the
    // session.
    testing::CallLog log = std::make_shared<Log>();
    std::shared_ptr<FakeRealtimeSession> session = std::make_shared<FakeRealtimeSession>(log);
    std::shared_ptr<FakeRealtimeProvider> realtime = std::make_shared<FakeRealtimeProvider>(session);
};

TEST_F(RealtimeWrapperTest, CaptureKeepsTheFirstSendFailure) {
    // Counted from 1 across append calls: the first call sends frames 1 and 2, so frame 3 is the
    // first of the second call.
    session->failingAppend = 3;
    session->appendFailure = failure("third frame");
    RealtimeTranscriptionCapture capture(session);
    run(capture.append(frames(2)));
    run(capture.append(frames(3)));  // the first of these fails, the rest are skipped
    // A failed send does not throw here. The capture keeps the error, ignores further frames and
    // reports it from finish().
    run(capture.append(frameOf({9})));
    // The log shows three attempts, but the failing frame is not among those the session took.
    EXPECT_EQ(session->appended.size(), 2u);
    EXPECT_EQ(session->cancelCount, 1);
    EXPECT_EQ(errorText([&] { run(capture.finish()); }), "third frame");
    EXPECT_EQ(*log, (Log{"append", "append", "append", "cancel"}));  // the session is never asked to finish
}

TEST_F(RealtimeWrapperTest, CaptureSendsNothingOnceFinishedOrCancelled) {
    RealtimeTranscriptionCapture capture(session);
    run(capture.append(frames(1)));
    EXPECT_EQ(run(capture.finish()).text, "realtime text");
    run(capture.append(frames(1)));
    // Cancelling still reaches the session after finish; it is frames that stop being passed on.
    run(capture.cancel());
    run(capture.append(frames(1)));
    EXPECT_EQ(*log, (Log{"append", "finish", "cancel"}));
}

TEST_F(RealtimeWrapperTest, LanguageContextFillsTheFinalResultFromTheRoute) {
    struct Case {
        const char* name;
        TranscriptionResult inner;
        std::optional<std::string> effectiveLanguage;
    };
    // The order of preference is the result's own effective language, then the language it
    // reports, then the route's. In the last row "it" wins over "fr" and "de".
    const Case cases[] = {
        {"reported language", {"t", std::nullopt, "fr"}, "fr"},
        {"route's language", {"t"}, "de"},
        {"own effective language", {"t", std::nullopt, "fr", "it"}, "it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        session->finishOutcome = c.inner;
        LanguageContextRealtimeTranscriptionProvider provider(realtime);
        auto opened = run(provider.startSession({route(), "hint"}));
        // The addresses are compared because partial results must come from the inner session's
        // own stream, not from a copy.
        EXPECT_EQ(&opened->partialResults(), &session->partialResults());
        const auto result = run(opened->finish());
        EXPECT_EQ(result.effectiveLanguage, c.effectiveLanguage);
        EXPECT_EQ(result.providerDiagnostics, route().diagnosticSummary());
        EXPECT_EQ(realtime->requests.back().promptHint, "hint");
    }
    // A failure to open passes through the wrapper with its text unchanged.
    realtime->startFailure = failure("cannot open");
    LanguageContextRealtimeTranscriptionProvider provider(realtime);
    EXPECT_EQ(errorText([&] { run(provider.startSession({route(), std::nullopt})); }), "cannot open");
}

TEST_F(RealtimeWrapperTest, FallbackTranscribeTriesRealtimeThenBatch) {
    const std::string emptyAudio = SonatraError::emptyAudio().message();
    struct Case {
        const char* name;
        int frameCount;
        std::exception_ptr startFailure;
        std::optional<std::size_t> failingAppend;
        std::exception_ptr finishFailure;
        bool fallsBack;
        testing::TranscriptionOutcome batch;
        std::string outcome;  // the text, or the error's
        Log calls;
    };
    // The call lists carry the main rules. Empty audio is refused before anything is opened, even
    // with fallback on. A session that opened and then failed is cancelled before the batch
    // provider starts, while one that never opened has nothing to cancel. If batch fails as well,
    // its error is the one reported, not the realtime error.
    const Case cases[] = {
        {"realtime works", 2, nullptr, std::nullopt, nullptr, true, TranscriptionResult{"batch"}, "realtime text",
         {"start", "append", "append", "finish"}},
        {"no audio", 0, nullptr, std::nullopt, nullptr, true, TranscriptionResult{"batch"}, emptyAudio, {}},
        {"cannot open, no fallback", 1, failure("no session"), std::nullopt, nullptr, false, TranscriptionResult{"batch"}, "no session",
         {"start"}},
        {"cannot open, fallback", 1, failure("no session"), std::nullopt, nullptr, true, TranscriptionResult{"batch"}, "batch",
         {"start", "batch"}},
        {"send fails, no fallback", 2, nullptr, 2, nullptr, false, TranscriptionResult{"batch"}, "append failed",
         {"start", "append", "append", "cancel"}},
        {"finish fails, batch fails", 1, nullptr, std::nullopt, failure("finish failed"), true, failure("batch failed"), "batch failed",
         {"start", "append", "finish", "cancel", "batch"}},
        {"finish fails, batch works", 1, nullptr, std::nullopt, failure("finish failed"), true, TranscriptionResult{"batch"}, "batch",
         {"start", "append", "finish", "cancel", "batch"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The log and the fakes are shared by all rows, so what one row left behind has to be
        // cleared before the next.
        log->clear();
        session->cancelCount = 0;
        session->appended.clear();
        realtime->startFailure = c.startFailure;
        session->failingAppend = c.failingAppend;
        session->appendFailure = failure("append failed");
        // The explicit TranscriptionOutcome gives both branches of the ?: a common type.
        session->finishOutcome = c.finishFailure ? testing::TranscriptionOutcome(c.finishFailure) : TranscriptionResult{"realtime text"};
        RealtimeFallbackTranscriptionProvider provider("fallback", realtime, std::make_shared<FakeBatchTranscriptionProvider>(c.batch, log),
                                                       c.fallsBack);
        TranscriptionRequest request{frames(c.frameCount), route(), "hint", {}};
        std::string outcome;
        try {
            const auto result = run(provider.transcribe(request));
            outcome = result.text;
            // Neither fake result names a language, so "de" comes from the route on the realtime
            // path and on the batch path alike.
            EXPECT_EQ(result.effectiveLanguage, "de");
        } catch (const std::exception& error) {
            outcome = error.what();
        }
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_EQ(*log, c.calls);
    }
}

TEST_F(RealtimeWrapperTest, FallbackStreamHandsOutTheSessionStreamAtOnce) {
    session->failingAppend = 2;
    session->appendFailure = failure("lost");
    RealtimeFallbackTranscriptionProvider provider("fallback", realtime, std::make_shared<FakeBatchTranscriptionProvider>(TranscriptionResult{"b"}, log),
                                                   true);
    // The stream is returned before the frames have gone out; sending goes on in the background
    // and fails at the second frame.
    auto stream = run(provider.stream({frames(3), route(), std::nullopt, {}}));
    platform::testing::processEvents();
    EXPECT_EQ(run(stream.next()), std::nullopt);  // ended by the background cancel
    // The third frame is not sent, and there is no "batch" entry although fallback is on: a stream
    // already handed out does not switch over.
    EXPECT_EQ(*log, (Log{"start", "append", "append", "cancel"}));

    realtime->startFailure = failure("no session");
    // Failing to open is thrown from stream() itself, again without trying batch.
    EXPECT_EQ(errorText([&] { run(provider.stream({frames(1), route(), std::nullopt, {}})); }), "no session");
    // The planted start failure is still set, so getting the empty-audio error shows that the
    // audio is checked before the session is opened.
    EXPECT_EQ(errorText([&] { run(provider.stream({{}, route(), std::nullopt, {}})); }), SonatraError::emptyAudio().message());
}

}  // namespace
}  // namespace sonatra
