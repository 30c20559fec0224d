/*
 * Checks how the engine store chooses a model's language and location, loads and unloads engines,
 * shares them between uses and publishes its state. The tests work on gated engines: launch starts
 * a task, settle lets it go as far as the closed holds allow, and opening a hold releases one
 * load, transcription or unload. This makes it possible to look at a task midway, while run and
 * settled take a task straight to its end. Idle times are stepped with the manual clock.
 * factory->engines lists the engines in the order they were loaded, and many checks rely on that
 * order.
 */
#include "LocalEngineTestSupport.h"

#include <sonatra/engines/local/UnavailableLocalTranscriptionEngineFactory.h>

#include <base/Error.h>

#include <limits>

namespace sonatra {
namespace {

using keelbase::LocalTranscriptionArtifactFormat;
using keelbase::LocalTranscriptionEnginePhase;
using keelbase::LocalTranscriptionEngineState;
using keelbase::LocalTranscriptionEngineType;
using Policy = keelbase::LocalTranscriptionEngineUnloadPolicy;
using platform::Duration;
using testing::launch;
using testing::localModel;
using testing::localRequest;

class LocalTranscriptionEngineStoreTest : public testing::LocalEngineStoreTest {};

TEST_F(LocalTranscriptionEngineStoreTest, ResolvesTheLanguageHandedToTheEngine) {
    struct Case {
        std::vector<std::string> languages;
        std::optional<std::string> requested;
        std::string expected;  // the engine's language, or the error text
    };
    // A regional code the model does not list falls back to its base, so "zh-Hant" becomes "zh",
    // while a listed "zh-Hans" is kept. A missing or empty request takes "auto" where the model
    // lists it and otherwise the model's only language. With no languages at all, even the default
    // "auto" is refused.
    const Case cases[] = {
        {{"zh"}, "zh-Hant", "zh"},
        {{"zh", "zh-Hans"}, "zh-Hans", "zh-Hans"},
        {{"en"}, std::nullopt, "en"},
        {{"en"}, "", "en"},
        {{"auto", "en"}, std::nullopt, "auto"},
        {{"en", "de"}, "de", "de"},
        {{}, std::nullopt, "Language 'auto' is not supported by local model 'm'."},
        {{"en"}, "fr", "Language 'fr' is not supported by local model 'm'."},
    };
    for (const auto& c : cases) {
        // A new factory for each row keeps engines[0] the engine of that row. It has to be in
        // place before makeStore hands it to the store.
        factory = std::make_shared<testing::GatedLocalEngineFactory>();
        auto& built = makeStore({localModel("m", c.languages)}, {"m"});
        auto outcome = launch(built.transcribe(localRequest("m", c.requested)));
        settle();
        ASSERT_TRUE(outcome->done);
        if (outcome->failure) {
            EXPECT_EQ(outcome->errorText(), c.expected) << c.expected;
            // The language is checked before anything is loaded, so a refused request costs no
            // engine.
            EXPECT_TRUE(factory->engines.empty());
            continue;
        }
        ASSERT_EQ(factory->engines.size(), 1u);
        const auto& seen = factory->engines[0]->requests.at(0);
        EXPECT_EQ(seen.languageRoute.providerLanguage, c.expected);
        // localRequest fills in "/" as the location, so this shows that the store puts the
        // installed file's path into the request before the engine sees it.
        EXPECT_EQ(seen.modelURL, models / "m.bin");
    }
}

TEST_F(LocalTranscriptionEngineStoreTest, FindsTheInstalledLocationOrFailsWithTheUsersText) {
    auto& built = makeStore({localModel("a"), localModel("missing"),
                             localModel("apple-speech", {"auto"}, LocalTranscriptionEngineType::appleSpeech, LocalTranscriptionArtifactFormat::systemSpeech)},
                            {"a"});
    struct Case {
        std::string modelID;
        std::size_t frames;
        std::string expected;  // the location loaded, or the error text
    };
    // The system speech model has no file and is loaded from "/". The last row has both an unknown
    // model and no audio, and the audio error wins, so that check comes before the catalogue
    // lookup.
    const Case cases[] = {
        {"apple-speech", 1, "/"},
        {"a", 1, (models / "a.bin").string()},
        {"missing", 1, "Local model 'missing' is not downloaded. Please open Settings -> Voice AI to download it."},
        {"nope", 1, "Local model 'nope' is not supported in this version of the app."},
        {"nope", 0, "No audio was captured. Please hold the microphone button while speaking and ensure the remote is connected."},
    };
    for (const auto& c : cases) {
        // One store and one factory serve all rows, so what an earlier row loaded must be cleared
        // before the sizes are compared.
        factory->loadedURLs.clear();
        auto outcome = launch(built.transcribe(localRequest(c.modelID, std::nullopt, c.frames)));
        settle();
        ASSERT_TRUE(outcome->done);
        if (outcome->failure) {
            EXPECT_EQ(outcome->errorText(), c.expected);
            EXPECT_TRUE(factory->loadedURLs.empty());
        } else {
            ASSERT_EQ(factory->loadedURLs.size(), 1u) << c.modelID;
            EXPECT_EQ(factory->loadedURLs[0].string(), c.expected);
        }
    }
    // The three refused requests came after "a" was loaded and left the state alone: a request
    // that fails before its load starts publishes nothing.
    EXPECT_EQ(built.currentState().phase, LocalTranscriptionEnginePhase::loadingCompleted("a"));

    UnavailableLocalTranscriptionEngineFactory unavailable;
    // The inner catch checks the text and throws again, so that EXPECT_THROW can still check the
    // type.
    EXPECT_THROW(
        try { platform::testing::run(unavailable.loadEngine(localModel("x"), "/")); } catch (const base::Error& error) {
            EXPECT_STREQ(error.what(), "Model x local engine is not installed yet.");
            throw;
        },
        base::Error);
}

TEST_F(LocalTranscriptionEngineStoreTest, LetsOneUseHoldAModelAtATime) {
    auto& built = makeStore();
    std::vector<std::shared_ptr<testing::TestHold>> holds;
    // prepare gives each engine three holds as it is made. Model "a" is asked for first, so holds
    // 0 to 2 are its own and 3 to 5 belong to "b". A fourth transcription on "a" finds no hold
    // left and runs straight through, which the last part of the test needs.
    factory->prepare = [&](testing::GatedLocalEngine& engine) {
        for (int i = 0; i < 3; ++i) holds.push_back(engine.holdNextTranscription());
    };
    const auto hints = [](const testing::GatedLocalEngine& engine) {
        std::vector<std::string> seen;
        for (const auto& request : engine.requests) seen.push_back(request.promptHint.value_or(""));
        return seen;
    };
    // All four uses are launched before the first settle, so the three on "a" really compete for
    // it, and their launch order is the order expected below.
    auto first = launch(built.transcribe(localRequest("a", std::nullopt, 1, "first")));
    auto other = launch(built.transcribe(localRequest("b", std::nullopt, 1, "other")));
    auto second = launch(built.transcribe(localRequest("a", std::nullopt, 1, "second")));
    auto third = launch(built.transcribe(localRequest("a", std::nullopt, 1, "third")));
    settle();
    ASSERT_EQ(factory->engines.size(), 2u);
    const auto& a = *factory->engines[0];
    EXPECT_TRUE(factory->engines[1]->transcribing) << "two models run side by side";
    EXPECT_EQ(hints(a), std::vector<std::string>{"first"}) << "further uses of a model wait";

    // A cancelled caller finds the slot busy and fails at once, leaving no waiter behind.
    base::CancellationToken cancelled;
    cancelled.cancel();
    auto refused = launch(built.transcribe(localRequest("a", std::nullopt, 1, "refused"), cancelled));
    settle();
    ASSERT_TRUE(refused->done);
    EXPECT_TRUE(refused->failedWith<base::CancellationError>());

    // Each release wakes every waiter; one takes the slot and the others queue again, in order.
    holds[0]->open();
    // Only one hold is opened before each settle. The hint list therefore grows by exactly one
    // entry each time, which shows both the order and that no two uses overlap.
    settle();
    EXPECT_TRUE(first->done);
    EXPECT_EQ(hints(a), (std::vector<std::string>{"first", "second"}));
    holds[1]->open();
    settle();
    EXPECT_EQ(hints(a), (std::vector<std::string>{"first", "second", "third"}));
    holds[2]->open();
    settle();
    EXPECT_TRUE(second->done && third->done);

    // With the slot free, a cancelled caller still takes it.
    auto lateButFree = launch(built.transcribe(localRequest("a", std::nullopt, 1, "free"), cancelled));
    settle();
    EXPECT_TRUE(lateButFree->done);
    EXPECT_FALSE(lateButFree->failure);
    EXPECT_EQ(hints(a).back(), "free");
    holds[3]->open();  // b's hold
    settle();
    EXPECT_TRUE(other->done);
}

// Follows the published state through loads, failures and unloads. The phase tells the last event,
// while the list tells which models are loaded now, so the two can name different models.
TEST_F(LocalTranscriptionEngineStoreTest, PublishesEachLoadEvent) {
    auto& built = makeStore();
    const auto state = [](LocalTranscriptionEnginePhase phase, std::vector<std::string> loaded, std::optional<std::string> error = {}) {
        return LocalTranscriptionEngineState{std::move(phase), std::move(loaded), std::move(error)};
    };
    EXPECT_EQ(built.currentState(), LocalTranscriptionEngineState::unloaded());

    platform::testing::run(built.preload("b"));
    EXPECT_EQ(built.currentState(), state(LocalTranscriptionEnginePhase::loadingCompleted("b"), {"b"}));

    // The hold must be taken before the preload is launched, or the load would run through and
    // loadingStarted could not be seen.
    auto hold = factory->holdNextLoad();
    auto loading = launch(built.preload("a"));
    settle();
    // A model joins the list only when its load is complete; until then "b" stays alone in it.
    EXPECT_EQ(built.currentState(), state(LocalTranscriptionEnginePhase::loadingStarted("a"), {"b"}));
    hold->open();
    settle();
    // "b" was loaded first and yet comes second, so the list does not follow the order of loading.
    EXPECT_EQ(built.currentState(), state(LocalTranscriptionEnginePhase::loadingCompleted("a"), {"a", "b"}));
    platform::testing::run(built.preload("a"));
    EXPECT_EQ(built.currentState().phase, LocalTranscriptionEnginePhase::loadingCompleted("a")) << "a loaded model is not published again";

    platform::testing::run(built.unload("a"));
    // The phase says unloaded although "b" is still there, because it describes the unload that
    // just happened and not the whole store.
    EXPECT_EQ(built.currentState(), state(LocalTranscriptionEnginePhase::unloaded(), {"b"}));

    // The published state hides the token, both in the phase and in the error field. The caller of
    // transcribe further down still gets the factory's own text, so the masking belongs to
    // publishing and not to the error.
    const std::string redacted = "Authorization: Bearer [REDACTED]";
    factory->failNextLoad("Authorization: Bearer sk-abc");
    EXPECT_THROW(platform::testing::run(built.preload("a")), base::Error);
    EXPECT_EQ(built.currentState(), state(LocalTranscriptionEnginePhase::loadingFailed("a", redacted), {"b"}, redacted));

    platform::testing::run(built.unload("a"));
    EXPECT_EQ(built.currentState(), state(LocalTranscriptionEnginePhase::unloaded(), {"b"})) << "unloading what is not loaded clears the error";

    factory->failNextLoad("Authorization: Bearer sk-abc");
    auto failed = launch(built.transcribe(localRequest("a")));
    settle();
    EXPECT_EQ(failed->errorText(), "Authorization: Bearer sk-abc") << "the factory's error passes unchanged";
    EXPECT_EQ(built.currentState(), state(LocalTranscriptionEnginePhase::loadingFailed("a", redacted), {"b"}, redacted));

    platform::testing::run(built.unload(std::nullopt));
    EXPECT_EQ(built.currentState(), state(LocalTranscriptionEnginePhase::unloaded(), {}));
    // Unloading everything twice is allowed and leaves the same state.
    platform::testing::run(built.unload(std::nullopt));
    EXPECT_EQ(built.currentState(), state(LocalTranscriptionEnginePhase::unloaded(), {}));
    // engines[0] is "b", the first one loaded. It went through two unloads of everything but was
    // itself unloaded once.
    EXPECT_EQ(factory->engines[0]->unloadCount, 1);
}

// An engine that tells its memory is taken at its word, an unloaded one tells 0; one that cannot
// tell counts at its model's catalogue size.
TEST_F(LocalTranscriptionEngineStoreTest, TheLoadedMemoryIsWhatTheEnginesTell) {
    auto catalogued = localModel("catalogued");
    // Catalogue sizes count in decimal megabytes: 150 adds 150'000'000 bytes to the sums below.
    catalogued.sizeMB = 150;
    auto& built = makeStore({catalogued, localModel("telling"), localModel("idle")}, {"catalogued", "telling", "idle"});
    // "catalogued" is left without a memory figure and so falls back on its catalogue size, while
    // "idle" tells 0 and adds nothing.
    factory->prepare = [](testing::GatedLocalEngine& engine) {
        if (engine.modelID == "telling") engine.memoryBytes = 37'000'179;
        if (engine.modelID == "idle") engine.memoryBytes = 0;
    };
    EXPECT_EQ(built.loadedMemoryBytes(), 0u);
    for (const char* model : {"catalogued", "telling", "idle"}) platform::testing::run(built.preload(model));
    EXPECT_EQ(built.loadedMemoryBytes(), 150'000'000u + 37'000'179u);
    // The preload order makes engines[1] the "telling" engine. Its figure is doubled after
    // loading, so a sum remembered from the load would fail the next check.
    factory->engines[1]->memoryBytes = 74'000'358;
    EXPECT_EQ(built.loadedMemoryBytes(), 150'000'000u + 74'000'358u) << "read when asked";
    platform::testing::run(built.unload("catalogued"));
    EXPECT_EQ(built.loadedMemoryBytes(), 74'000'358u);
    platform::testing::run(built.unload(std::nullopt));
    EXPECT_EQ(built.loadedMemoryBytes(), 0u);
}

TEST_F(LocalTranscriptionEngineStoreTest, UnloadsAfterEachUseByThePolicy) {
    struct Case {
        Policy policy;
        bool loadedAtOnce;    // when transcribe has returned and due timers ran
        bool loadedAfter29s;
        bool loadedAfter30s;
    };
    // An idle time of 0 ends like immediately once due timers have run. The largest idle time must
    // not overflow into a deadline that has already passed, so it has to look like never here.
    const Case cases[] = {
        {Policy::never(), true, true, true},
        {Policy::immediately(), false, false, false},
        {Policy::afterIdle(0), false, false, false},
        {Policy::afterIdle(30), true, true, false},
        {Policy::afterIdle(std::numeric_limits<std::uint64_t>::max()), true, true, true},
    };
    for (const auto& c : cases) {
        factory = std::make_shared<testing::GatedLocalEngineFactory>();
        auto& built = makeStore(c.policy);
        auto used = launch(built.transcribe(localRequest("a")));
        settle();
        ASSERT_TRUE(used->done);
        EXPECT_EQ(built.isLoaded("a"), c.loadedAtOnce);
        // settle does not move the clock, so the idle time counts from the end of the use: 29 s is
        // just short of the 30 s policy and the further second reaches it exactly.
        clock.advance(Duration(29));
        settle();
        EXPECT_EQ(built.isLoaded("a"), c.loadedAfter29s);
        clock.advance(Duration(1));
        settle();
        EXPECT_EQ(built.isLoaded("a"), c.loadedAfter30s);
        // The count shows that the engine was told to unload once and was not just dropped from
        // the store, and that no later timer unloads it again.
        EXPECT_EQ(factory->engines[0]->unloadCount, c.loadedAfter30s ? 0 : 1);
        // With the longest idle time the unload is still pending at this point. It has to be
        // cancelled before the next row replaces the store and the factory.
        settled(built.unload(std::nullopt));
        settle();  // the cancelled idle task ends
    }
}

TEST_F(LocalTranscriptionEngineStoreTest, PreloadAndPolicyChangesActOnLaterUses) {
    auto& built = makeStore(Policy::afterIdle(30));
    platform::testing::run(built.transcribe(localRequest("a")));
    // The use started a 30 s countdown. The preload comes at 10 s and the clock then goes on to 70
    // s, well past the first deadline and past 30 s from the preload, so the preload also starts
    // no countdown of its own.
    clock.advance(Duration(10));
    platform::testing::run(built.preload("a"));  // cancels the pending unload
    clock.advance(Duration(60));
    settle();
    EXPECT_TRUE(built.isLoaded("a"));

    built.updateUnloadPolicy(Policy::immediately());
    EXPECT_TRUE(built.isLoaded("a")) << "nothing happens until a use ends";
    platform::testing::run(built.transcribe(localRequest("a")));
    // No settle is needed before this check, because under this policy transcribe returns only
    // after the unload.
    EXPECT_FALSE(built.isLoaded("a"));
    EXPECT_EQ(factory->engines[0]->unloadCount, 1);
}

TEST_F(LocalTranscriptionEngineStoreTest, NextUseUnderImmediatelyRunsOnAFreshEngine) {
    auto& built = makeStore(Policy::immediately());
    std::shared_ptr<testing::TestHold> unloading;
    factory->prepare = [&](testing::GatedLocalEngine& engine) {
        // Only the first engine's unload is held. The second engine is made by the same callback
        // but must unload freely, or the second use could not end in the settle that follows the
        // release.
        if (!unloading) unloading = engine.holdNextUnload();
    };
    auto first = launch(built.transcribe(localRequest("a")));
    auto second = launch(built.transcribe(localRequest("a")));
    settle();
    EXPECT_FALSE(first->done) << "transcribe returns once its engine is unloaded";
    EXPECT_EQ(factory->engines.size(), 1u) << "the next use waits for the unload";
    unloading->open();
    settle();
    ASSERT_TRUE(first->done && second->done);
    ASSERT_EQ(factory->engines.size(), 2u);
    // One request on each engine shows that the second use did not slip onto the engine being
    // unloaded.
    EXPECT_EQ(factory->engines[0]->requests.size(), 1u);
    EXPECT_EQ(factory->engines[1]->requests.size(), 1u);
    EXPECT_EQ(factory->engines[0]->unloadCount, 1);
    EXPECT_EQ(factory->engines[1]->unloadCount, 1);
    EXPECT_FALSE(built.isLoaded("a"));
}

TEST_F(LocalTranscriptionEngineStoreTest, UnloadWaitsForTheUseInProgress) {
    struct Case {
        std::optional<std::string> unloaded;  // none: every model
        bool session;
    };
    // Unloading one model and unloading all must both wait, whether the model is held by a
    // transcription or by a realtime session.
    const Case cases[] = {{"a", false}, {std::nullopt, false}, {"a", true}, {std::nullopt, true}};
    for (const auto& c : cases) {
        factory = std::make_shared<testing::GatedLocalEngineFactory>();
        auto& built = makeStore();
        std::shared_ptr<testing::TestHold> hold;
        // The session rows append no audio and end by cancel, so for them this hold is never
        // opened.
        factory->prepare = [&](testing::GatedLocalEngine& engine) { hold = engine.holdNextTranscription(); };
        std::shared_ptr<RealtimeTranscriptionSession> session;
        std::shared_ptr<testing::Outcome<TranscriptionResult>> use;
        if (c.session) {
            // Starting the session runs to its end here, but the session keeps the model until it
            // is cancelled or finished, which is what makes the unload below wait.
            session = platform::testing::run(built.startRealtimeSession(localRequest("a"), Duration(0.75)));
        } else {
            use = launch(built.transcribe(localRequest("a")));
        }
        settle();
        auto unloading = launch(built.unload(c.unloaded));
        settle();
        EXPECT_FALSE(unloading->done);
        // The model still counts as loaded while the unload is queued.
        EXPECT_TRUE(built.isLoaded("a"));
        if (c.session) {
            settled(session->cancel());
        } else {
            hold->open();
        }
        settle();
        EXPECT_TRUE(unloading->done);
        EXPECT_FALSE(built.isLoaded("a"));
        EXPECT_EQ(factory->engines[0]->unloadCount, 1);
        // Session rows have no transcription to look at. In the others, the waiting unload must
        // not make the running use fail.
        if (use) {
            EXPECT_TRUE(use->done && !use->failure);
        }
    }
}

TEST_F(LocalTranscriptionEngineStoreTest, AReplacedEngineIsUnloaded) {
    auto& built = makeStore();
    // Two holds for two loads of the same model. Neither load is complete when the other starts,
    // so both go to the factory instead of sharing one engine.
    auto firstHold = factory->holdNextLoad();
    auto secondHold = factory->holdNextLoad();
    auto firstLoad = launch(built.preload("a"));
    auto secondLoad = launch(built.preload("a"));
    settle();
    firstHold->open();
    settle();
    secondHold->open();
    settle();
    ASSERT_TRUE(firstLoad->done && secondLoad->done);
    ASSERT_EQ(factory->engines.size(), 2u);
    // The engine of the second load takes the place of the first, which is then unloaded so that
    // it does not keep its memory.
    EXPECT_EQ(factory->engines[0]->unloadCount, 1);
    EXPECT_EQ(factory->engines[1]->unloadCount, 0);
    platform::testing::run(built.transcribe(localRequest("a")));
    EXPECT_EQ(factory->engines[1]->requests.size(), 1u) << "the last load wins";
}

// Both kinds of session must keep the model from other uses until they finish, take their audio
// only from appendPCM16 and give the model back at the end.
TEST_F(LocalTranscriptionEngineStoreTest, HandsOutNativeOrPreviewSessionsThatHoldTheModel) {
    // "n" is the model whose engine opens a session itself; "a" is not listed and gets the preview
    // kind.
    factory->nativeModels = {"n"};
    auto& built = makeStore({localModel("n", {"en"}), localModel("a", {"en"})}, {"n", "a"});
    struct Case {
        std::string modelID;
        std::string finalText;
    };
    const Case cases[] = {{"n", "native heard 2 frames"}, {"a", "a heard 2 frames"}};
    for (const auto& c : cases) {
        // The request carries 3 frames but the final text speaks of 2, the number appended below,
        // so the request's own audio does not count.
        auto session = platform::testing::run(built.startRealtimeSession(localRequest(c.modelID, std::nullopt, 3), Duration(0.75)));
        auto waiting = launch(built.transcribe(localRequest(c.modelID)));
        settle();
        EXPECT_FALSE(waiting->done) << "the session holds the model";
        for (const auto& frame : testing::silentFrames(2)) platform::testing::run(session->appendPCM16(frame));
        auto result = settled(session->finish());
        EXPECT_EQ(result.text, c.finalText);
        // finish has returned, and this gives the waiting transcription its turn on the model.
        settle();
        EXPECT_TRUE(waiting->done);
    }
    const auto& native = *factory->engines[0];
    ASSERT_EQ(native.sessionRequests.size(), 1u);
    // The engine gets the request without its frames, but with the installed path and the language
    // resolved to "en", though none was asked for.
    EXPECT_TRUE(native.sessionRequests[0].audioFrames.empty());
    EXPECT_EQ(native.sessionRequests[0].modelURL, models / "n.bin");
    EXPECT_EQ(native.sessionRequests[0].languageRoute.providerLanguage, "en");

    // A native session that fails to start gives the model back.
    factory->engines[0]->startFailure = "no session";
    auto failed = launch(built.startRealtimeSession(localRequest("n"), Duration(0.75)));
    settle();
    EXPECT_EQ(failed->errorText(), "no session");
    // If the failed start had kept the model, this use would wait for ever and done would stay
    // false.
    auto after = launch(built.transcribe(localRequest("n")));
    settle();
    EXPECT_TRUE(after->done && !after->failure);
}

}  // namespace
}  // namespace sonatra
