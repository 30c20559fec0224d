#pragma once

#include <tappelinsettings/TappelinSettingsModelProtocol.h>

#include <tappelin/testing/FakeTappelinModel.h>

#include <functional>
#include <string>
#include <vector>

namespace tappelinsettings::testing {

// The keyboard settings page's model in memory: the keyboard's own members come from a scripted
// keyboard model, the page's from scripted values. Every write reads back at once, is logged
// ("updateKeyboardWidth 600") and signals changes() once. A script may break the contract (a
// maximum below the minimum, a value that is not finite) to show what the page does then.
// Main thread.
class FakeTappelinSettingsModel final : public TappelinSettingsModelProtocol {
public:
    struct Values {
        double keyboardWidth = 715;
        double minKeyboardWidth = 350;
        double maxKeyboardWidth = 1080;
        double keyboardTrackpadSpeed = 1.5;
        bool isSimulateTypingEnabled = false;
        double simulateTypingSpeed = 1.0;
    };

    // Changes the values and signals once.
    void script(const std::function<void(Values&)>& change);
    const Values& values() const { return values_; }
    tappelin::testing::FakeTappelinModel& keyboard() { return keyboard_; }
    const std::vector<std::string>& writes() const { return writes_; }
    int notificationCount() const { return keyboard_.notificationCount(); }

    void setKeyboardAnimationsEnabled(bool enabled) override;
    double keyboardWidth() const override { return values_.keyboardWidth; }
    double minKeyboardWidth() const override { return values_.minKeyboardWidth; }
    double maxKeyboardWidth() const override { return values_.maxKeyboardWidth; }
    void updateKeyboardWidth(double width) override;
    double keyboardTrackpadSpeed() const override { return values_.keyboardTrackpadSpeed; }
    void setKeyboardTrackpadSpeed(double speed) override;
    bool isSimulateTypingEnabled() const override { return values_.isSimulateTypingEnabled; }
    void setSimulateTypingEnabled(bool enabled) override;
    double simulateTypingSpeed() const override { return values_.simulateTypingSpeed; }
    void setSimulateTypingSpeed(double speed) override;

    std::set<std::uint16_t> keyBackgroundLitKeyCodes() const override { return keyboard_.keyBackgroundLitKeyCodes(); }
    std::set<std::uint16_t> keyBackgroundFadingKeyCodes() const override { return keyboard_.keyBackgroundFadingKeyCodes(); }
    std::map<std::uint16_t, double> keyHaloIntensity() const override { return keyboard_.keyHaloIntensity(); }
    std::vector<tappelin::ActiveKeyBurst> activeKeyBursts() const override { return keyboard_.activeKeyBursts(); }
    double keyboardFocusX() const override { return keyboard_.keyboardFocusX(); }
    double keyboardFocusY() const override { return keyboard_.keyboardFocusY(); }
    bool isTouchGlowVisible() const override { return keyboard_.isTouchGlowVisible(); }
    bool isKeyboardAnimationsEnabled() const override { return keyboard_.isKeyboardAnimationsEnabled(); }
    bool isKeyboardContentVisible() const override { return keyboard_.isKeyboardContentVisible(); }
    bool isKeyboardTransitioning() const override { return keyboard_.isKeyboardTransitioning(); }
    std::optional<tappelin::KeyItem> highlightedKey() const override { return keyboard_.highlightedKey(); }
    void setHighlightedKey(std::optional<tappelin::KeyItem> key) override { keyboard_.setHighlightedKey(std::move(key)); }
    std::set<std::uint16_t> physicallyPressedKeyCodes() const override { return keyboard_.physicallyPressedKeyCodes(); }
    std::optional<std::uint16_t> longPressKeyCode() const override { return keyboard_.longPressKeyCode(); }
    std::vector<std::string> longPressAlternates() const override { return keyboard_.longPressAlternates(); }
    bool isShiftActive() const override { return keyboard_.isShiftActive(); }
    bool isCommandActive() const override { return keyboard_.isCommandActive(); }
    bool isOptionActive() const override { return keyboard_.isOptionActive(); }
    bool isControlActive() const override { return keyboard_.isControlActive(); }
    platform::Duration lastWindowMoveTime() const override { return keyboard_.lastWindowMoveTime(); }
    void pressKey(const tappelin::KeyItem& key) override { keyboard_.pressKey(key); }
    std::optional<int> siriRemoteBatteryLevel() const override { return keyboard_.siriRemoteBatteryLevel(); }
    tappelin::BatterySequenceState batterySequenceState() const override { return keyboard_.batterySequenceState(); }
    int batteryShakeTrigger() const override { return keyboard_.batteryShakeTrigger(); }
    platform::ui::Notifier& changes() override { return keyboard_.changes(); }

private:
    void write(std::string entry, const std::function<void(Values&)>& change);

    tappelin::testing::FakeTappelinModel keyboard_;
    Values values_;
    std::vector<std::string> writes_;
};

}  // namespace tappelinsettings::testing
