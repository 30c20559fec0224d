/*
 * Drives a realtime session over a gated test engine and checks which preview texts and which
 * final text come out. A test starts a session, sets the engine's replies, appends silent frames
 * while it moves the test clock, then finishes or cancels and reads the result stream. The replies
 * carry all the text, since the audio is silence and only its length matters. Replies are used up
 * in request order, so each test must know how many preview passes run before the final one. The
 * stream is drained last, because draining returns only once the stream has ended.
 */
#include "LocalEngineTestSupport.h"

#include <sonatra/engines/local/AdaptiveLocalRealtimeTranscriptionSession.h>

#include <base/Error.h>

namespace sonatra {
namespace {

using platform::Duration;
using testing::launch;
using testing::localModel;

// The bytes follow from seconds and rate at two bytes a sample: 0.2 s at 16000 gives 3200 samples
// and 6400 bytes. A rate of 0 gives a frame with no bytes, zero channels are sized as one, and
// `samples` can declare a count that disagrees with the bytes.
PCMFrame silentFrame(double seconds, double rate = 16000, std::int64_t channels = 1, std::optional<std::int64_t> samples = {}) {
    const auto count = static_cast<std::int64_t>(seconds * rate);
    return PCMFrame{base::Bytes(static_cast<std::size_t>(2 * count * std::max<std::int64_t>(channels, 1)), 0), rate, channels,
                    samples.value_or(count)};
}

// The usual policy for a requested 0.75 s on an engine with an 18 s window.
const LocalRealtimePreviewPolicy usual{Duration(0.75), 0.65, 0.45, 18};

class AdaptiveLocalRealtimeTranscriptionSessionTest : public testing::LocalEngineStoreTest {
protected:
    // A started session over a new gated engine of the model.
    std::shared_ptr<AdaptiveLocalRealtimeTranscriptionSession> started(LocalRealtimePreviewPolicy policy = usual, const std::string& modelID = "a") {
        auto engine = settled(factory->loadEngine(localModel(modelID), "/"));
        // The engine just loaded is the last in the factory's list. Tests that start several
        // sessions rely on this, as `gate` then refers to the newest session's engine.
        gate = factory->engines.back();
        LocalTranscriptionRequest base;
        base.modelID = modelID;
        base.modelURL = "/models/" + modelID;
        base.languageRoute.providerLanguage = "en";
        auto session = std::make_shared<AdaptiveLocalRealtimeTranscriptionSession>(std::move(engine), std::move(base), policy);
        session->start();
        return session;
    }
    // Appends `count` frames of `seconds` each, moving the clock by each frame's length.
    void speak(AdaptiveLocalRealtimeTranscriptionSession& session, std::size_t count, double seconds = 0.2) {
        for (std::size_t i = 0; i < count; ++i) {
            settled(session.appendPCM16(silentFrame(seconds)));
            // The clock moves between frames, so passes can start while audio is still coming in.
            // Four default frames make 0.8 s, enough for a first pass under the usual policy.
            clock.advance(Duration(seconds));
            settle();
        }
    }
    // Appends `count` frames of 0.2 s at once, then lets the loop look.
    void arrive(AdaptiveLocalRealtimeTranscriptionSession& session, std::size_t count) {
        // The clock stands still until all frames are in, so the loop meets them as one batch and
        // makes a single pass over them.
        for (std::size_t i = 0; i < count; ++i) settled(session.appendPCM16(silentFrame(0.2)));
        clock.advance(Duration(1));
        settle();
    }
    // Everything the stream delivers until it ends.
    std::vector<TranscriptionPartialResult> drained(AdaptiveLocalRealtimeTranscriptionSession& session) {
        std::vector<TranscriptionPartialResult> results;
        while (auto next = settled(session.partialResults().next())) results.push_back(*next);
        return results;
    }
    // Answers the preview passes, then the final transcription, with the given texts in order.
    void replies(std::vector<std::string> texts) {
        // The queue is shared because the engine keeps the handler after this method returns, and
        // copies of the handler must take from the same queue. An empty queue throws, so a pass
        // the test didn't plan for uses up the final's reply and shows up as an error.
        auto queue = std::make_shared<std::deque<std::string>>(texts.begin(), texts.end());
        gate->reply = [queue](const LocalTranscriptionRequest&) {
            if (queue->empty()) throw base::Error("no reply left");
            std::string text = queue->front();
            queue->pop_front();
            if (text == "<fail>") throw base::Error("pass failed");
            return TranscriptionResult{text};
        };
    }
    // Previews and finals differ only in the second field, so comparing whole results also checks
    // which kind each one is.
    static TranscriptionPartialResult preview(const std::string& text) { return {text, false, true}; }
    static TranscriptionPartialResult final(const std::string& text) { return {text, true, true}; }

