#include "ShortcutTestSupport.h"

#include <functional>

namespace mirelunefeature::shortcuttest {
namespace {

using Press = platform::EventTap::DroppablePress;

Press keyPress(std::uint16_t keyCode, std::uint64_t modifiers) { return {Press::Kind::key, keyCode, modifiers, false}; }
Press anyKey(std::uint16_t keyCode) { return {Press::Kind::key, keyCode, 0, true}; }
Press buttonPress(std::int64_t number, std::uint64_t modifiers) { return {Press::Kind::button, number, modifiers, false}; }

keelbase::SonatraSettings noSections() {
    keelbase::SonatraSettings settings;
    for (AIAutomationMethod method : {AIAutomationMethod::computerUse, AIAutomationMethod::browserUse, AIAutomationMethod::scriptAutomation})
        setSection(settings, method, std::nullopt, false);
    return settings;
}

ShortcutGrabState nothingActive() { return {}; }
ShortcutGrabState capturing(ActiveKeyboardVoiceCapture capture) {
    ShortcutGrabState state;
    state.activeCapture = std::move(capture);
    return state;
}

TEST(ShortcutGrabSetTest, WhatTheTapMayTakeAway) {
    struct Case {
        const char* name;
        std::function<void(keelbase::SonatraSettings&)> settings;
        std::optional<ShortcutKey> toggle;
        std::function<ShortcutGrabState()> state;
        std::vector<Press> expected;
    };
    const std::uint64_t cs = Flags::control | Flags::shift;
    const Case cases[] = {
        {"nothing configured, nothing shown", [](auto&) {}, std::nullopt, nothingActive, {}},
        {"key chords and buttons under exactly their modifiers, each once; modifier-only and Fn chords never",
         [&](auto& s) {
             s.prompts = {prompt("p1", chord(keyR, cs)), prompt("p2", chord(keyR, cs)), prompt("p3", modifiersOnly(Flags::control | Flags::option)),
                          prompt("p4", button(8, Flags::command)), prompt("p5", chord(key1, Flags::function)), prompt("p6", std::nullopt)};
             s.rawOutputShortcut = chord(keyA, 0);
         },
         std::nullopt,
         nothingActive,
         {keyPress(keyR, cs), buttonPress(8, Flags::command), keyPress(keyA, 0)}},
        {"only enabled automation sections",
         [](auto& s) {
             setSection(s, AIAutomationMethod::computerUse, chord(key1, Flags::control), false);
             setSection(s, AIAutomationMethod::browserUse, chord(key2, Flags::control));
         },
         std::nullopt,
         nothingActive,
         {keyPress(key2, Flags::control)}},
        {"a disabled section while its capture is active: its key under any modifiers",
         [](auto& s) { setSection(s, AIAutomationMethod::computerUse, chord(key1, Flags::control), false); },
         std::nullopt,
         [] { return capturing(ActiveKeyboardVoiceCapture::aiAutomation(AIAutomationMethod::computerUse, chord(key1, Flags::control))); },
         {anyKey(key1)}},
        {"the toggle under every superset of its modifiers",
         [](auto&) {},
         chord(keyT, Flags::control | Flags::option | Flags::command),
         nothingActive,
         {keyPress(keyT, Flags::control | Flags::option | Flags::command), keyPress(keyT, Flags::shift | Flags::control | Flags::option | Flags::command)}},
        {"a toggle button without modifiers under all sixteen combinations",
         [](auto&) {},
         button(3),
         nothingActive,
         [] {
             std::vector<Press> all;
             for (std::uint64_t bits = 0; bits < 16; ++bits) {
                 std::uint64_t modifiers = 0;
                 if (bits & 1) modifiers |= Flags::shift;
                 if (bits & 2) modifiers |= Flags::control;
                 if (bits & 4) modifiers |= Flags::option;
                 if (bits & 8) modifiers |= Flags::command;
                 all.push_back(buttonPress(3, modifiers));
             }
             return all;
         }()},
        {"the active capture's button under any modifiers; a modifier-only capture takes nothing",
         [](auto& s) { s.prompts = {prompt("p1", button(4))}; },
         std::nullopt,
         [] { return capturing(ActiveKeyboardVoiceCapture::prompt("p1", button(4))); },
         {buttonPress(4, 0), {Press::Kind::button, 4, 0, true}}},
        {"a modifier-only capture",
         [](auto&) {},
         std::nullopt,
         [] { return capturing(ActiveKeyboardVoiceCapture::rawOutput(modifiersOnly(Flags::control))); },
         {}},
        {"the result panel's five keys", [](auto&) {}, std::nullopt, [] { return ShortcutGrabState{std::nullopt, true, false}; },
         {anyKey(keyReturn), anyKey(keyEnter), anyKey(keyEscape), anyKey(keyDown), anyKey(keyUp)}},
        {"the confirmation's three keys", [](auto&) {}, std::nullopt, [] { return ShortcutGrabState{std::nullopt, false, true}; },
         {anyKey(keyReturn), anyKey(keyEnter), anyKey(keyEscape)}},
        {"both: each key once", [](auto&) {}, std::nullopt, [] { return ShortcutGrabState{std::nullopt, true, true}; },
         {anyKey(keyReturn), anyKey(keyEnter), anyKey(keyEscape), anyKey(keyDown), anyKey(keyUp)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        keelbase::SonatraSettings settings = noSections();
        c.settings(settings);
        EXPECT_EQ(grabSet(settings, c.toggle, c.state()), c.expected);
    }
}

}  // namespace
}  // namespace mirelunefeature::shortcuttest
