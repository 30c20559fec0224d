/*
 * Drives the push sessions of the two streaming Cantorel adapters, Nemotron and Parakeet, through
 * a fake package whose answers are scripted as JSON. A script says what a push returns, what is
 * still pending at the end and what finalising yields. Tests open a session, append PCM frames,
 * finish or cancel, and then drain the stream of partial results. Draining comes last because it
 * reads until the stream ends, which takes a finish, successful or not, or a cancel. The recorded
 * package calls show what reached the engine.
 */
#include "engines/packages/PackageEngineTestSupport.h"

#include <sonatra/runtime/SonatraError.h>
#include <sonatra/engines/cantorel/CantorelEngineLoader.h>
#include <sonatra/testing/FakeCantorelPackage.h>

#include <keelbase/models/LocalTranscriptionModelDescriptor.h>

#include <gtest/gtest.h>

namespace sonatra {
namespace {

using keelbase::LocalTranscriptionArtifactFormat;
using keelbase::LocalTranscriptionEngineType;
using keelbase::TranscriptionProviderOptionValue;
using platform::testing::run;
using testing::failureText;

// Builds one entry in the form the scripts use for pushes, pending text and finalised lists.
base::Json partial(const std::string& text, bool isFinal) { return {{"text", text}, {"isFinal", isFinal}}; }

using testing::final;
using testing::preview;

// Push sessions of the two streaming adapters over a fake hub cache.
class CantorelPushSessionIntegrationTest : public ::testing::Test {
protected:
    CantorelPushSessionIntegrationTest() { platform::testing::ensureApplication(); }

    // Each call rewrites the one repository "repo" and replaces the engine member, so use one
    // session at a time. Keeping the engine in the fixture holds it alive while the test works
    // with the returned session.
    std::shared_ptr<RealtimeTranscriptionSession> session(LocalTranscriptionEngineType type, const base::Json& script,
                                                          LocalTranscriptionRequest request = testing::packageRequest("c", std::nullopt, 0)) {
        testing::writeCantorelRepository(hub.path(), "repo", script);
        keelbase::LocalTranscriptionModelDescriptor descriptor;
        descriptor.id = "c";
        descriptor.engineType = type;
        descriptor.artifactFormat = LocalTranscriptionArtifactFormat::cantorelModule;
        descriptor.mlxRepositoryID = "repo";
        engine = std::dynamic_pointer_cast<NativeRealtimeLocalTranscriptionEngine>(
            run(CantorelEngineLoader::loadEngine(descriptor, "/", {nullptr, nullptr, nullptr, package})));
        return run(engine->startRealtimeSession(std::move(request)));
    }
    // Returns when the stream reports its end. On a session that is still open it would wait for
    // more results, so finish or cancel first.
    static std::vector<TranscriptionPartialResult> drained(RealtimeTranscriptionSession& session) {
        std::vector<TranscriptionPartialResult> results;
        while (auto next = run(session.partialResults().next())) results.push_back(*next);
        return results;
    }
    // Mono 16-bit audio takes two bytes per instant. The default of 320 instants at 16000 Hz is 20
    // ms and needs no resampling.
    static PCMFrame frame(double rate = 16000, std::int64_t instants = 320) {
        return {base::Bytes(static_cast<std::size_t>(instants) * 2, 1), rate, 1, instants};
    }