    std::shared_ptr<testing::GatedLocalEngine> gate;
};

TEST(AdaptiveLocalRealtimeAudioTest, MeasuresAudioAndCutsTheLatestWindow) {
    struct DurationCase {
        PCMFrame frame;
        double seconds;
    };
    // A declared sample count is used when there is one; otherwise the bytes are divided by two
    // and by the channels. Stereo with no count holds 1280 bytes, which is 320 samples a channel
    // and 0.02 s at 16000. A rate of 0 must give 0 and not a division by zero.
    const DurationCase durations[] = {
        {silentFrame(0.02), 0.02},
        {silentFrame(0.02, 0), 0},
        {silentFrame(0.02, 16000, 1, 0), 0.02},  // no sample count: the bytes count
        {silentFrame(0.02, 16000, 2, 0), 0.02},
        {PCMFrame{base::Bytes(640, 0), 16000, 0, 0}, 0.02},  // no channel count: 2 bytes a sample
    };
    for (const auto& c : durations) EXPECT_DOUBLE_EQ(AdaptiveLocalRealtimeTranscriptionSession::audioDuration({c.frame}), c.seconds);

    struct SuffixCase {
        std::vector<double> frames;  // seconds each
        double maximum;
        std::size_t kept;  // trailing frames
    };
    // Frames are taken from the newest backwards while the total stays within the maximum. For 2.5
    // s, two frames of 1 s fit and a third would make 3; a maximum of exactly 3 keeps all three.
    // The newest frame stays even when it alone is too long, as with 5 s against 2. A frame of no
    // length costs nothing: 0.5 + 0 fits in 0.6, the next 0.5 does not.
    const SuffixCase suffixes[] = {
        {{1, 1, 1}, 2.5, 2}, {{1, 1, 1}, 3, 3}, {{1, 1, 5}, 2, 1}, {{0.5, 0, 0.5}, 0.6, 2}, {{}, 1, 0},
    };
    for (const auto& c : suffixes) {
        std::vector<PCMFrame> frames;
        // A rate of 0 is what makes the frame count as 0 s.
        for (double seconds : c.frames) frames.push_back(seconds > 0 ? silentFrame(seconds) : silentFrame(1, 0));
        const auto kept = AdaptiveLocalRealtimeTranscriptionSession::suffixFrames(frames, c.maximum);
        ASSERT_EQ(kept.size(), c.kept) << c.maximum;
        EXPECT_TRUE(std::equal(kept.begin(), kept.end(), frames.end() - static_cast<std::ptrdiff_t>(c.kept)));
    }
}

TEST_F(AdaptiveLocalRealtimeTranscriptionSessionTest, PassesWaitForEnoughAudioAndTheInterval) {
    auto session = started();
    std::vector<std::pair<double, double>> passes;  // clock time, audio seconds
    gate->reply = [&](const LocalTranscriptionRequest& request) {
        passes.emplace_back(clock.uptime().count(), AdaptiveLocalRealtimeTranscriptionSession::audioDuration(request.audioFrames));
        return TranscriptionResult{"pass " + std::to_string(passes.size())};
    };
    // Three frames are 0.6 s, below the policy's 0.65. The fourth brings 0.8 s, which is the
    // length expected of the first pass.
    speak(*session, 3);
    EXPECT_TRUE(passes.empty()) << "0.6 s is not enough";
    speak(*session, 12);
    ASSERT_GE(passes.size(), 3u);
    EXPECT_NEAR(passes[0].second, 0.8, 1e-9);
    EXPECT_LE(passes[0].first, 0.8 + 0.1 + 1e-9) << "the first pass starts at the next look";
    for (std::size_t i = 1; i < passes.size(); ++i) {
        EXPECT_GE(passes[i].first - passes[i - 1].first, 0.75 - 1e-9);
        // The growth between passes can be read from their lengths because the 3 s spoken here
        // never reach the 18 s window; past it, a pass would stop getting longer.
        EXPECT_GE(passes[i].second - passes[i - 1].second, 0.45 - 1e-9);
    }
    // Counted before finish(), because the final request goes through the same handler and adds an
    // entry of its own.
    const std::size_t previews = passes.size();
    auto finishing = settled(session->finish());
    EXPECT_EQ(gate->requests.back().audioFrames.size(), 15u) << "the final covers everything";
    EXPECT_EQ(gate->requests.back().modelURL, "/models/a");
    EXPECT_EQ(finishing.text, "pass " + std::to_string(previews + 1));
}

TEST_F(AdaptiveLocalRealtimeTranscriptionSessionTest, ALongRecordingSlidesAndMergesItsWindow) {
    auto session = started();
    replies({"alpha beta gamma delta", "gamma delta epsilon", "alpha beta gamma delta epsilon zeta"});
    arrive(*session, 85);  // 17 s: the pass covers everything
    ASSERT_EQ(gate->requests.size(), 1u);
    EXPECT_EQ(gate->requests[0].audioFrames.size(), 85u);
    // All 100 frames are 20 s, and the 18 s window holds the last 90 of them. The second reading
    // therefore starts later in the speech, so it is joined to the shown text at the shared words
    // "gamma delta" and the preview keeps "alpha beta".
    arrive(*session, 15);  // 20 s: only the latest 18 s
    ASSERT_EQ(gate->requests.size(), 2u);
    EXPECT_EQ(gate->requests[1].audioFrames.size(), 90u);
    const auto result = settled(session->finish());
    EXPECT_EQ(gate->requests[2].audioFrames.size(), 100u);
    EXPECT_EQ(drained(*session), (std::vector<TranscriptionPartialResult>{preview("alpha beta gamma delta"),
                                                                           preview("alpha beta gamma delta epsilon"), final(result.text)}));
}

TEST_F(AdaptiveLocalRealtimeTranscriptionSessionTest, ChoosesWhatAReadingReplacesWhenNotSliding) {
    // Eleven of these are 22 code points but 11 characters, so a count by code points or bytes
    // would wrongly pass the limit of 12.
    const std::string thumbs = "\U0001F44D\U0001F3FD";  // one character of two code points
    std::string eleven, twelve, thirty;
    for (int i = 0; i < 11; ++i) eleven += thumbs;
    twelve = eleven + thumbs;
    for (int i = 0; i < 30; ++i) thirty += "x";
    struct Case {
        std::string shown;
        std::string reading;
        std::vector<std::string> previews;
    };
    // A reading replaces the shown text if it is at least as long or has at least 12 characters.
    // "hello" has 5 against 11 and is ignored, while 12 characters replace even a text of 30.
    // Readings are trimmed first, so one that differs only in outer whitespace adds no second
    // preview.
    const Case cases[] = {
        {"hello world", "hello", {"hello world"}},                  // a shorter re-reading keeps the text
        {"hello", "hello world", {"hello", "hello world"}},         // a reading that goes on replaces it
        {"hello world", "  hello world \n", {"hello world"}},       // the same text once
        {thirty, twelve, {thirty, twelve}},                         // 12 characters replace
        {thirty, eleven, {thirty}},                                 // 11 do not
        {"hi", "yo", {"hi", "yo"}},                                 // as long as a short shown text
    };
    for (const auto& c : cases) {
        auto session = started();
        replies({c.shown, c.reading, "final"});
        speak(*session, 4);
        // Another 0.8 s covers both the 0.75 s interval and the 0.45 s of new audio, so exactly
        // one more pass runs and "final" is left for finish().
        speak(*session, 4);
        ASSERT_EQ(gate->requests.size(), 2u) << c.reading;
        settled(session->finish());
        std::vector<TranscriptionPartialResult> expected;
        for (const auto& text : c.previews) expected.push_back(preview(text));
        expected.push_back(final("final"));
        EXPECT_EQ(drained(*session), expected) << c.reading;
    }
}

TEST_F(AdaptiveLocalRealtimeTranscriptionSessionTest, FinishWaitsForAPassInFlightAndDropsIt) {
    auto session = started();
    replies({"dropped", "final"});
    // The hold must be set before any audio arrives, as it applies to the next transcription, here
    // the first preview pass.
    auto pass = gate->holdNextTranscription();
    speak(*session, 4);
    ASSERT_TRUE(gate->transcribing);
    auto finishing = launch(session->finish());
    settle();
    EXPECT_FALSE(finishing->done);
    EXPECT_EQ(gate->requests.size(), 1u) << "preview and final never overlap";
    // The held pass ends after finish() has begun, so its text is not published, but it still uses
    // up the first reply.
    pass->open();
    settle();
    ASSERT_TRUE(finishing->done);
    EXPECT_EQ(finishing->value->text, "final");
    EXPECT_EQ(drained(*session), std::vector<TranscriptionPartialResult>{final("final")});
}

TEST_F(AdaptiveLocalRealtimeTranscriptionSessionTest, EndsItsStreamNormallyWhateverHappens) {
    struct Case {
        std::string name;
        std::size_t frames;
        std::vector<std::string> replies;
        bool cancelFirst;
        std::string error;  // of finish
        std::vector<TranscriptionPartialResult> results;
    };
    // Two frames are only 0.4 s, too short for a preview, so the single reply goes to the final.
    // Eight frames give two passes, and a failed first one neither ends the session nor stops the
    // second. A blank final is returned to the caller but not put on the stream.
    const Case cases[] = {
        {"blank final", 2, {"   "}, false, "", {}},
        {"failing pass, then one that works", 8, {"<fail>", "works", "final"}, false, "", {preview("works"), final("final")}},
        {"failing final", 2, {"<fail>"}, false, "pass failed", {}},
        {"no audio", 0, {}, false, "No audio was captured. Please hold the microphone button while speaking and ensure the remote is connected.", {}},
        {"cancelled before audio", 0, {}, true, "Streaming is not supported by the selected provider.", {}},
    };
    for (const auto& c : cases) {
        auto session = started();
        replies(c.replies);
        speak(*session, c.frames);
        if (c.cancelFirst) settled(session->cancel());
        auto finishing = launch(session->finish());
        settleUntil([&] { return finishing->done; });
        EXPECT_EQ(finishing->errorText(), c.error) << c.name;
        // The cases without replies all fail in finish(), so back() is reached only with a
        // non-empty list.
        if (finishing->value) {
            EXPECT_EQ(finishing->value->text, c.replies.back()) << c.name << ": the result is not trimmed";
        }
        EXPECT_EQ(drained(*session), c.results) << c.name;
    }
}

TEST_F(AdaptiveLocalRealtimeTranscriptionSessionTest, AStreamingEngineGivesPreviewsAsTheyCome) {
    // Set before started(), which loads the engine.
    factory->streamingModels = {"s"};
    auto session = started(usual, "s");
    // The blank text at the end must not appear as a preview or clear "hello".
    gate->previews = [](const LocalTranscriptionRequest&) { return std::vector<std::string>{"hel", "hello", " "}; };
    // One reply is enough, because only the final asks for a transcription.
    replies({"hello there"});
    speak(*session, 4);
    EXPECT_EQ(gate->previewRequests.size(), 1u);
    EXPECT_TRUE(gate->requests.empty()) << "previews come from the stream, not from transcriptions";
    settled(session->finish());
    EXPECT_EQ(drained(*session), (std::vector<TranscriptionPartialResult>{preview("hel"), preview("hello"), final("hello there")}));
}

TEST_F(AdaptiveLocalRealtimeTranscriptionSessionTest, AShortIntervalPreviewsEveryNewFrame) {
    // With both audio minimums at 0, one new frame of 0.02 s is enough for a pass, so only the
    // interval and the loop's own pace hold passes back.
    auto session = started(LocalRealtimePreviewPolicy{Duration(0.02), 0, 0, 18});
    std::size_t passes = 0;
    gate->reply = [&](const LocalTranscriptionRequest&) { return TranscriptionResult{"pass " + std::to_string(++passes)}; };
    speak(*session, 5, 0.02);
    EXPECT_GE(passes, 4u);
    settled(session->cancel());
    EXPECT_EQ(gate->requests.size(), passes) << "cancel asks for no final";
}

}  // namespace
}  // namespace sonatra
