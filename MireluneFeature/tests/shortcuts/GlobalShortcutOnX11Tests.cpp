// The shortcuts through the manager and the X11 tap, into an xterm that has the focus.
#include <mirelunefeature/shortcuts/GlobalShortcutManager.h>
#include <mirelunefeature/testing/ScriptedShortcutDashboard.h>

#include <mirelunestorage/StorageKeys.h>

#include <platform/testing/PrivateXServerTest.h>
#include <platform/KeyCodes.h>
#include <platform/ModifierKeyState.h>
#include <platform/Scheduler.h>
#include <platform/UserDefaults.h>
#include <platform/testing/FocusedXterm.h>
#include <platform/testing/InMemoryDefaults.h>
#include <platform/testing/ManualScheduler.h>
#include <platform/testing/PrivateXServer.h>
#include <platform/testing/ScriptedAccessibility.h>
#include <platform/testing/ScriptedModifierKeyState.h>
#include <platform/testing/Testing.h>
#include <platform/ui/testing/X11TestDisplay.h>

#include <gtest/gtest.h>

#include <optional>
#include <thread>

namespace mirelunefeature {
namespace {

using keyvarn::ShortcutKey;
using platform::testing::eventually;
using platform::testing::runCommand;
using Flags = platform::KeyCodes::Flags;

constexpr std::uint16_t keyR = 15;

keelbase::TranscriptionPrompt boundPrompt(std::string id, ShortcutKey shortcut) {
    keelbase::TranscriptionPrompt made;
    made.id = std::move(id);
    made.keyboardShortcut = shortcut;
    return made;
}

// A raw xterm that keeps the focus; the manager watches over the real tap.
class GlobalShortcutOnXServer : public ::testing::Test {
protected:
    void SetUp() override {
        platform::testing::ensureApplication();
        platform::ModifierKeyState::setCurrent(std::make_shared<platform::testing::ScriptedModifierKeyState>(std::set<std::uint16_t>{}));
        script_->settings.prompts = {boundPrompt("p1", ShortcutKey(keyR, Flags::control | Flags::shift, {})),
                                     boundPrompt("p2", ShortcutKey(ShortcutKey::modifierOnlyKeyCode, Flags::control | Flags::option, {})),
                                     boundPrompt("p3", ShortcutKey(ShortcutKey::Input::mouseButton(3), 0, {}))};
        for (auto method : {keelbase::AIAutomationMethod::computerUse, keelbase::AIAutomationMethod::browserUse,
                            keelbase::AIAutomationMethod::scriptAutomation})
            script_->settings.automationConfiguration.updateSection(method, [](auto& section) { section.isEnabled = false; });
        xterm_.emplace(platform::testing::FocusedXterm::Line::raw);
        manager_ = std::make_unique<GlobalShortcutManager>(testing::makeScriptedShortcutDashboard(script_), platform::systemEventTapFactory(),
                                                           std::make_shared<platform::testing::ScriptedAccessibility>(), *defaults_,
                                                           platform::Scheduler::shared(), notifications_);
        manager_->startMonitoring();
        ASSERT_TRUE(manager_->hasEventTap());
    }
    void TearDown() override {
        manager_.reset();
        xterm_.reset();
        platform::ModifierKeyState::setCurrent(nullptr);
    }

    std::string typed() const { return xterm_->typed(); }
    bool terminalShows(const std::string& text) {
        return eventually([&] {
            platform::testing::processEvents();
            return typed() == text;
        });
    }
    bool dashboardWasAsked(const std::vector<std::string>& calls) {
        return eventually([&] {
            platform::testing::processEvents();
            return script_->calls == calls;
        });
    }
    // The tap holds each grabbed press until the main thread answers, so the keys go while the
    // event loop is served.
    void xdotool(const std::string& arguments) { ASSERT_TRUE(platform::ui::testing::X11TestDisplay::xdotool(arguments)) << arguments; }
    void setPushToTalk(bool on) { mirelunestorage::StorageKeys.transcriptionKeyboardPushToTalk.write(on, *defaults_); }
    // The started prompt's capture runs from the moment the dashboard is asked.
    void capturesOnceAsked() {
        script_->onCall = [this](const std::string& call) {
            if (call != "handlePromptShortcut p1") return;
            script_->isSonatraCapturing = true;
            script_->activePromptID = "p1";
            script_->changed();
        };
    }

