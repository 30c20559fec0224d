/*
 * Replays a simulated touch device and checks the device list, the contact frames and the release
 * of descriptors. The outer test writes the umockdev files and runs this same test program again
 * under umockdev-run, filtered to the disabled inner test. The inner test collects frames through
 * a callback, then starts and stops the device a second time to compare descriptor counts.
 */
#include <platform/MultitouchSource.h>
#include <platform/testing/Sanitizers.h>
#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

namespace {

using platform::MultitouchContact;

// The process's open descriptors (umockdev serves the node through one that names no path).
long openDescriptorCount() {
    // The count includes the descriptor that reads this folder; it is there in each call, so
    // differences between counts stay right.
    const auto entries = std::filesystem::directory_iterator("/proc/self/fd");
    return std::distance(std::filesystem::begin(entries), std::filesystem::end(entries));
}

// The hand-written device /dev/input/event7 (Bluetooth, vendor 0x4C, product 0x315, axes 0 to
// 1000) replays two fingers that land, move and lift.
TEST(EvdevMultitouchSourceIntegrationTest, ReadsTheRemoteUnderUmockdev) {
#ifdef MIRELUNE_UNDER_SANITIZER
    GTEST_SKIP() << "umockdev's preload library cannot sit in front of a sanitizer runtime";
#else
    platform::testing::TemporaryDirectory folder;
    for (const char* name : {"touch.umockdev", "touch.ioctl", "touch.events"})
        std::ofstream(folder / name) << platform::testing::fixture(name);
    // Resolved here, because inside the command /proc/self would belong to another process.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const auto result = platform::testing::runCommand(
        "umockdev-run -d " + (folder / "touch.umockdev").string() + " -i /dev/input/event7=" +
        (folder / "touch.ioctl").string() + " -e /dev/input/event7=" + (folder / "touch.events").string() + " -- " +
        self + " --gtest_also_run_disabled_tests --gtest_filter=EvdevMultitouchSourceIntegrationTest.DISABLED_Inner");
    EXPECT_EQ(result.exitStatus, 0) << result.output;
    // An exit status of 0 alone could also come from a filter that matched nothing, so the summary
    // must name one passed test.
    EXPECT_NE(result.output.find("[  PASSED  ] 1 test"), std::string::npos) << result.output;
#endif
}

// Runs inside umockdev's sandbox only.
TEST(EvdevMultitouchSourceIntegrationTest, DISABLED_Inner) {
    auto source = platform::makeEvdevMultitouchSource(0x4C, {0x315});
    ASSERT_TRUE(source->isLoaded());
    const auto devices = source->deviceList();
    ASSERT_TRUE(devices);
    ASSERT_EQ(devices->size(), 1u);
    const auto device = devices->front();
    EXPECT_EQ(source->surfaceDimensions(device), (platform::MultitouchDimensions{2775, 2775}));
    EXPECT_EQ(source->isBuiltIn(device), false);
    EXPECT_EQ(source->sensorDimensions(device), std::nullopt);

    std::mutex mutex;
    std::vector<std::vector<MultitouchContact>> frames;
    source->registerFrameCallback(device, [&](std::span<const MultitouchContact> contacts) {
        // Frames may arrive on another thread while the test reads the list. The contacts are
        // copied out because a span owns nothing.
        std::lock_guard lock(mutex);
        frames.emplace_back(contacts.begin(), contacts.end());
    });
    const long descriptorsBefore = openDescriptorCount();
    ASSERT_EQ(source->start(device), 0);
    EXPECT_GT(openDescriptorCount(), descriptorsBefore);
    const auto deadline = std::chrono::steady_clock::now() + platform::testing::hangGuard;
    for (;;) {
        {
            // Held only for the check and released before the sleep, so the callback can get in
            // between.
            std::lock_guard lock(mutex);
            if (frames.size() >= 4 || std::chrono::steady_clock::now() > deadline) break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    source->stop(device);
    // The first thread Qt starts leaves one eventfd of Qt's own behind; a second run adds nothing.
    const long descriptorsAfter = openDescriptorCount();
    ASSERT_EQ(source->start(device), 0);
    EXPECT_GT(openDescriptorCount(), descriptorsAfter);
    source->stop(device);
    EXPECT_EQ(openDescriptorCount(), descriptorsAfter);
    // Allows for the one descriptor left by the first start, and no more.
    EXPECT_LE(descriptorsAfter, descriptorsBefore + 1);
    source->unregisterFrameCallback(device);

    // A contact starts with 3 when it lands, 4 while it stays down and 5 when it lifts, followed
    // by the tracking id and the position. In the third frame finger 1 lifts while finger 2 stays;
    // in the fourth, finger 2 lifts too.
    const std::vector<std::vector<MultitouchContact>> expected = {
        {{3, 1, 0.25f, 0.25f}, {3, 2, 0.75f, 0.25f}},
        {{4, 1, 0.5f, 0.25f}, {4, 2, 0.75f, 0.5f}},
        {{5, 1}, {4, 2, 0.75f, 0.5f}},
        {{5, 2}},
    };
    std::lock_guard lock(mutex);
    EXPECT_EQ(frames, expected);
}

}  // namespace
