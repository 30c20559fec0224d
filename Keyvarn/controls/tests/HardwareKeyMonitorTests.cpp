/*
 * Tests the system's hardware key monitor end to end, with a replayed keyboard or with a key on a
 * private X server. Each outer test starts this same executable again under umockdev, filtered to
 * one inner test, and judges it by exit status and summary line. The inner tests are disabled so
 * that a plain run passes them over.
 */
#include "RecorderFixture.h"

#include <keyvarn/ModifierFlags.h>
#include <keyvarn/controls/KeyCaptureEngine.h>

#include <platform/HardwareKeyMonitor.h>
#include <platform/testing/PrivateXServer.h>
#include <platform/testing/Sanitizers.h>
#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

// The system's monitor, with every value it delivers written down on the way.
class RecordedKeyMonitor final : public platform::HardwareKeyMonitor {
public:
    explicit RecordedKeyMonitor(std::vector<platform::HardwareKeyValue>& values)
        : inner_(platform::systemHardwareKeyMonitorFactory()()), values_(values) {}
    // Each value is written down before it is passed on, so the record also holds what the engine
    // ignores.
    bool open(std::vector<platform::HidUsage> matching, ValueHandler onValue) override {
        return inner_->open(std::move(matching), [this, onValue = std::move(onValue)](const platform::HardwareKeyValue& value) {
            values_.push_back(value);
            onValue(value);
        });
    }
    void close() override { inner_->close(); }

private:
    std::unique_ptr<platform::HardwareKeyMonitor> inner_;
    // Held by reference, so the vector must outlive the monitor.
    std::vector<platform::HardwareKeyValue>& values_;
};

// Reports nothing itself; the callers' comparisons afterwards show which values came.
void pumpUntil(const std::function<bool()>& done) {
    platform::testing::eventually(done, [] { platform::testing::processEvents(); });
}

#ifndef MIRELUNE_UNDER_SANITIZER
// Runs `filter` of this executable inside umockdev with the keyboard fixture, or with no device.
void runUnderUmockdev(const std::string& filter, bool withKeyboard) {
    // Keeps the device files in place until the command has run.
    platform::testing::TemporaryDirectory folder;
    std::string devices;
    if (withKeyboard) {
        // Each stream is a temporary, closed at the end of its statement, so the files are
        // complete before umockdev reads them.
        for (const char* name : {"keyboard.umockdev", "keyboard.ioctl", "keyboard.events"})
            std::ofstream(folder / name) << platform::testing::fixture(name);
        // The options name the device description, its recorded ioctls and the events to replay on
        // the node.
        devices = "-d " + (folder / "keyboard.umockdev").string() + " -i /dev/input/event3=" + (folder / "keyboard.ioctl").string() +
                  " -e /dev/input/event3=" + (folder / "keyboard.events").string() + " ";
    }
    // Resolved here, because in the child /proc/self would mean the child's own process.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const auto result =
        platform::testing::runCommand("umockdev-run " + devices + "-- " + self + " --gtest_also_run_disabled_tests --gtest_filter=" + filter);
    EXPECT_EQ(result.exitStatus, 0) << result.output;
    // The exit status alone is not enough: gtest also returns 0 when the filter matches nothing or
    // the test skips, and then the summary counts no passed test.
    EXPECT_NE(result.output.find("[  PASSED  ] 1 test"), std::string::npos) << result.output;
}
#endif

}  // namespace

TEST(HardwareKeyMonitorIntegrationTest, AKeyboardNodeGivesFnAndSpaceAndTheRecorderCapturesFnSpace) {
#ifdef MIRELUNE_UNDER_SANITIZER
    GTEST_SKIP() << "umockdev's preload library cannot sit in front of a sanitizer runtime";
#else
    runUnderUmockdev("HardwareKeyMonitorIntegrationTest.DISABLED_KeyboardInner", true);
#endif
}

// Runs inside umockdev's sandbox only.
TEST(HardwareKeyMonitorIntegrationTest, DISABLED_KeyboardInner) {
    platform::testing::ensureApplication();
    // Keeps the X11 route, which the other inner test covers, out of this one.
    platform::testing::ScopedEnvironment noDisplay("DISPLAY", std::nullopt);
    keyvarn::testing::RecorderFixture fixture;
    std::vector<platform::HardwareKeyValue> values;
    auto sources = fixture.sources();
    sources.hardwareKeys = [&] { return std::make_unique<RecordedKeyMonitor>(values); };
    keyvarn::KeyCaptureEngine engine(sources);
    std::vector<keyvarn::ShortcutKey> captured;
    engine.onHotkeyCaptured = [&](const keyvarn::ShortcutKey& shortcut) { captured.push_back(shortcut); };
    engine.setRecording(true);
    ASSERT_TRUE(engine.hasHIDMonitor());
    // Four values make the full sequence: Fn down, space down, space up, Fn up.
    pumpUntil([&] { return values.size() >= 4; });
    // The capture may still be queued on the fixture's scheduler, so its clock moves on before the
    // check.
    fixture.wait(1);
    using Monitor = platform::HardwareKeyMonitor;
    EXPECT_EQ(values, (std::vector<platform::HardwareKeyValue>{
                          {Monitor::functionKey, 1}, {Monitor::spaceBar, 1}, {Monitor::spaceBar, 0}, {Monitor::functionKey, 0}}))
        << "repeats and other keys never come out";
    // Exactly one shortcut: holding Fn and releasing it add no report of their own.
    EXPECT_EQ(captured, std::vector<keyvarn::ShortcutKey>{keyvarn::ShortcutKey(49, keyvarn::ModifierFlags::function, {})});
}

TEST(HardwareKeyMonitorIntegrationTest, WithoutNodesOnlyAnXF86FnKeyOpensTheMonitor) {
#ifdef MIRELUNE_UNDER_SANITIZER
    GTEST_SKIP() << "umockdev's preload library cannot sit in front of a sanitizer runtime";
#else
    // Has to stay up until the run ends, since the inner test works on its keymap and sends it a
    // key.
    platform::testing::PrivateXServer server;
    runUnderUmockdev("HardwareKeyMonitorIntegrationTest.DISABLED_X11FallbackInner", false);
#endif
}

// Runs inside umockdev's sandbox only, with no input nodes at all.
TEST(HardwareKeyMonitorIntegrationTest, DISABLED_X11FallbackInner) {
    platform::testing::ensureApplication();
    std::vector<platform::HardwareKeyValue> values;
    auto record = [&](const platform::HardwareKeyValue& value) { values.push_back(value); };
    auto monitor = platform::systemHardwareKeyMonitorFactory()();
    // Asks for the same usages as the engine does. The refusal must leave the monitor usable,
    // because the same object is opened again below.
    EXPECT_FALSE(monitor->open({{1, 6}, {1, 7}}, record)) << "most keymaps give Fn no key";

    // The keymap is changed before the second open(), which succeeds only if it finds the key.
    ASSERT_EQ(platform::testing::runCommand("xmodmap -e 'keycode 200 = XF86Fn'").exitStatus, 0);
    ASSERT_TRUE(monitor->open({{1, 6}, {1, 7}}, record));
    ASSERT_EQ(platform::testing::runCommand("xdotool key XF86Fn").exitStatus, 0);
    // xdotool sends a press and a release, hence two values.
    pumpUntil([&] { return values.size() >= 2; });
    using Monitor = platform::HardwareKeyMonitor;
    EXPECT_EQ(values, (std::vector<platform::HardwareKeyValue>{{Monitor::functionKey, 1}, {Monitor::functionKey, 0}}));
}
