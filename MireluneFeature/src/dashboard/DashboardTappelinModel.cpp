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
    case P::activeKeyBursts:
    case P::keyboardWidth:
    case P::keyboardTrackpadSpeed:
    case P::isSimulateTypingEnabled:
    case P::simulateTypingSpeed: return true;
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

void DashboardTappelinModel::setKeyboardAnimationsEnabled(bool enabled) { dashboard_.set_isKeyboardAnimationsEnabled(enabled); }
double DashboardTappelinModel::keyboardWidth() const { return dashboard_.keyboardWidth(); }
double DashboardTappelinModel::minKeyboardWidth() const { return MireluneDashboardModel::minKeyboardWidth; }
double DashboardTappelinModel::maxKeyboardWidth() const { return dashboard_.maxKeyboardWidth(); }
void DashboardTappelinModel::updateKeyboardWidth(double width) { dashboard_.updateKeyboardWidth(width); }
double DashboardTappelinModel::keyboardTrackpadSpeed() const { return dashboard_.keyboardTrackpadSpeed(); }
void DashboardTappelinModel::setKeyboardTrackpadSpeed(double speed) { dashboard_.set_keyboardTrackpadSpeed(speed); }
bool DashboardTappelinModel::isSimulateTypingEnabled() const { return dashboard_.isSimulateTypingEnabled(); }
void DashboardTappelinModel::setSimulateTypingEnabled(bool enabled) { dashboard_.set_isSimulateTypingEnabled(enabled); }
double DashboardTappelinModel::simulateTypingSpeed() const { return dashboard_.simulateTypingSpeed(); }
void DashboardTappelinModel::setSimulateTypingSpeed(double speed) { dashboard_.set_simulateTypingSpeed(speed); }

}  // namespace mirelunefeature
