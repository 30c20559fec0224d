#pragma once

#include <sonatra/engines/LocalTranscriptionRequest.h>
#include <sonatra/engines/local/LocalTranscriptionEngineStore.h>
#include <sonatra/models/TranscriptionModelManager.h>
#include <sonatra/testing/GatedLocalEngines.h>

#include <keelbase/models/LocalTranscriptionModelDescriptor.h>

#include <platform/UserDefaults.h>
#include <platform/testing/InMemoryDefaults.h>
#include <platform/testing/ManualScheduler.h>
#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sonatra::testing {

// A catalogue row stored as "<id>.bin" in the models folder.
keelbase::LocalTranscriptionModelDescriptor localModel(
    const std::string& id, std::vector<std::string> languages = {"auto", "en"},
    keelbase::LocalTranscriptionEngineType engineType = keelbase::LocalTranscriptionEngineType::whisperCpp,
    keelbase::LocalTranscriptionArtifactFormat format = keelbase::LocalTranscriptionArtifactFormat::whisperCppModel);

// `count` frames of 20 ms of 16 kHz silence.
std::vector<PCMFrame> silentFrames(std::size_t count);

LocalTranscriptionRequest localRequest(const std::string& modelID, std::optional<std::string> language = std::nullopt,
                                       std::size_t frames = 1, std::optional<std::string> hint = std::nullopt);

// An engine store over gated engines, a models folder of its own and the manual clock.
class LocalEngineStoreTest : public ::testing::Test {
protected:
    LocalEngineStoreTest() { platform::testing::ensureApplication(); }

    // Builds the store over `descriptors` and writes the files of those in `installed`.
    LocalTranscriptionEngineStore& makeStore(std::vector<keelbase::LocalTranscriptionModelDescriptor> descriptors,
                                             std::vector<std::string> installed,
                                             keelbase::LocalTranscriptionEngineUnloadPolicy policy = keelbase::LocalTranscriptionEngineUnloadPolicy::never());
    // Models "a" and "b", both installed.
    LocalTranscriptionEngineStore& makeStore(keelbase::LocalTranscriptionEngineUnloadPolicy policy = keelbase::LocalTranscriptionEngineUnloadPolicy::never());

    // Runs everything that is ready on the event loop and the clock's due timers.
    void settle();
    // Runs the task to its end without moving the clock (a cancelled sleep resumes through a
    // timer due now); throws what it threw, or std::logic_error when it cannot end.
    template <class T>
    T settled(QCoro::Task<T> task) {
        auto outcome = launch(std::move(task));
        settleUntil([&] { return outcome->done; });
        if (outcome->failure) std::rethrow_exception(outcome->failure);
        if constexpr (!std::is_void_v<T>) return std::move(*outcome->value);
    }
    void settled(QCoro::Task<void> task);
    void settleUntil(const std::function<bool()>& done);

    platform::testing::ManualScheduler clock;
    platform::testing::ScopedSharedScheduler sharedClock{clock};
    platform::testing::TemporaryDirectory models;
    std::unique_ptr<platform::UserDefaults> defaults = platform::testing::inMemoryDefaults();
    std::shared_ptr<GatedLocalEngineFactory> factory = std::make_shared<GatedLocalEngineFactory>();
    std::shared_ptr<LocalTranscriptionEngineStore> store;
};

}  // namespace sonatra::testing
