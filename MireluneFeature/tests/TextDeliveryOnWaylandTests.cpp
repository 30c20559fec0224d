#include "dashboard/TextInputInjectionInternal.h"

#include <mirelunefeature/dashboard/JapaneseWordSegmenter.h>
#include <mirelunefeature/dashboard/SimulatedTyping.h>

#include <normalith/Cld2LanguageRecognizer.h>
#include <platform/Scheduler.h>
#include <platform/SerialQueue.h>
#include <platform/SyntheticInput.h>
#include <platform/testing/PrivateMutter.h>
#include <platform/testing/ScriptedAccessibility.h>
#include <platform/testing/ScriptedWorkspace.h>
#include <platform/testing/Testing.h>
#include <platform/testing/WaylandEchoWindow.h>
#include <platform/ui/ClipboardPasteboard.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <gtest/gtest.h>

#include <stdexcept>

namespace mirelunefeature {
namespace {

using namespace TextInputInjection;
using platform::testing::waitWhileServing;

// Delivery from this process, an X11 program on the compositor's XWayland, into a native Wayland
// window: the clipboard is ours on XWayland, which the compositor bridges to Wayland programs,
// and the keys go through the remote-desktop session.
class WaylandTextDeliveryIntegrationTest : public ::testing::Test {
protected:
    explicit WaylandTextDeliveryIntegrationTest(platform::testing::PrivateMutter::Compositor compositor = platform::testing::PrivateMutter::Compositor::mutter)
        : mutter_(platform::ui::testing::ensureWidgetApplication, compositor) {
        // The window shows before the compositor hands it the keyboard; a Shift it reports
        // proves that it has it. Keys do not repeat: a starved machine may take longer than the
        // repeat delay from a key's press to its release.
        if (platform::testing::runCommand("gsettings set org.gnome.desktop.peripherals.keyboard repeat false").exitStatus != 0)
            throw std::runtime_error("gsettings could not turn key repeat off");
        const auto shiftSeen = [&] {
            return input_->postKeyEvent(56, true, 0) && input_->postKeyEvent(56, false, 0) &&
                   window_.waitFor("key 16777248", std::chrono::milliseconds(200));
        };
        if (!waitWhileServing(shiftSeen)) throw std::runtime_error("the Wayland window never got the keyboard");
        window_.clear();
    }

    // Types `text` as simulated typing does: what the layout has key by key, the rest pasted;
    // how many pastes the window saw.
    std::size_t simulateTyping(const std::string& text) {
        platform::SerialQueue queue("com.mirelune.typing");
        normalith::Cld2LanguageRecognizer recognizer;
        const auto segmenter = makeMecabJapaneseWordSegmenter();
        const Typist typist{*input_, platform::Scheduler::shared(), queue.handle(), recognizer, *segmenter, {},
                            [&](const std::string& character) { pasteTextReplacingSelection(desktop_, character, false); }};
        platform::testing::run(simulateKeyboardTyping(typist, text, 2));
        EXPECT_EQ(window_.typed(text), text);
        std::size_t pastes = 0;
        for (const auto& line : window_.lines()) pastes += line == "paste";
        return pastes;
    }

    platform::testing::PrivateMutter mutter_;
    platform::testing::WaylandEchoWindow window_;
    std::shared_ptr<platform::SyntheticInput> input_ = platform::makeSyntheticInput();
    platform::testing::ScriptedAccessibility accessibility_;
    platform::testing::ScriptedWorkspace workspace_;
    platform::ui::ClipboardPasteboard pasteboard_;
    Desktop desktop_{accessibility_, pasteboard_, workspace_, *input_, platform::Scheduler::shared()};
};

TEST_F(WaylandTextDeliveryIntegrationTest, PastesLatinAccentedAndNonLatinTextAndGivesTheClipboardBack) {
    pasteboard_.clearContents();
    ASSERT_TRUE(pasteboard_.setString("the user's words"));
    std::string expected;
    for (const char* text : {"Hello, world. ", "Gr\xC3\xBC\xC3\x9F" "e, caf\xC3\xA9 ", "\xE4\xB8\xAD\xE6\x96\x87 \xD0\x9F\xD1\x80\xD0\xB8 \xE2\x9C\x93"}) {
        window_.clear();
        ASSERT_TRUE(pasteText(desktop_, text, std::nullopt)) << text;
        EXPECT_TRUE(window_.waitFor("paste")) << text;
        EXPECT_EQ(window_.typed(text), text);
    }
    EXPECT_TRUE(waitWhileServing([&] { return pasteboard_.string() == "the user's words"; }, std::chrono::seconds(3))) << pasteboard_.string().value_or("(none)");
}

TEST_F(WaylandTextDeliveryIntegrationTest, ATerminalInFrontPastesWithControlShiftV) {
    workspace_.frontmost = platform::RunningApplication{"org.gnome.Terminal", "Terminal", 4242};
    workspace_.terminalIDs.insert("org.gnome.Terminal");
    ASSERT_TRUE(pasteText(desktop_, "ls -l", std::nullopt));
    EXPECT_TRUE(window_.waitFor("paste with shift"));
    EXPECT_EQ(window_.typed("ls -l"), "ls -l");
}

// Characters the layout has go key by key; the rest are pasted in their place.
TEST_F(WaylandTextDeliveryIntegrationTest, SimulatedTypingOfAMixedTextTypesWhatTheLayoutHasAndPastesTheRest) {
    EXPECT_EQ(simulateTyping("Caf\xC3\xA9 na\xC3\xAFve, 5 \xE2\x82\xAC!"), 3u);
}

namespace {

// GNOME Shell applies the desktop's input sources to the compositor's keymap, which XWayland
// follows.
class WaylandLayoutSwitchIntegrationTest : public WaylandTextDeliveryIntegrationTest {
protected:
    WaylandLayoutSwitchIntegrationTest() : WaylandTextDeliveryIntegrationTest(platform::testing::PrivateMutter::Compositor::gnomeShell) {}
};

}  // namespace

// The German layout has ü, ß and € (AltGr-E) and swaps Y and Z: typed by its keys after the
// switch, where the US layout would have pasted the first three; only ñ is pasted.
TEST_F(WaylandLayoutSwitchIntegrationTest, AfterTheLayoutChangesOnlyWhatTheNewLayoutLacksIsPasted) {
    const platform::KeyEventDetails umlaut{std::string("\xC3\xBC")};
    ASSERT_FALSE(input_->canMakeKeyEvent(0, true, 0, umlaut));
    mutter_.setInputSources("[('xkb', 'de')]");
    ASSERT_TRUE(waitWhileServing([&] { return input_->canMakeKeyEvent(0, true, 0, umlaut); })) << "the keymap did not follow the layout";
    EXPECT_EQ(simulateTyping("Gr\xC3\xBC\xC3\x9F" "e zu Yvonne, 5 \xE2\x82\xAC ma\xC3\xB1" "ana"), 1u);
}

}  // namespace
}  // namespace mirelunefeature
