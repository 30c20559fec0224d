#pragma once

#include <mirelunefeature/dashboard/DashboardProperties.h>

#include <tappelin/TappelinModelProtocol.h>

#include <platform/ui/Notifier.h>

namespace mirelunefeature {

class MireluneDashboardModel;

// The dashboard as the on-screen keyboard's model: each member reads the dashboard, the two
// writes go back to it, and changes() signals whenever the dashboard's changed() names one of
// the members. The dashboard is a QObject already, hence this companion. Main thread.
class DashboardTappelinModel final : public tappelin::TappelinModelProtocol {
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

    platform::ui::Notifier& changes() override { return changes_; }

    // Whether a change of `property` is one of the members'.
    static bool isMember(DashboardProperty property);

private:
    MireluneDashboardModel& dashboard_;
    platform::ui::Notifier changes_;
    QMetaObject::Connection connection_;
};

}  // namespace mirelunefeature
