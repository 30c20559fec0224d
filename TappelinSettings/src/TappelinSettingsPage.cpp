#include <tappelinsettings/TappelinSettingsPage.h>

#include <tappelinsettings/TappelinSettingsModelProtocol.h>

#include "TappelinSettingsStrings.h"

#include <mirelunestorage/StorageKeys.h>
#include <tappelin/TappelinNotifications.h>
#include <tappelin/TappelinSoundEffects.h>

#include <platform/UserDefaults.h>

#include <base/JsonCoding.h>
#include <base/NotificationCenter.h>
#include <base/Text.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tappelinsettings {
namespace {

using mirelunestorage::StorageKeys;

std::optional<keyvarn::ShortcutKey> storedToggleShortcut(const platform::UserDefaults& defaults) {
    const auto data = StorageKeys.tappelinToggleShortcut.read(defaults);
    if (!data) return std::nullopt;
    try {
        return base::parseJson(std::string(data->begin(), data->end())).get<keyvarn::ShortcutKey>();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void post(const std::string& name) { base::NotificationCenter::defaultCenter().post(name); }

bool isFinite(double value) { return std::isfinite(value); }

// A slider cannot stand on a value that is no number: it shows the start of its range instead.
double shown(double value, double fallback) { return isFinite(value) ? value : fallback; }

}  // namespace

TappelinSettingsPage::TappelinSettingsPage(TappelinSettingsModelProtocol& model, platform::UserDefaults& defaults)
    : model_(model),
      defaults_(defaults),
      haloColorName_(StorageKeys.keyboardHaloColor.read(defaults)),
      themeMode_(StorageKeys.keyboardTheme.read(defaults)),
      savedToggleShortcut_(storedToggleShortcut(defaults)),
      keyboardSoundEffectsEnabled_(StorageKeys.keyboardSoundEffectsEnabled.read(defaults)),
      selectedKeyboardSound_(
          tappelin::TappelinSounds::fromRawValue(StorageKeys.keyboardSoundEffect.read(defaults)).value_or(tappelin::TappelinSound::sound1)) {}

TappelinSettingsPage::TappelinSettingsPage(TappelinSettingsModelProtocol& model)
    : TappelinSettingsPage(model, platform::UserDefaults::standard()) {}

std::optional<std::string> TappelinSettingsPage::percentText(double percent) {
    if (!isFinite(percent)) return std::nullopt;
    const double whole = std::trunc(percent);
    if (std::abs(whole) > static_cast<double>(std::numeric_limits<int>::max())) return std::nullopt;
    return std::to_string(static_cast<int>(whole)) + "%";
}

std::string TappelinSettingsPage::title(const char* key) { return localized(key); }
std::string TappelinSettingsPage::description(const char* key) { return localized(key); }

std::string TappelinSettingsPage::haloColorTooltip(const std::string& name) {
    const std::string first = base::graphemePrefix(name, 1);
    return localized("Tappelin.HaloColorHelpFormat", {base::uppercased(first) + name.substr(first.size())});
}

void TappelinSettingsPage::chooseHaloColor(const std::string& name) {
    StorageKeys.keyboardHaloColor.write(name, defaults_);
    post(tappelin::TappelinNotifications::haloColorChanged);
    haloColorName_ = name;
    changed();
}

platform::ui::Binding<std::string> TappelinSettingsPage::themeSelection() {
    return {[this] { return themeMode_; },
            [this](const std::string& tag) {
                themeMode_ = tag;
                changed();
            }};
}

void TappelinSettingsPage::chooseTheme(const std::string& tag) {
    StorageKeys.keyboardTheme.write(tag, defaults_);
    post(tappelin::TappelinNotifications::themeChanged);
}

bool TappelinSettingsPage::isTouchGlowOn() const { return StorageKeys.showTouchGlow.read(defaults_); }

void TappelinSettingsPage::setTouchGlow(bool on) {
    StorageKeys.showTouchGlow.write(on, defaults_);
    post(tappelin::TappelinNotifications::glowChanged);
}

bool TappelinSettingsPage::isKeyPressBurstOn() const { return StorageKeys.keyPressBurstEffect.read(defaults_); }

void TappelinSettingsPage::setKeyPressBurst(bool on) {
    StorageKeys.keyPressBurstEffect.write(on, defaults_);
    post(tappelin::TappelinNotifications::siriRemoteKeyboardBurstEffectChanged());
}

bool TappelinSettingsPage::isKeyboardAnimationsEnabled() const { return model_.isKeyboardAnimationsEnabled(); }
void TappelinSettingsPage::setKeyboardAnimationsEnabled(bool enabled) { model_.setKeyboardAnimationsEnabled(enabled); }

std::optional<std::pair<double, double>> TappelinSettingsPage::keyboardSizeRange() const {
    const double lo = model_.minKeyboardWidth(), hi = model_.maxKeyboardWidth();
    if (!isFinite(lo) || !isFinite(hi) || hi < lo) return std::nullopt;
    return std::pair{lo, hi};
}

std::optional<std::string> TappelinSettingsPage::keyboardSizeText() const {
    const auto range = keyboardSizeRange();
    const double width = model_.keyboardWidth();
    if (!range || !isFinite(width)) return std::nullopt;
    const double position = std::trunc((width - range->first) / std::max(range->second - range->first, 1.0) * 100);
    return percentText(std::clamp(position, 0.0, 100.0));
}

platform::ui::Binding<double> TappelinSettingsPage::keyboardWidthBinding() {
    return {[this] { return shown(model_.keyboardWidth(), model_.minKeyboardWidth()); },
            [this](const double& width) { model_.updateKeyboardWidth(width); }};
}

std::optional<std::string> TappelinSettingsPage::trackpadSpeedText() const { return percentText(model_.keyboardTrackpadSpeed() * 100); }

platform::ui::Binding<double> TappelinSettingsPage::trackpadSpeedBinding() {
    return {[this] { return shown(model_.keyboardTrackpadSpeed(), trackpadSpeedRange.first); },
            [this](const double& speed) { model_.setKeyboardTrackpadSpeed(speed); }};
}

void TappelinSettingsPage::resetTrackpadSpeed() { model_.setKeyboardTrackpadSpeed(standardTrackpadSpeed); }

void TappelinSettingsPage::setKeyboardSoundEffectsEnabled(bool enabled) {
    keyboardSoundEffectsEnabled_ = enabled;
    StorageKeys.keyboardSoundEffectsEnabled.write(enabled, defaults_);
    changed();
}

std::string TappelinSettingsPage::soundOptionTitle(tappelin::TappelinSound sound) {
    return localized("Tappelin.SoundOptionFormat", {std::to_string(tappelin::TappelinSounds::rawValue(sound))});
}

void TappelinSettingsPage::selectKeyboardSound(tappelin::TappelinSound sound) {
    if (sound == selectedKeyboardSound_) return;
    selectedKeyboardSound_ = sound;
    StorageKeys.keyboardSoundEffect.write(tappelin::TappelinSounds::rawValue(sound), defaults_);
    tappelin::TappelinSoundEffects::preview(sound);
    changed();
}

bool TappelinSettingsPage::isSimulateTypingEnabled() const { return model_.isSimulateTypingEnabled(); }
void TappelinSettingsPage::setSimulateTypingEnabled(bool enabled) { model_.setSimulateTypingEnabled(enabled); }

std::optional<std::string> TappelinSettingsPage::typingSpeedText() const { return percentText(model_.simulateTypingSpeed() * 100); }

platform::ui::Binding<double> TappelinSettingsPage::typingSpeedBinding() {
    return {[this] { return shown(model_.simulateTypingSpeed(), typingSpeedRange.first); },
            [this](const double& speed) { model_.setSimulateTypingSpeed(speed); }};
}

keyvarn::ShortcutCaptureField TappelinSettingsPage::shortcutField() {
    keyvarn::ShortcutCaptureField field;
    field.hotkey = isPendingConfirmation_ ? pendingCapturedShortcut_ : savedToggleShortcut_;
    field.isRecording = isRecordingToggleShortcut_;
    field.isPendingConfirmation = isPendingConfirmation_;
    field.distinguishModifierSides = true;
    field.controlWidth = shortcutFieldWidth;
    field.assignShortcutTitle = assignShortcutTitle;
    field.onFocus = [this] { focusShortcutField(); };
    field.onReset = [this] { resetShortcut(); };
    field.onCancelPending = [this] { cancelPendingShortcut(); };
    field.onConfirmPending = [this] { confirmPendingShortcut(); };
    return field;
}

platform::ui::Binding<bool> TappelinSettingsPage::recordingBinding() {
    return {[this] { return isRecordingToggleShortcut_; }, [this](const bool& recording) { setRecording(recording); }};
}

void TappelinSettingsPage::setRecording(bool recording) {
    isRecordingToggleShortcut_ = recording;
    changed();
}

void TappelinSettingsPage::focusShortcutField() {
    pendingCapturedShortcut_.reset();
    isPendingConfirmation_ = false;
    setRecording(true);
}

void TappelinSettingsPage::captureShortcut(const keyvarn::ShortcutKey& shortcut) {
    pendingCapturedShortcut_ = shortcut;
    isPendingConfirmation_ = true;
    changed();
}

void TappelinSettingsPage::cancelCapture() {
    pendingCapturedShortcut_.reset();
    isPendingConfirmation_ = false;
    changed();
}

void TappelinSettingsPage::confirmPendingShortcut() {
    const auto confirmed = pendingCapturedShortcut_;
    setCurrentToggleShortcut(confirmed);
    savedToggleShortcut_ = confirmed;
    pendingCapturedShortcut_.reset();
    isPendingConfirmation_ = false;
    setRecording(false);
}

void TappelinSettingsPage::cancelPendingShortcut() {
    pendingCapturedShortcut_.reset();
    isPendingConfirmation_ = false;
    setRecording(false);
}

void TappelinSettingsPage::resetShortcut() {
    setCurrentToggleShortcut(std::nullopt);
    savedToggleShortcut_.reset();
    changed();
}

void TappelinSettingsPage::setCurrentToggleShortcut(const std::optional<keyvarn::ShortcutKey>& shortcut) {
    if (!shortcut) {
        StorageKeys.tappelinToggleShortcut.write(std::nullopt, defaults_);
    } else {
        const std::string text = base::writeJson(base::Json(*shortcut));
        StorageKeys.tappelinToggleShortcut.write(base::Bytes(text.begin(), text.end()), defaults_);
    }
    post(toggleShortcutChangedNotification);
}

}  // namespace tappelinsettings
