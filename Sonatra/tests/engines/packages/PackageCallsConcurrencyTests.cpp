#include "PackageEngineTestSupport.h"

#include <sonatra/engines/cantorel/CantorelEngineLoader.h>
#include <sonatra/testing/FakeCantorelPackage.h>

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

namespace sonatra {
namespace {

using keelbase::LocalTranscriptionEngineType;

// How one call on the adapter ended.
struct Ending {
    int resumptions = 0;
    bool onMainThread = false;
    std::string text;
};

QCoro::Task<void> transcribing(std::shared_ptr<LocalTranscriptionEngine> engine, std::shared_ptr<Ending> ending) {
    auto transcription = engine->transcribe(testing::packageRequest("c", "en", 3));
    auto result = co_await std::move(transcription);
    ending->text = result.text;
    ending->onMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
    ++ending->resumptions;
}

QCoro::Task<void> unloading(std::shared_ptr<LocalTranscriptionEngine> engine, std::shared_ptr<Ending> ending) {
    auto unload = engine->unload();
    co_await std::move(unload);
    ending->onMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
    ++ending->resumptions;
}

TEST(PackageCallsConcurrencyTest, CallsOnOneAdapterResumeOnceOnTheMainThread) {
    platform::testing::ensureApplication();
    platform::testing::TemporaryDirectory hub;
    auto package = std::make_shared<testing::FakeCantorelPackage>(hub.path());
    testing::writeCantorelRepository(hub.path(), "me/qwen", {{"text", "hello"}, {"holdCalls", true}});
    keelbase::LocalTranscriptionModelDescriptor descriptor;
    descriptor.id = "c";
    descriptor.engineType = LocalTranscriptionEngineType::cantorelQwen3;
    descriptor.mlxRepositoryID = "me/qwen";
    auto engine = platform::testing::run(CantorelEngineLoader::loadEngine(descriptor, "/", {nullptr, nullptr, nullptr, package}));

    auto first = std::make_shared<Ending>(), second = std::make_shared<Ending>(), unloaded = std::make_shared<Ending>();
    transcribing(engine, first);
    transcribing(engine, second);
    auto spin = [](const std::function<bool()>& done) {
        for (int round = 0; round < 5000 && !done(); ++round) {
            platform::testing::processEvents();
            QThread::msleep(1);
        }
    };
    spin([&] { return package->calls->named("transcribe").size() == 2; });
    ASSERT_EQ(package->calls->named("transcribe").size(), 2u) << "both calls are on the pool";
    unloading(engine, unloaded);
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
