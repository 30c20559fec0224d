/*
 * Holds two transcriptions in flight on one engine, asks it to unload, then lets the calls go and
 * checks how all three ended. Coroutines on the main thread await the engine and record into
 * shared Ending objects, while the package calls themselves run on the background pool. The order
 * matters: both calls must have reached the package before unload is asked for, and the event loop
 * has to keep turning for the coroutines to resume.
 */
#include "PackageEngineTestSupport.h"
#include "engines/packages/BackgroundPool.h"

#include <sonatra/engines/cantorel/CantorelEngineLoader.h>
#include <sonatra/testing/FakeCantorelPackage.h>

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>

namespace sonatra {
namespace {

using keelbase::LocalTranscriptionEngineType;

// How one call on the adapter ended.
struct Ending {
    // A count and not a flag, so that a coroutine resumed twice shows as 2.
    int resumptions = 0;
    bool onMainThread = false;
    std::string text;
};

QCoro::Task<void> transcribing(std::shared_ptr<LocalTranscriptionEngine> engine, std::shared_ptr<Ending> ending) {
    auto transcription = engine->transcribe(testing::packageRequest("c", "en", 3));
    auto result = co_await std::move(transcription);
    ending->text = result.text;
    ending->onMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
    // Comes last because the test waits on this count and then reads the other fields.
    ++ending->resumptions;
}

QCoro::Task<void> unloading(std::shared_ptr<LocalTranscriptionEngine> engine, std::shared_ptr<Ending> ending) {
    auto unload = engine->unload();
    co_await std::move(unload);
    ending->onMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
    ++ending->resumptions;
}

// The pool sized for two calls at once, on a machine of one core too, for the scope.
class TwoPoolThreads {
public:
    // A limit of 1 becomes 2, while a limit of 8 stays 8.
    TwoPoolThreads() : before_(sharedBackgroundPool().maxThreadCount()) { sharedBackgroundPool().setMaxThreadCount(std::max(2, before_)); }
    ~TwoPoolThreads() { sharedBackgroundPool().setMaxThreadCount(before_); }
    TwoPoolThreads(const TwoPoolThreads&) = delete;
    TwoPoolThreads& operator=(const TwoPoolThreads&) = delete;

private:
    const int before_;
};

TEST(PackageCallsConcurrencyTest, CallsOnOneAdapterResumeOnceOnTheMainThread) {
    platform::testing::ensureApplication();
    const TwoPoolThreads pool;
    platform::testing::TemporaryDirectory hub;
    auto package = std::make_shared<testing::FakeCantorelPackage>(hub.path());
    const platform::testing::ThreadGate::Opening opening{*package->held};
    // With `holdCalls` a transcription stays in the package until releaseCall() lets it go.
    testing::writeCantorelRepository(hub.path(), "me/qwen", {{"text", "hello"}, {"holdCalls", true}});
    keelbase::LocalTranscriptionModelDescriptor descriptor;
    descriptor.id = "c";
    descriptor.engineType = LocalTranscriptionEngineType::cantorelQwen3;
    descriptor.mlxRepositoryID = "me/qwen";
    auto engine = platform::testing::run(CantorelEngineLoader::loadEngine(descriptor, "/", {nullptr, nullptr, nullptr, package}));

    auto first = std::make_shared<Ending>(), second = std::make_shared<Ending>(), unloaded = std::make_shared<Ending>();
    // The returned tasks can be dropped: a QCoro task starts at once, and its frame, which holds
    // the engine and the ending, lives until the coroutine finishes.
    transcribing(engine, first);
    transcribing(engine, second);
    const auto spin = [](const std::function<bool()>& done) { platform::testing::eventually(done, [] { platform::testing::processEvents(); }); };
    spin([&] { return package->calls->named("transcribe").size() == 2; });
    ASSERT_EQ(package->calls->named("transcribe").size(), 2u) << "both calls are on the pool";
    unloading(engine, unloaded);
    // Gives an unload that did not wait the chance to finish, so that the zero below means
    // something.
    platform::testing::processEvents();
    EXPECT_EQ(unloaded->resumptions, 0) << "unload waits for the calls in flight";
    EXPECT_TRUE(package->calls->named("release").empty());

    package->releaseCall();
    package->releaseCall();
    spin([&] { return first->resumptions && second->resumptions && unloaded->resumptions; });
    for (const auto& ending : {first, second, unloaded}) {
        EXPECT_EQ(ending->resumptions, 1);
        EXPECT_TRUE(ending->onMainThread);
    }
    EXPECT_EQ(first->text, "hello");
    EXPECT_EQ(second->text, "hello");
    EXPECT_EQ(package->calls->named("release").size(), 1u);
    for (const auto& call : package->calls->named("transcribe")) EXPECT_FALSE(call.onMainThread);
}

}  // namespace
}  // namespace sonatra
