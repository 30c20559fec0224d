/*
 * Connects the dashboard model to its keyboard. makeKeyboard hands over the dashboard's services
 * as seams, among them the screen list and the pointer position converted to the screens' upward y
 * axis. The remaining methods pass straight through to keyboard_, so callers deal with the
 * dashboard alone, while the keyboard reads and writes its observable state back through the same
 * dashboard.
 */
#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

#include <platform/Displays.h>
#include <platform/SyntheticInput.h>

#include "dashboard/DashboardKeyboard.h"

namespace mirelunefeature {

// Asks the displays anew on each call, so a screen added or removed shows up at the next placement
// or move.
std::vector<platform::ui::Screen> MireluneDashboardModel::currentScreens() const {
    if (!environment_.displays) return {};
    return platform::ui::Screen::all(*environment_.displays);
}

std::optional<platform::Point> MireluneDashboardModel::pointerLocationOnScreens(const std::vector<platform::ui::Screen>& screens) const {
    if (screens.empty() || !environment_.syntheticInput) return std::nullopt;
    const auto pointer = environment_.syntheticInput->pointerLocation();
    if (!pointer) return std::nullopt;
    // Turns a y measured down from the top into one measured up from the bottom of the first
    // screen: at a height of 900, a pointer at y 673 becomes 227. This is why an empty list must
    // return earlier.
    return platform::Point{pointer->x, screens.front().frame.size.height - pointer->y};
}

// The seams borrow plain pointers, and two callbacks capture `this`, so the dashboard and these
// services must outlive the keyboard's use of them. systemInput_ is read once here: it has to be
// set beforehand, and replacing it later would leave the keyboard with the old pointer.
std::unique_ptr<DashboardKeyboard> MireluneDashboardModel::makeKeyboard() {
    DashboardKeyboard::Seams seams;
    seams.scheduler = &scheduler_;
    seams.defaults = &defaults_;
    seams.input = environment_.syntheticInput.get();
    seams.systemInput = systemInput_.get();
    seams.makeWindow = environment_.makeKeyboardWindow;
    seams.screens = [this] { return currentScreens(); };
    seams.pointerLocation = [this](const std::vector<platform::ui::Screen>& screens) { return pointerLocationOnScreens(screens); };
    return std::make_unique<DashboardKeyboard>(*this, std::move(seams));
}

// This and the forwarders below use keyboard_ without a check, so it must have been created before
// any of them is called.
void MireluneDashboardModel::toggleTappelin() { keyboard_->toggleTappelin(); }
void MireluneDashboardModel::activateTappelin() { keyboard_->activateTappelin(); }
void MireluneDashboardModel::deactivateTappelin() { keyboard_->deactivateTappelin(); }
void MireluneDashboardModel::handleKeyboardTouches(const std::vector<keelbase::SiriRemoteTouchPoint>& touches) {
    keyboard_->handleKeyboardTouches(touches);
}
void MireluneDashboardModel::resizeKeyboard(bool increasing, double delta, bool animate) {
    keyboard_->resizeKeyboard(increasing, delta, animate);
}
void MireluneDashboardModel::updateKeyboardPanelFrame(bool animate) { keyboard_->updateKeyboardPanelFrame(animate); }
void MireluneDashboardModel::moveKeyboardPanel(keelbase::RemoteCommand direction, double moveAmount, bool animate) {
    keyboard_->moveKeyboardPanel(direction, moveAmount, animate);
}
void MireluneDashboardModel::updateKeyboardWidth(double width) { keyboard_->updateKeyboardWidth(width); }
double MireluneDashboardModel::maxKeyboardWidth() const { return keyboard_->maxKeyboardWidth(); }
double MireluneDashboardModel::keyboardHeight() const { return keyboard_->keyboardHeight(); }

void MireluneDashboardModel::pressKey(const tappelin::KeyItem& key) { keyboard_->pressKey(key); }
void MireluneDashboardModel::pressHighlightedKey() { keyboard_->pressHighlightedKey(); }
void MireluneDashboardModel::registerKeyPressHighlight(std::uint16_t keyCode) { keyboard_->registerKeyPressHighlight(keyCode); }
void MireluneDashboardModel::releaseKeyPressHighlight(std::uint16_t keyCode) { keyboard_->releaseKeyPressHighlight(keyCode); }
// Static on both classes, so it works without a keyboard instance.
const std::set<std::uint16_t>& MireluneDashboardModel::modifierToggleKeyCodes() { return DashboardKeyboard::modifierToggleKeyCodes(); }
void MireluneDashboardModel::startResizeRepeating(bool increasing) { keyboard_->startResizeRepeating(increasing); }
void MireluneDashboardModel::startBackspaceRepeating() { keyboard_->startBackspaceRepeating(); }
void MireluneDashboardModel::startDirectionRepeating(keelbase::RemoteCommand direction) { keyboard_->startDirectionRepeating(direction); }
void MireluneDashboardModel::stopResizeRepeating() { keyboard_->stopResizeRepeating(); }
void MireluneDashboardModel::stopBackspaceRepeating() { keyboard_->stopBackspaceRepeating(); }
void MireluneDashboardModel::stopDirectionRepeating() { keyboard_->stopDirectionRepeating(); }
void MireluneDashboardModel::triggerBatterySequence() { keyboard_->triggerBatterySequence(); }

// The reference points into the keyboard and is valid only as long as the keyboard is.
tappelinsettings::TappelinSettingsModelProtocol& MireluneDashboardModel::tappelinModel() const { return keyboard_->model(); }

}  // namespace mirelunefeature