    platform::testing::TemporaryDirectory hub;
    std::shared_ptr<testing::FakeCantorelPackage> package = std::make_shared<testing::FakeCantorelPackage>(hub.path());
    std::shared_ptr<NativeRealtimeLocalTranscriptionEngine> engine;
};

TEST_F(CantorelPushSessionIntegrationTest, PushesMapPartialsAndResampleEachFrame) {
    // The outer list has one entry per push: the first push returns three results and the second
    // none.
    auto live = session(LocalTranscriptionEngineType::cantorelNemotronStreaming,
                        {{"pushes", {{partial("open", false), partial("open the", false), partial("open the door", true)}, base::Json::array()}},
                         {"finalize", base::Json::array()}});
    run(live->appendPCM16(frame(48000, 960)));
    run(live->appendPCM16(frame(16000, 320)));
    auto pushes = package->calls->named("session.push");
    ASSERT_EQ(pushes.size(), 2u);
    EXPECT_EQ(pushes[0].arguments["samples"], 320) << "48 kHz cut to a third";
    EXPECT_EQ(pushes[1].arguments["samples"], 320);
    // Pushing may take long in the engine, so it must not run on the thread that serves the event
    // loop.
    EXPECT_FALSE(pushes[0].onMainThread);
    auto result = run(live->finish());
    // Finalising adds nothing here, so the result is the text that became final during a push. The
    // stream below shows that this text is not sent a second time.
    EXPECT_EQ(result, (TranscriptionResult{"open the door", std::nullopt, std::nullopt, std::nullopt, "cantorel/nemotron-streaming"}));
    EXPECT_EQ(drained(*live), (std::vector<TranscriptionPartialResult>{preview("open"), preview("open the"), {"open the door", true, false}}));
}

TEST_F(CantorelPushSessionIntegrationTest, FramesAfterTheEndAreDroppedAndASecondFinishFails) {
    // Finishing and cancelling both close the session: a later frame is dropped silently, another
    // cancel does nothing, and a later finish() throws, even after a cancel.
    struct Case {
        const char* name;
        bool finishFirst;
    } cases[] = {{"after cancel", false}, {"after finish", true}};
    for (const auto& c : cases) {
        auto live = session(LocalTranscriptionEngineType::cantorelParakeetStreaming, {{"pushes", {{partial("a", false)}}}});
        // The call log is shared by both rows, so the test compares with the count at this point
        // rather than with zero.
        const auto before = package->calls->named("session.push").size();
        if (c.finishFirst)
            run(live->finish());
        else
            run(live->cancel());
        run(live->appendPCM16(frame()));
        run(live->cancel());
        EXPECT_EQ(package->calls->named("session.push").size(), before) << c.name;
        // The script would answer a push with "a", so an empty stream is further proof that the
        // late frame never got through.
        EXPECT_TRUE(drained(*live).empty()) << c.name;
        EXPECT_EQ(failureText([&] { run(live->finish()); }), "Streaming is not supported by the selected provider.") << c.name;
    }
}

TEST_F(CantorelPushSessionIntegrationTest, AFinalisationFailureEndsTheStreamAndThrows) {
    auto live = session(LocalTranscriptionEngineType::cantorelNemotronStreaming,
                        {{"pushes", {{partial("open", false)}}}, {"finalizeError", "decoder lost its state"}});
    run(live->appendPCM16(frame()));
    // The error reaches the caller of finish(), yet the stream has to be closed too; otherwise a
    // reader of the partial results, such as drained() below, would wait for ever.
    EXPECT_EQ(failureText([&] { run(live->finish()); }), "decoder lost its state");
    // The preview sent before the failure is kept, and it is not turned into a final result.
    EXPECT_EQ(drained(*live), (std::vector<TranscriptionPartialResult>{preview("open")}));
}

TEST_F(CantorelPushSessionIntegrationTest, FinishKeepsEveryFinalisedUtterance) {
    // Text that became final earlier is joined with later text by a space: "open the" pushed and
    // "settings" pending give "open the settings". Pending "A" followed by a list ending in "B"
    // gives "A B", and with an empty list "A" is sent once. Entries within a finalised list are
    // cumulative, so the last replaces those before it instead of being appended, unless it is
    // empty, in which case the earlier text stands. With no text at all, nothing is sent and the
    // result is empty.
    struct Case {
        const char* name;
        base::Json pushed;  // what the one push returns
        base::Json pending;  // null: none
        base::Json finalised;
        std::vector<TranscriptionPartialResult> partials;
        std::string result;
    } cases[] = {
        {"push-time finals and a pending partial", base::Json::array({partial("open the", true)}), partial("settings", false), base::Json::array(),
         {{"open the", true, false}, final("settings"), final("open the settings")}, "open the settings"},
        {"pending then a list ending elsewhere", base::Json::array(), partial("A", false), base::Json::array({partial("B", true)}),
         {final("A"), final("A B")}, "A B"},
        {"pending with an empty list", base::Json::array(), partial("A", false), base::Json::array(), {final("A")}, "A"},
        {"a cumulative list", base::Json::array(), nullptr, base::Json::array({partial("open", true), partial("open the settings", true)}),
         {final("open the settings")}, "open the settings"},
        {"a last entry empty after earlier text", base::Json::array(), nullptr,
         base::Json::array({partial("open the settings", true), partial("", true)}),
         {final("open the settings")}, "open the settings"},
        {"nothing at all", base::Json::array(), nullptr, base::Json::array(), {}, ""},
    };
    for (const auto& c : cases) {
        base::Json script = base::Json::object();
        // One frame is appended below, so there is one entry, holding whatever that push returns.
        script["pushes"] = base::Json::array({c.pushed});
        script["finalize"] = c.finalised;
        // The key is left out for rows without pending text, so the script carries no null in its
        // place.
        if (!c.pending.is_null()) script["pending"] = c.pending;
        auto live = session(LocalTranscriptionEngineType::cantorelParakeetStreaming, script);
        run(live->appendPCM16(frame()));
        EXPECT_EQ(run(live->finish()).text, c.result) << c.name;
        EXPECT_EQ(drained(*live), c.partials) << c.name;
    }
}

TEST_F(CantorelPushSessionIntegrationTest, SessionsGetTheLanguageAndBoostingTheirEngineTakes) {
    // Nemotron receives a null language for "auto" as well as for a missing route, and "zh-Hant"
    // keeps its script suffix. Parakeet's session is made with no arguments at all, so the route
    // "de" has no effect there and the record is an empty object, not one with nulls.
    struct Case {
        LocalTranscriptionEngineType type;
        std::optional<std::string> route;
        base::Json expected;  // the arguments of makeSession
    } cases[] = {
        {LocalTranscriptionEngineType::cantorelNemotronStreaming, "auto", {{"language", nullptr}, {"boosting", nullptr}}},
        {LocalTranscriptionEngineType::cantorelNemotronStreaming, std::nullopt, {{"language", nullptr}, {"boosting", nullptr}}},
        {LocalTranscriptionEngineType::cantorelNemotronStreaming, "zh-Hant",
         {{"language", "zh-Hant"},
          {"boosting", {{"phrases", {"Mirelune"}}, {"boostWeight", 0.75f}, {"contextScore", 1.0f}, {"depthScaling", 2.0f}}}}},
        {LocalTranscriptionEngineType::cantorelParakeetStreaming, "de", base::Json::object()},
    };
    for (const auto& c : cases) {
        auto request = testing::packageRequest("c", c.route, 0);
        // The phrases are set for one row alone, so the other Nemotron rows show that boosting is
        // null without the option. The spaces around the phrase are trimmed before it reaches the
        // engine.
        if (c.route == "zh-Hant") request.providerOptions["word_boost_phrases"] = TranscriptionProviderOptionValue::string(" Mirelune ");
        session(c.type, base::Json::object(), request);
        // The log keeps the sessions of earlier rows, so the last entry belongs to the session
        // just opened.
        EXPECT_EQ(package->calls->named("makeSession").back().arguments, c.expected);
    }
}

}  // namespace
}  // namespace sonatra
