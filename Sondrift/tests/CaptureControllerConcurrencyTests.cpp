// The controller's queue against callers on other threads: the microphone's thread delivering,
// the hardware's thread notifying and readers of isCapturing, all at once.
#include <sondrift/SiriRemoteAudioCaptureController.h>

#include <platform/testing/ManualScheduler.h>
#include <platform/testing/SimulatedAudioHardware.h>
#include <platform/testing/SimulatedMicrophoneSource.h>
#include <platform/testing/Testing.h>

#include <sondrift/testing/OpusTestSupport.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace sondrift {
namespace {

TEST(CaptureControllerConcurrencyTest, CallersOnOtherThreadsMeetOnlyThroughTheQueue) {
    platform::testing::ensureApplication();
    platform::testing::ManualScheduler clock;
    platform::testing::ScopedSharedScheduler scope(clock);
    platform::testing::TemporaryDirectory folder;
    auto microphone = std::make_shared<platform::testing::SimulatedMicrophoneSource>();
    auto hardware = std::make_shared<platform::testing::SimulatedAudioHardware>();
    microphone->setDevices({{"builtin", "Built-in Audio", true}});
    SiriRemoteAudioCaptureController controller(folder / "ring", folder / "root", microphone, hardware);
    std::atomic<int> delivered = 0;
    controller.setOnDecodedAudioFrame([&](const DecodedVoiceAudio&) { ++delivered; });

    std::atomic<bool> done = false;
    std::thread source([&] {
        // About the pace of a real source: one 10 ms block per millisecond.
        while (!done) {
            microphone->deliver(std::vector<float>(160, 0.25f));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    std::thread others([&] {
        while (!done) {
            hardware->fire();
            (void)controller.isCapturing();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    const auto packets = opus_test::encodeTone(440, 20);
    for (int round = 0; round < 20; ++round) {
        controller.selectRoute("builtin");
        controller.beginCapture();
        controller.endCapture();
        controller.beginSiriRemoteMicrophoneCapture();
        for (const auto& packet : packets) controller.processVoicePacket(packet);
        platform::testing::run(controller.endCaptureAfterDrainingQueuedAudio());
        EXPECT_FALSE(controller.isCapturing());
    }
    done = true;
    source.join();
    others.join();
    controller.drain();
    EXPECT_GE(delivered.load(), 20 * 19) << "every remote packet but each capture's first";
}

}  // namespace
}  // namespace sondrift
