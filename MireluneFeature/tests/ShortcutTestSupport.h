/*
 * Supplies short builders for shortcuts and tap events, and a fixture that runs a shortcut manager
 * against scripted surroundings. A test first arranges the script's settings and the harness's
 * defaults, then calls manager(), which builds the manager on first use. Events then reach it in
 * two ways: classify() asks the manager directly and returns a description, while feed() posts
 * through the simulated taps and lets the queued work run. The script is shared with the dashboard
 * that the manager is given.
 */
#pragma once

#include <mirelunefeature/shortcuts/GlobalShortcutManager.h>
#include <mirelunefeature/testing/DashboardHarness.h>
#include <mirelunefeature/testing/ScriptedShortcutDashboard.h>

#include <mirelunestorage/StorageKeys.h>

#include <base/JsonCoding.h>
#include <base/NotificationCenter.h>
#include <platform/KeyCodes.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mirelunefeature::shortcuttest {

using keelbase::AIAutomationMethod;
using keyvarn::ShortcutKey;
using keyvarn::SidedModifierFlags;
using platform::TapEvent;
using Flags = platform::KeyCodes::Flags;

// Key codes.
constexpr std::uint16_t keyA = 0, keyB = 11, key1 = 18, key2 = 19, keyR = 15, keyT = 17, keyReturn = 36, keyEnter = 76,
                        keyEscape = 53, keyDown = 125, keyUp = 126;
constexpr std::uint16_t rightCommandKey = 54, leftCommandKey = 55, leftShiftKey = 56, leftOptionKey = 58, leftControlKey = 59,
                        capsLockKey = 57;

// Event flags with the device bits of the left keys, as a keyboard sends them.
constexpr std::uint64_t cmd = Flags::command | Flags::deviceLeftCommand;
// Differs from cmd only in the device bit, so a test can tell the right command key from the left
// one.
constexpr std::uint64_t rightCmd = Flags::command | Flags::deviceRightCommand;
constexpr std::uint64_t shift = Flags::shift | Flags::deviceLeftShift;
constexpr std::uint64_t ctrl = Flags::control | Flags::deviceLeftControl;
constexpr std::uint64_t opt = Flags::option | Flags::deviceLeftOption;

inline ShortcutKey chord(std::uint16_t keyCode, std::uint64_t modifiers, SidedModifierFlags sides = {}) {
    return ShortcutKey(keyCode, modifiers, sides);
}
// A shortcut with no ordinary key: modifierOnlyKeyCode fills the key code's place, so the
// modifiers alone decide.
inline ShortcutKey modifiersOnly(std::uint64_t modifiers, SidedModifierFlags sides = {}) {
    return ShortcutKey(ShortcutKey::modifierOnlyKeyCode, modifiers, sides);
}
inline ShortcutKey button(std::int64_t number, std::uint64_t modifiers = 0) {
    return ShortcutKey(ShortcutKey::Input::mouseButton(number), modifiers, {});
}

// Designated initializers must follow the order in which TapEvent declares its fields, so
// reordering those fields breaks these builders.
inline TapEvent down(std::uint16_t keyCode, std::uint64_t flags = 0, bool repeat = false) {
    return {.type = TapEvent::keyDown, .keyCode = keyCode, .flags = flags, .isAutoRepeat = repeat};
}
inline TapEvent up(std::uint16_t keyCode, std::uint64_t flags = 0) { return {.type = TapEvent::keyUp, .keyCode = keyCode, .flags = flags}; }
// A modifier key moved; `flags` are those after the move.
inline TapEvent mods(std::uint16_t keyCode, std::uint64_t flags) { return {.type = TapEvent::flagsChanged, .keyCode = keyCode, .flags = flags}; }
// Mouse events name their button in buttonNumber and leave keyCode at its default.
inline TapEvent mouseDown(std::int64_t number, std::uint64_t flags = 0) {
    return {.type = TapEvent::otherMouseDown, .buttonNumber = number, .flags = flags};
}
inline TapEvent mouseUp(std::int64_t number, std::uint64_t flags = 0) {
    return {.type = TapEvent::otherMouseUp, .buttonNumber = number, .flags = flags};
}

inline keelbase::TranscriptionPrompt prompt(std::string id, std::optional<ShortcutKey> shortcut) {
    keelbase::TranscriptionPrompt made;
    made.id = std::move(id);
    // Copied from made.id and not from the parameter, which has already been moved from.
    made.displayName = made.id;
    made.keyboardShortcut = shortcut;
    return made;
}

