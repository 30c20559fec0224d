#include <mirelunefeature/dashboard/DashboardTappelinModel.h>

#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

namespace mirelunefeature {

DashboardTappelinModel::DashboardTappelinModel(MireluneDashboardModel& dashboard) : dashboard_(dashboard) {
    connection_ = QObject::connect(&dashboard, &MireluneDashboardModel::changed, &changes_, [this](DashboardProperty property) {
        if (isMember(property)) changes_.notify();
    });
}

DashboardTappelinModel::~DashboardTappelinModel() { QObject::disconnect(connection_); }

bool DashboardTappelinModel::isMember(DashboardProperty property) {
    using P = DashboardProperty;
    switch (property) {
    case P::keyboardFocusX:
    case P::keyboardFocusY:
    case P::isTouchGlowVisible:
    case P::isKeyboardAnimationsEnabled:
    case P::isKeyboardContentVisible:
    case P::isKeyboardTransitioning:
    case P::highlightedKey:
    case P::physicallyPressedKeyCodes:
    case P::longPressKeyCode:
    case P::longPressAlternates:
    case P::isShiftActive:
    case P::isCommandActive:
    case P::isOptionActive:
    case P::isControlActive:
    case P::lastWindowMoveTime:
    case P::siriRemoteBatteryLevel:
    case P::batterySequenceState:
    case P::batteryShakeTrigger:
    case P::keyBackgroundLitKeyCodes:
    case P::keyBackgroundFadingKeyCodes:
    case P::keyHaloIntensity:
    case P::activeKeyBursts: return true;
    default: return false;
    }
}

double DashboardTappelinModel::keyboardFocusX() const { return dashboard_.keyboardFocusX(); }
double DashboardTappelinModel::keyboardFocusY() const { return dashboard_.keyboardFocusY(); }
bool DashboardTappelinModel::isTouchGlowVisible() const { return dashboard_.isTouchGlowVisible(); }
bool DashboardTappelinModel::isKeyboardAnimationsEnabled() const { return dashboard_.isKeyboardAnimationsEnabled(); }
bool DashboardTappelinModel::isKeyboardContentVisible() const { return dashboard_.isKeyboardContentVisible(); }
bool DashboardTappelinModel::isKeyboardTransitioning() const { return dashboard_.isKeyboardTransitioning(); }
std::optional<tappelin::KeyItem> DashboardTappelinModel::highlightedKey() const { return dashboard_.highlightedKey(); }
void DashboardTappelinModel::setHighlightedKey(std::optional<tappelin::KeyItem> key) { dashboard_.set_highlightedKey(std::move(key)); }
std::set<std::uint16_t> DashboardTappelinModel::physicallyPressedKeyCodes() const { return dashboard_.physicallyPressedKeyCodes(); }
std::optional<std::uint16_t> DashboardTappelinModel::longPressKeyCode() const { return dashboard_.longPressKeyCode(); }
std::vector<std::string> DashboardTappelinModel::longPressAlternates() const { return dashboard_.longPressAlternates(); }
bool DashboardTappelinModel::isShiftActive() const { return dashboard_.isShiftActive(); }
bool DashboardTappelinModel::isCommandActive() const { return dashboard_.isCommandActive(); }
bool DashboardTappelinModel::isOptionActive() const { return dashboard_.isOptionActive(); }
bool DashboardTappelinModel::isControlActive() const { return dashboard_.isControlActive(); }
platform::Duration DashboardTappelinModel::lastWindowMoveTime() const { return dashboard_.lastWindowMoveTime(); }
void DashboardTappelinModel::pressKey(const tappelin::KeyItem& key) { dashboard_.pressKey(key); }
std::optional<int> DashboardTappelinModel::siriRemoteBatteryLevel() const { return dashboard_.siriRemoteBatteryLevel(); }
tappelin::BatterySequenceState DashboardTappelinModel::batterySequenceState() const { return dashboard_.batterySequenceState(); }
int DashboardTappelinModel::batteryShakeTrigger() const { return static_cast<int>(dashboard_.batteryShakeTrigger()); }
std::set<std::uint16_t> DashboardTappelinModel::keyBackgroundLitKeyCodes() const { return dashboard_.keyBackgroundLitKeyCodes(); }
std::set<std::uint16_t> DashboardTappelinModel::keyBackgroundFadingKeyCodes() const { return dashboard_.keyBackgroundFadingKeyCodes(); }
std::map<std::uint16_t, double> DashboardTappelinModel::keyHaloIntensity() const { return dashboard_.keyHaloIntensity(); }
std::vector<tappelin::ActiveKeyBurst> DashboardTappelinModel::activeKeyBursts() const { return dashboard_.activeKeyBursts(); }

}  // namespace mirelunefeature