    platform::testing::PrivateXServer server_{"1024x768x24", true};
    std::optional<platform::testing::FocusedXterm> xterm_;
    std::shared_ptr<testing::ShortcutDashboardScript> script_ = std::make_shared<testing::ShortcutDashboardScript>();
    std::unique_ptr<platform::UserDefaults> defaults_ = platform::testing::inMemoryDefaults();
    base::NotificationCenter notifications_;
    std::unique_ptr<GlobalShortcutManager> manager_;
};

MIRELUNE_OWN_PROCESS_TEST_F(GlobalShortcutOnX11IntegrationTest, GlobalShortcutOnXServer, BoundChordsActAndStayAwayWhileEverythingElseGoesOn) {
    xdotool("key ctrl+shift+r");
    EXPECT_TRUE(dashboardWasAsked({"handlePromptShortcut p1"}));
    xdotool("type ab");
    EXPECT_TRUE(terminalShows("ab")) << typed();
    xdotool("key ctrl+shift+t");
    EXPECT_TRUE(terminalShows("ab^T")) << typed();

    // Return goes on without the result panel and is taken while it shows.
    xdotool("key Return");
    EXPECT_TRUE(terminalShows("ab^T^M")) << typed();
    script_->overlay.set_transcriptionResultPresentation(mireluneoverlays::TranscriptionResultPresentation(
        "text", std::nullopt, "text", std::nullopt, mireluneoverlays::TranscriptionResultPresentation::Mode::transcription, false));
    script_->changed();
    xdotool("key Return type a");
    EXPECT_TRUE(terminalShows("ab^T^Ma")) << typed();
    EXPECT_TRUE(dashboardWasAsked({"handlePromptShortcut p1", "confirmCurrentTranscriptionResult"}));

    // A modifier-only chord acts, its presses reaching the terminal (which types nothing for
    // them); an extra button bound as button 3 (X button 8) acts.
    script_->calls.clear();
    xdotool("key ctrl+alt");
    EXPECT_TRUE(dashboardWasAsked({"handlePromptShortcut p2"}));
    xdotool("click 8");
    EXPECT_TRUE(dashboardWasAsked({"handlePromptShortcut p2", "handlePromptShortcut p3"}));
    xdotool("type b");
    EXPECT_TRUE(terminalShows("ab^T^Mab")) << typed();
}

MIRELUNE_OWN_PROCESS_TEST_F(GlobalShortcutOnX11IntegrationTest, GlobalShortcutOnXServer, PushToTalkFinishesOnTheReleaseAndTypesNothing) {
    setPushToTalk(true);
    capturesOnceAsked();
    xdotool("keydown ctrl+shift+r");
    EXPECT_TRUE(dashboardWasAsked({"handlePromptShortcut p1"}));
    xdotool("keyup r");
    EXPECT_TRUE(dashboardWasAsked({"handlePromptShortcut p1", "finishSonatraAudioCollectionIfNeeded"}));
    xdotool("keyup ctrl+shift");
    xdotool("type a");
    EXPECT_TRUE(terminalShows("a")) << typed();
}

MIRELUNE_OWN_PROCESS_TEST_F(GlobalShortcutOnX11IntegrationTest, GlobalShortcutOnXServer, ABlockedMainThreadNeverHoldsTheKeyboard) {
    // The main thread answers only after the tap's time limit (on the test's clock).
    platform::testing::ManualScheduler tapClock;
    const platform::testing::ScopedSharedScheduler onTheTapsClock(tapClock);
    std::thread typing([] { runCommand("xdotool key ctrl+shift+r type ab"); });
    EXPECT_TRUE(eventually([&] { return tapClock.pendingTimerCount() > 0; })) << "the press is held";
    tapClock.advance(platform::Duration(0.6));
    typing.join();
    EXPECT_TRUE(terminalShows("^Rab")) << typed();
    EXPECT_TRUE(dashboardWasAsked({"handlePromptShortcut p1"})) << "its action still runs";
}

MIRELUNE_OWN_PROCESS_TEST_F(GlobalShortcutOnX11IntegrationTest, GlobalShortcutOnXServer, AChordHeldPastALateVerdictStartsOnceAndItsReleaseFinishes) {
    setPushToTalk(true);
    capturesOnceAsked();
    // The main thread is busy past the tap's limit while the key goes down and begins to repeat.
    runCommand("xdotool keydown ctrl+shift+r; sleep 1");
    EXPECT_TRUE(dashboardWasAsked({"handlePromptShortcut p1"}));
    xdotool("keyup r");
    EXPECT_TRUE(dashboardWasAsked({"handlePromptShortcut p1", "finishSonatraAudioCollectionIfNeeded"}));
    xdotool("keyup ctrl+shift type a");
    EXPECT_TRUE(terminalShows("^Ra")) << "the press went on, its repeats did not: " << typed();
}

}  // namespace
}  // namespace mirelunefeature
