#pragma once

#include <mirelunefeature/dashboard/DashboardProperties.h>

#include <tappelinsettings/TappelinSettingsModelProtocol.h>

#include <platform/ui/Notifier.h>

namespace mirelunefeature {

class MireluneDashboardModel;

// The dashboard as the on-screen keyboard's model and its settings page's: each member reads the
// dashboard member of the same name, the writes go back to it, and changes() signals whenever the
// dashboard's changed() names one of the members. The dashboard is a QObject already, hence this
// companion. Main thread.
class DashboardTappelinModel final : public tappelinsettings::TappelinSettingsModelProtocol {
public:
    explicit DashboardTappelinModel(MireluneDashboardModel& dashboard);
    ~DashboardTappelinModel() override;
    DashboardTappelinModel(const DashboardTappelinModel&) = delete;
    DashboardTappelinModel& operator=(const DashboardTappelinModel&) = delete;

    double keyboardFocusX() const override;
    double keyboardFocusY() const override;
    bool isTouchGlowVisible() const override;
    bool isKeyboardAnimationsEnabled() const override;
    bool isKeyboardContentVisible() const override;
    bool isKeyboardTransitioning() const override;
    std::optional<tappelin::KeyItem> highlightedKey() const override;
    void setHighlightedKey(std::optional<tappelin::KeyItem> key) override;
    std::set<std::uint16_t> physicallyPressedKeyCodes() const override;
    std::optional<std::uint16_t> longPressKeyCode() const override;
    std::vector<std::string> longPressAlternates() const override;
    bool isShiftActive() const override;
    bool isCommandActive() const override;
    bool isOptionActive() const override;
    bool isControlActive() const override;
    platform::Duration lastWindowMoveTime() const override;
    void pressKey(const tappelin::KeyItem& key) override;
    std::optional<int> siriRemoteBatteryLevel() const override;
    tappelin::BatterySequenceState batterySequenceState() const override;
    int batteryShakeTrigger() const override;

    std::set<std::uint16_t> keyBackgroundLitKeyCodes() const override;
    std::set<std::uint16_t> keyBackgroundFadingKeyCodes() const override;
    std::map<std::uint16_t, double> keyHaloIntensity() const override;
    std::vector<tappelin::ActiveKeyBurst> activeKeyBursts() const override;

    void setKeyboardAnimationsEnabled(bool enabled) override;
    double keyboardWidth() const override;
    double minKeyboardWidth() const override;
    double maxKeyboardWidth() const override;
    void updateKeyboardWidth(double width) override;
    double keyboardTrackpadSpeed() const override;
    void setKeyboardTrackpadSpeed(double speed) override;
    bool isSimulateTypingEnabled() const override;
    void setSimulateTypingEnabled(bool enabled) override;
    double simulateTypingSpeed() const override;
    void setSimulateTypingSpeed(double speed) override;

    platform::ui::Notifier& changes() override { return changes_; }

    // Whether a change of `property` is one of the members'.
    static bool isMember(DashboardProperty property);

private:
    MireluneDashboardModel& dashboard_;
    platform::ui::Notifier changes_;
    QMetaObject::Connection connection_;
};

}  // namespace mirelunefeature
