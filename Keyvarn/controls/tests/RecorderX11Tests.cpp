/*
 * Runs the capture engine against a private X server, with xdotool doing the typing. Two clocks
 * are at work: key events arrive in real time, while the engine's timers run on the fixture's
 * manual clock. A test therefore first drives a command until the expected events are in, then
 * moves the timers with the fixture's wait. The server has to be started before the recorder,
 * which takes its tap and trust from the display.
 */
#include "RecorderFixture.h"

#include <keyvarn/ModifierFlags.h>
#include <keyvarn/controls/KeyCaptureEngine.h>

#include <platform/testing/PrivateXServerTest.h>
#include <platform/testing/PrivateXServer.h>
#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using keyvarn::ShortcutKey;
using keyvarn::SidedModifierFlags;

// The recorder on the display's own tap and trust; the clock stays manual.
class RecorderX11OnXServer : public ::testing::Test {
protected:
    void SetUp() override { platform::testing::ensureApplication(); }

    std::unique_ptr<keyvarn::KeyCaptureEngine> recorder() {
        auto sources = fixture.sources();
        // Just the tap and the trust are replaced; the hardware keyboards and the user defaults
        // stay scripted.
        sources.eventTaps = platform::systemEventTapFactory();
        sources.accessibility = platform::makeX11Accessibility();
        auto engine = std::make_unique<keyvarn::KeyCaptureEngine>(sources);
        engine->onHotkeyCaptured = [this](const ShortcutKey& shortcut) { captured.push_back(shortcut); };
        engine->onFlagsChanged = [this](std::uint64_t) { ++flagChanges; };
        engine->onRecorderMessageChange = [this](const std::optional<std::string>& message) { this->message = message; };
        // Recording starts after the callbacks are set, so a message reported at the start is
        // caught as well.
        engine->setRecording(true);
        return engine;
    }
    // Runs the command, then lets the tap's events in until `done`.
    void drive(const std::string& command, const std::function<bool()>& done) {
        // A failed assertion leaves this helper but not the calling test, which goes on to its own
        // checks.
        ASSERT_EQ(platform::testing::runCommand(command).exitStatus, 0) << command;
        platform::testing::eventually(done, [] { platform::testing::processEvents(); });
    }

    keyvarn::testing::RecorderFixture fixture;
    std::vector<ShortcutKey> captured;
    int flagChanges = 0;
    // The initial text tells "no message reported yet" apart from a reported empty message, which
    // is what the first test expects.
    std::optional<std::string> message = "unset";
};

}  // namespace

MIRELUNE_OWN_PROCESS_TEST_F(RecorderX11IntegrationTest, RecorderX11OnXServer, KeysThroughTheTap) {
    platform::testing::PrivateXServer server;
    auto engine = recorder();
    ASSERT_TRUE(engine->isEventTapRunning());
    EXPECT_EQ(message, std::nullopt);
    // Four changes make up the chord: control down, shift down, and both up again. Waiting for the
    // fourth means k has passed too, since it lies between them.
    drive("xdotool key ctrl+shift+k", [&] { return flagChanges >= 4; });
    fixture.wait(1);
    ASSERT_FALSE(captured.empty());
    EXPECT_EQ(captured.front(), ShortcutKey(40, keyvarn::ModifierFlags::control | keyvarn::ModifierFlags::shift,
                                            SidedModifierFlags::leftControl | SidedModifierFlags::leftShift));

    struct Case {
        const char* key;
        SidedModifierFlags side;
    };
    // xdotool presses the first key of a keysym's X modifier along with it (Super_L for Super_R);
    // with Mod4 cleared it sends only the key asked for. The tap reads keys, not X modifiers.
    ASSERT_EQ(platform::testing::runCommand("xmodmap -e 'clear mod4'").exitStatus, 0);
    for (const Case& c : {Case{"Super_L", SidedModifierFlags::leftCommand}, Case{"Super_R", SidedModifierFlags::rightCommand}}) {
        // The new engine is built before the assignment destroys the old one, and both write to
        // the same members. Clearing comes afterwards, so nothing from the old engine or from
        // starting the new one is counted.
        engine = recorder();
        captured.clear();
        flagChanges = 0;
        drive(std::string("xdotool keydown ") + c.key, [&] { return flagChanges >= 1; });
        // The 200 ms pass on the manual clock while the key is still down, beyond the 160 ms hold.
        // The release then has to add no second capture.
        fixture.wait(200);
        drive(std::string("xdotool keyup ") + c.key, [&] { return flagChanges >= 2; });
        EXPECT_EQ(captured, std::vector<ShortcutKey>{ShortcutKey(ShortcutKey::modifierOnlyKeyCode, keyvarn::ModifierFlags::command, c.side)})
            << c.key << " held past 160 ms";
    }
}

MIRELUNE_OWN_PROCESS_TEST_F(RecorderX11IntegrationTest, RecorderX11OnXServer, ButtonsThroughTheTap) {
    platform::testing::PrivateXServer server;
    auto engine = recorder();
    // Alt goes up after the last click, so the second flags change shows that all four clicks are
    // through. X button 2 is captured as 2 and X button 8 as 3, while 1 and 3 are the left and
    // right buttons.
    drive("xdotool keydown alt click 2 click 1 click 3 click 8 keyup alt", [&] { return flagChanges >= 2; });
    fixture.wait(1);
    const auto option = keyvarn::ModifierFlags::option;
    EXPECT_EQ(captured, (std::vector<ShortcutKey>{ShortcutKey(ShortcutKey::Input::mouseButton(2), option, SidedModifierFlags::leftOption),
                                                  ShortcutKey(ShortcutKey::Input::mouseButton(3), option, SidedModifierFlags::leftOption)}))
        << "left and right clicks give nothing";
}

MIRELUNE_OWN_PROCESS_TEST_F(RecorderX11IntegrationTest, RecorderX11OnXServer, WithoutXTestTheProcessIsNotTrusted) {
    // The server starts without the XTEST extension, which the trust check relies on. The message
    // is expected as soon as recording starts, with no input sent.
    platform::testing::PrivateXServer server("640x480x24", false, {"-extension", "XTEST"});
    auto engine = recorder();
    EXPECT_EQ(message, std::string(keyvarn::KeyCaptureEngine::accessibilityMessage));
    EXPECT_FALSE(engine->isEventTapRunning());
}