// Passing std::nullopt clears the section's shortcut. Since enabled defaults to true, a section
// that should stay off needs an explicit false.
inline void setSection(keelbase::SonatraSettings& settings, AIAutomationMethod method, std::optional<ShortcutKey> shortcut, bool enabled = true) {
    settings.automationConfiguration.updateSection(method, [&](keelbase::AIAutomationSectionConfiguration& section) {
        section.isEnabled = enabled;
        section.shortcut = shortcut;
    });
}

// A manager over the scripted dashboard and the harness's simulated taps, defaults, clock and
// accessibility; the notification center is the fixture's own.
class ShortcutManagerFixture : public ::testing::Test {
public:
    // The three automation sections start disabled and without shortcuts, so a test sees only the
    // ones it turns on itself with setSection().
    ShortcutManagerFixture() {
        for (AIAutomationMethod method : {AIAutomationMethod::computerUse, AIAutomationMethod::browserUse, AIAutomationMethod::scriptAutomation})
            setSection(script->settings, method, std::nullopt, false);
    }

    // Builds the manager on the first call and returns the same one until resetManager(). Whatever
    // a test must have in place at construction, such as stored defaults, has to be written before
    // that first call.
    GlobalShortcutManager& manager() {
        if (!manager_)
            manager_ = std::make_unique<GlobalShortcutManager>(testing::makeScriptedShortcutDashboard(script), harness.eventTaps.factory(),
                                                               harness.accessibility, *harness.defaults, harness.scheduler, notifications);
        return *manager_;
    }
    // A manager that goes cancels its finishes; their sleeps wake on the next settle.
    void resetManager() {
        // The manager goes first and the harness settles afterwards; in the other order the sleeps
        // woken by its cancellation would still be pending.
        manager_.reset();
        harness.settle();
    }
    // Done in the destructor's body because the harness is still alive there; destroying manager_
    // as a member would leave out the settle.
    ~ShortcutManagerFixture() override { resetManager(); }

    void setPushToTalk(bool on) { mirelunestorage::StorageKeys.transcriptionKeyboardPushToTalk.write(on, *harness.defaults); }
    void storeToggleShortcut(const std::optional<ShortcutKey>& shortcut) {
        // No shortcut is stored as std::nullopt, not as an encoded empty value.
        if (!shortcut) return mirelunestorage::StorageKeys.tappelinToggleShortcut.write(std::nullopt, *harness.defaults);
        const std::string json = base::writeJson(base::encode(*shortcut));
        mirelunestorage::StorageKeys.tappelinToggleShortcut.write(base::Bytes(json.begin(), json.end()), *harness.defaults);
    }
    // Stores the bytes as given, without encoding, so a test can also put data there that is not a
    // valid shortcut.
    void storeToggleData(const std::string& data) {
        mirelunestorage::StorageKeys.tappelinToggleShortcut.write(base::Bytes(data.begin(), data.end()), *harness.defaults);
    }

    // What the classification yields, as describe() writes it; empty for none.
    std::string classify(const TapEvent& event) {
        // Bypasses the taps and does not settle the harness, so work that the event queues has not
        // been run by this call.
        const auto action = manager().syncHandleEvent(event.type, event);
        return action ? describe(*action) : "";
    }

    // The tap's answer to the event, after which the queued work has run.
    platform::EventTap::Verdict feed(const TapEvent& event) {
        // Does not create the manager, so a test calls manager() beforehand.
        const auto verdicts = harness.eventTaps.post(event);
        EXPECT_EQ(verdicts.size(), 1u) << "one shortcut tap sees the event";
        harness.settle();
        // With no verdict the expectation above has already failed; pass is returned so that
        // front() is not read from an empty list.
        return verdicts.empty() ? platform::EventTap::Verdict::pass : verdicts.front();
    }

    void showResultPanel(std::optional<std::vector<std::string>> options) {
        script->overlay.set_transcriptionResultPresentation(mireluneoverlays::TranscriptionResultPresentation(
            "text", std::nullopt, "text", options, mireluneoverlays::TranscriptionResultPresentation::Mode::transcription, false));
        // Announced after the presentation is set, so that whoever reacts finds the new panel.
        script->changed();
    }

public:
    testing::DashboardHarness harness;
    // Declared, like the harness, before manager_, which is handed references to both and must be
    // destroyed before them.
    base::NotificationCenter notifications;
    std::shared_ptr<testing::ShortcutDashboardScript> script = std::make_shared<testing::ShortcutDashboardScript>();

private:
    std::unique_ptr<GlobalShortcutManager> manager_;
};

}  // namespace mirelunefeature::shortcuttest
