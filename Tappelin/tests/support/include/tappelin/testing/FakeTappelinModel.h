/*
 * Stands in for the keyboard model in view tests: a plain State holds everything the getters
 * report, and logs keep what the views send back. Data goes in through script(), which edits the
 * state and notifies through changes(), and comes out through the overridden getters. Highlight
 * writes also change the state and notify, whereas key presses are only logged. No rule links the
 * fields, so a test must script a consistent combination itself.
 */
#pragma once

#include <tappelin/TappelinModelProtocol.h>

#include <platform/ui/Notifier.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tappelin::testing {

// A keyboard model whose every requirement a test scripts; each scripted change notifies, and
// the views' key presses and highlight writes are logged. Main thread.
class FakeTappelinModel final : public TappelinModelProtocol {
public:
    // What the model reports; edit it through script().
    struct State {
        std::set<std::uint16_t> keyBackgroundLitKeyCodes;
        std::set<std::uint16_t> keyBackgroundFadingKeyCodes;
        std::map<std::uint16_t, double> keyHaloIntensity;
        std::vector<ActiveKeyBurst> activeKeyBursts;
        // A fraction of the keyboard's width, and below it of its height, with y counted from the
        // bottom edge; 0.5 and 0.5 are the middle.
        double keyboardFocusX = 0.5;
        double keyboardFocusY = 0.5;
        bool isTouchGlowVisible = true;
        bool isKeyboardAnimationsEnabled = true;
        bool isKeyboardContentVisible = true;
        bool isKeyboardTransitioning = false;
        // Set by script() as well as by setHighlightedKey(), but only the latter appears in
        // highlightWrites().
        std::optional<KeyItem> highlightedKey;
        std::set<std::uint16_t> physicallyPressedKeyCodes;
        // Independent of the alternates below: setting one does not fill the other.
        std::optional<std::uint16_t> longPressKeyCode;
        std::vector<std::string> longPressAlternates;
        bool isShiftActive = false;
        bool isCommandActive = false;
        bool isOptionActive = false;
        bool isControlActive = false;
        // Far in the past, so that no recent window move is reported unless a test scripts one.
        platform::Duration lastWindowMoveTime{-1e9};
        std::optional<int> siriRemoteBatteryLevel;
        BatterySequenceState batterySequenceState = BatterySequenceState::idle;
        int batteryShakeTrigger = 0;
    };

    // Changes the state and notifies once.
    void script(const std::function<void(State&)>& change);
    // Refers to the live state, so a kept reference shows later changes; copy it to compare before
    // and after.
    const State& state() const { return state_; }

    // In order of arrival, with repeated presses kept.
    const std::vector<KeyItem>& pressedKeys() const { return pressedKeys_; }
    // Includes writes of an empty optional, and writes that repeat the current key.
    const std::vector<std::optional<KeyItem>>& highlightWrites() const { return highlightWrites_; }
    // Counts scripted changes and highlight writes alike; a script() call that edits several
    // fields adds one.
    int notificationCount() const { return notificationCount_; }

    // The sets, maps and vectors are returned as copies, so a view holding one is not affected by
    // a later script() call.
    std::set<std::uint16_t> keyBackgroundLitKeyCodes() const override { return state_.keyBackgroundLitKeyCodes; }
    std::set<std::uint16_t> keyBackgroundFadingKeyCodes() const override { return state_.keyBackgroundFadingKeyCodes; }
    std::map<std::uint16_t, double> keyHaloIntensity() const override { return state_.keyHaloIntensity; }
    std::vector<ActiveKeyBurst> activeKeyBursts() const override { return state_.activeKeyBursts; }
    double keyboardFocusX() const override { return state_.keyboardFocusX; }
    double keyboardFocusY() const override { return state_.keyboardFocusY; }
    bool isTouchGlowVisible() const override { return state_.isTouchGlowVisible; }
    bool isKeyboardAnimationsEnabled() const override { return state_.isKeyboardAnimationsEnabled; }
    bool isKeyboardContentVisible() const override { return state_.isKeyboardContentVisible; }
    bool isKeyboardTransitioning() const override { return state_.isKeyboardTransitioning; }
    std::optional<KeyItem> highlightedKey() const override { return state_.highlightedKey; }
    void setHighlightedKey(std::optional<KeyItem> key) override;
    std::set<std::uint16_t> physicallyPressedKeyCodes() const override { return state_.physicallyPressedKeyCodes; }
    std::optional<std::uint16_t> longPressKeyCode() const override { return state_.longPressKeyCode; }
    std::vector<std::string> longPressAlternates() const override { return state_.longPressAlternates; }
    bool isShiftActive() const override { return state_.isShiftActive; }
    bool isCommandActive() const override { return state_.isCommandActive; }
    bool isOptionActive() const override { return state_.isOptionActive; }
    bool isControlActive() const override { return state_.isControlActive; }
    platform::Duration lastWindowMoveTime() const override { return state_.lastWindowMoveTime; }
    // Neither changes the state nor notifies: a pressed key does not light up or count as
    // physically down unless the test scripts it.
    void pressKey(const KeyItem& key) override { pressedKeys_.push_back(key); }
    std::optional<int> siriRemoteBatteryLevel() const override { return state_.siriRemoteBatteryLevel; }
    BatterySequenceState batterySequenceState() const override { return state_.batterySequenceState; }
    int batteryShakeTrigger() const override { return state_.batteryShakeTrigger; }
    // Returned by mutable reference so that views can subscribe to it.
    platform::ui::Notifier& changes() override { return changes_; }

private:
    // The one place that raises the count and signals observers, which keeps the two in step.
    void notify();

    State state_;
    std::vector<KeyItem> pressedKeys_;
    std::vector<std::optional<KeyItem>> highlightWrites_;
    int notificationCount_ = 0;
    platform::ui::Notifier changes_;
};

}  // namespace tappelin::testing
