#include "dashboard/DesktopSystemInput.h"

#include <mirelunefeature/dashboard/JapaneseWordSegmenter.h>
#include <mirelunefeature/testing/DashboardHarness.h>
#include <mirelunefeature/dashboard/SimulatedTyping.h>

#include <normalith/Cld2LanguageRecognizer.h>
#include <platform/KeyboardLayout.h>
#include <platform/ModifierKeyState.h>
#include <platform/Scheduler.h>
#include <platform/SerialQueue.h>
#include <platform/SyntheticInput.h>
#include <platform/testing/FocusedXterm.h>
#include <platform/testing/PrivateXServer.h>
#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

namespace mirelunefeature {
namespace {

using platform::testing::eventually;
using platform::testing::runCommand;

// An xterm that keeps the focus, in front of the typing.
class SimulatedTypingIntegrationTest : public ::testing::Test {
protected:
    void SetUp() override { platform::ModifierKeyState::setCurrent(nullptr); }
    void TearDown() override { platform::KeyboardLayout::setCurrent(nullptr); }

    // Types `text` at twenty times the speed, then presses Return.
    void type(const std::string& text) {
        platform::testing::run(TextInputInjection::simulateKeyboardTyping(typist_, text, 20));
        input_->postKeyEvent(36, true, 0);
        input_->postKeyEvent(36, false, 0);
    }
    bool fileHolds(const std::string& text) {
        return eventually([&] { return xterm_.typed() == text; });
    }
    std::string written() const { return xterm_.typed(); }

    bool applicationReady_ = (platform::testing::ensureApplication(), true);  // before the queue
    platform::testing::PrivateXServer server_{"1024x768x24", true};
    platform::testing::FocusedXterm xterm_;
    std::shared_ptr<platform::SyntheticInput> input_ = platform::makeX11SyntheticInput();
    platform::SerialQueue queue_{"com.mirelune.typing"};
    normalith::Cld2LanguageRecognizer recognizer_;
    std::unique_ptr<JapaneseWordSegmenter> segmenter_ = makeMecabJapaneseWordSegmenter();
    TextInputInjection::Typist typist_{*input_, platform::Scheduler::shared(), queue_.handle(), recognizer_, *segmenter_, {}};
};

TEST_F(SimulatedTypingIntegrationTest, LatinChineseAndJapaneseArriveAsTypedOnAnyLayout) {
    type("Hi, Bo");
    EXPECT_TRUE(fileHolds("Hi, Bo\n")) << written();
    // The initial that stands for the input method's typing is erased again.
    type("\xE4\xB8\xAD\xE6\x96\x87");
    EXPECT_TRUE(fileHolds("Hi, Bo\n\xE4\xB8\xAD\xE6\x96\x87\n")) << written();
    type("\xE6\x9D\xB1\xE4\xBA\xAC\xE3\x81\xB8");
    EXPECT_TRUE(fileHolds("Hi, Bo\n\xE4\xB8\xAD\xE6\x96\x87\n\xE6\x9D\xB1\xE4\xBA\xAC\xE3\x81\xB8\n")) << written();
    // A German layout swaps y and z; each character still goes by what it types.
    ASSERT_EQ(runCommand("setxkbmap de").exitStatus, 0);
    type("Hi, yz");
    EXPECT_TRUE(fileHolds("Hi, Bo\n\xE4\xB8\xAD\xE6\x96\x87\n\xE6\x9D\xB1\xE4\xBA\xAC\xE3\x81\xB8\nHi, yz\n")) << written();
}

// The dashboard's own typing, through the desktop's system-input port on the X server. The
// harness's manual clock times the pauses; the test moves it on.
TEST_F(SimulatedTypingIntegrationTest, TheDashboardTypesIntoTheFocusedApplication) {
    testing::DashboardHarness harness;
    harness.environment().makeSystemInput = [&](MireluneDashboardModel&) {
        return makeDesktopSystemInput(harness.accessibility, harness.workspace, input_, harness.scheduler, {});
    };
    MireluneDashboardModel& dashboard = harness.dashboard();
    dashboard.set_simulateTypingSpeed(20);
    ASSERT_TRUE(xterm_.activate());
    dashboard.startSimulatedTyping("Hi, Bo \xE4\xB8\xAD\xE6\x96\x87", false);
    for (int step = 0; step < 300; ++step) {
        harness.scheduler.advance(platform::Duration(0.02));
        harness.settle();
        eventually([] { return false; }, std::chrono::milliseconds(5));
    }
    input_->postKeyEvent(36, true, 0);
    input_->postKeyEvent(36, false, 0);
    EXPECT_TRUE(fileHolds("Hi, Bo \xE4\xB8\xAD\xE6\x96\x87\n")) << written();
}

}  // namespace
}  // namespace mirelunefeature
