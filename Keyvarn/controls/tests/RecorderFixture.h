#pragma once

#include <keyvarn/controls/KeyCaptureEngine.h>

#include <platform/testing/InMemoryDefaults.h>
#include <platform/testing/ManualScheduler.h>
#include <platform/testing/ScriptedAccessibility.h>
#include <platform/testing/ScriptedHardwareKeys.h>
#include <platform/testing/SimulatedEventTaps.h>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace keyvarn::testing {

// What a recorder needs, all scripted: the manual clock, the keys down, the taps, the keyboards,
// the trust and an in-memory store of user defaults. It types like a user: presses and releases
// keep the scripted key state and each event's flags in step.
class RecorderFixture {
public:
    RecorderFixture();
    ~RecorderFixture();

    KeyCaptureEngine::Sources sources();

    // The application's own events, through the local event monitor.
    void press(std::uint16_t keyCode);
    void release(std::uint16_t keyCode);
    void key(std::uint16_t keyCode);
    // The same through the event tap, with the device side bits.
    void tapPress(std::uint16_t keyCode);
    void tapRelease(std::uint16_t keyCode);
    void tapKey(std::uint16_t keyCode);
    void tapButton(std::int64_t buttonNumber);
    // The keyboards' Fn key and space bar.
    void hardwareFunction(bool pressed);
    void hardwareSpace(bool pressed);
    void wait(double milliseconds);
    bool localEventSwallowed(const platform::TapEvent& event);

    std::uint64_t flagsDown(bool withDeviceBits) const;

    platform::testing::ManualScheduler scheduler;
    platform::testing::ScopedSharedScheduler scopedScheduler{scheduler};
    std::unique_ptr<platform::UserDefaults> defaults = platform::testing::inMemoryDefaults();
    platform::testing::SimulatedEventTaps taps;
    platform::testing::ScriptedHardwareKeys keyboards;
    std::shared_ptr<platform::testing::ScriptedAccessibility> accessibility = std::make_shared<platform::testing::ScriptedAccessibility>();
    std::set<std::uint16_t> down;

private:
    void changed(std::uint16_t keyCode, bool throughTap);
};

// Writes what a recorder reports, with the manual clock's time in milliseconds, e.g.
// "160 capture key 65535 command+shift sides 65", "0 cancel", "message <none>".
class RecorderLog {
public:
    explicit RecorderLog(platform::Scheduler& clock) : clock_(clock) {}
    void attach(KeyCaptureEngine& engine);
    void add(const std::string& line);
    static std::string describe(const ShortcutKey& shortcut);
    static std::string flagNames(std::uint64_t flags);

    std::vector<std::string> lines;
    bool logFlags = false;
    bool logMessages = false;

private:
    platform::Scheduler& clock_;
};

}  // namespace keyvarn::testing
