/*
 * Builds the models, requests and engine store that the local engine tests share, and drives their
 * coroutines to an end without waiting on a real clock. makeStore writes a small file for each
 * installed id, puts a model manager over that folder and hands both to a store that gets its
 * engines from the fixture's factory. settle alternates the event loop with due timers,
 * settleUntil repeats it up to a bound, and settled adds the rethrow of the task's failure. A test
 * that wants another factory must set it before makeStore, because the store is given the one the
 * fixture holds at that moment.
 */
#include "LocalEngineTestSupport.h"

#include <sonatra/transport/URLSessionSonatraHTTPClient.h>

#include <QCoreApplication>

#include <fstream>
#include <stdexcept>

namespace sonatra::testing {

keelbase::LocalTranscriptionModelDescriptor localModel(const std::string& id, std::vector<std::string> languages,
                                                       keelbase::LocalTranscriptionEngineType engineType,
                                                       keelbase::LocalTranscriptionArtifactFormat format) {
    keelbase::LocalTranscriptionModelDescriptor descriptor;
    descriptor.id = id;
    descriptor.name = "Model " + id;
    descriptor.filename = id + ".bin";
    descriptor.engineType = engineType;
    descriptor.supportedLanguages = std::move(languages);
    descriptor.artifactFormat = format;
    return descriptor;
}

std::vector<PCMFrame> silentFrames(std::size_t count) {
    // 320 mono samples of two bytes make the 640 bytes, and 320 / 16000 is the 20 ms, so these
    // numbers must change together.
    return std::vector<PCMFrame>(count, PCMFrame{base::Bytes(640, 0), 16000, 1, 320});
}

LocalTranscriptionRequest localRequest(const std::string& modelID, std::optional<std::string> language, std::size_t frames,
                                       std::optional<std::string> hint) {
    LocalTranscriptionRequest request;
    request.modelID = modelID;
    request.modelURL = "/";
    request.audioFrames = silentFrames(frames);
    request.languageRoute.providerLanguage = std::move(language);
    request.promptHint = std::move(hint);
    return request;
}

LocalTranscriptionEngineStore& LocalEngineStoreTest::makeStore(std::vector<keelbase::LocalTranscriptionModelDescriptor> descriptors,
                                                               std::vector<std::string> installed,
                                                               keelbase::LocalTranscriptionEngineUnloadPolicy policy) {
    // The name must match the filename localModel gives the descriptor, or the model counts as not
    // downloaded. The temporary stream closes at the end of the statement, so the file is complete
    // before the manager is built.
    for (const auto& id : installed) std::ofstream(models / (id + ".bin")) << "model " << id;
    // The manager gets its descriptors first, because the next statement moves them into the
    // store.
    auto manager = std::make_shared<TranscriptionModelManager>(models.path(), descriptors, std::make_shared<URLSessionSonatraHTTPClient>(),
                                                               nullptr, nullptr, *defaults);
    // A second call replaces the fixture's store, so a reference returned by an earlier call must
    // not be used afterwards.
    store = std::make_shared<LocalTranscriptionEngineStore>(std::move(descriptors), std::move(manager), factory, policy);
    return *store;
}

LocalTranscriptionEngineStore& LocalEngineStoreTest::makeStore(keelbase::LocalTranscriptionEngineUnloadPolicy policy) {
    return makeStore({localModel("a"), localModel("b")}, {"a", "b"}, policy);
}

void LocalEngineStoreTest::settle() {
    // A timer can make a coroutine ready that then posts events, and an event can start a timer
    // that is due at once, so one pass of each is not enough. The last processEvents delivers what
    // the fifth runDue set going.
    for (int round = 0; round < 5; ++round) {
        platform::testing::processEvents();
        clock.runDue();
    }
    platform::testing::processEvents();
}

void LocalEngineStoreTest::settleUntil(const std::function<bool()>& done) {
    // At most 100 calls of settle, that is 500 rounds, so a task stuck behind a closed hold fails
    // the test instead of hanging it.
    for (int round = 0; round < 100 && !done(); ++round) settle();
    if (!done()) throw std::logic_error("the task waits for something the test did not give it");
}

void LocalEngineStoreTest::settled(QCoro::Task<void> task) {
    auto outcome = launch(std::move(task));
    settleUntil([&] { return outcome->done; });
    if (outcome->failure) std::rethrow_exception(outcome->failure);
}

}  // namespace sonatra::testing
