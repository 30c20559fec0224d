#pragma once

#include <keyvarn/ShortcutKey.h>
#include <keyvarn/controls/ShortcutCaptureField.h>
#include <tappelin/TappelinSound.h>

#include <platform/ui/Animation.h>
#include <platform/ui/Binding.h>
#include <platform/ui/Notifier.h>

#include <array>
#include <optional>
#include <string>
#include <utility>

namespace platform {
class UserDefaults;
}

namespace tappelinsettings {

class TappelinSettingsModelProtocol;

// The on-screen keyboard's settings page: the preview's halo colour, the keyboard theme, the
// touch glow, animations, size, touch-surface speed, key-press burst, the shortcut that shows and
// hides the keyboard, key sounds and simulated typing. Live values go through the model; the
// appearance and sound settings are written to the user defaults, each before the notification
// that tells the keyboard to read it again. Its own state is read from the defaults once, at
// creation, and announced through changes(). Drawn by TappelinSettingsPageWidget. Main thread.
class TappelinSettingsPage {
public:
    struct HaloColor {
        const char* name;  // what is stored
        const char* rgb;   // #rrggbb
    };
    static constexpr std::array<HaloColor, 6> haloColors{{
        {"yellow", "#ffcc00"},
        {"green", "#34c759"},
        {"cyan", "#32ade6"},
        {"blue", "#007aff"},
        {"purple", "#af52de"},
        {"white", "#ffffff"},
    }};

    static constexpr double previewWidth = 350;
    static constexpr double previewHeight = 144;
    static constexpr double previewPickerSpacing = 18;
    static constexpr double pickerTopPadding = 8;
    static constexpr double dotSpacing = 16;
    static constexpr double selectedDotScale = 1.12;
    static constexpr double previewTopPadding = 32;
    static constexpr double previewBottomPadding = 28;
    static constexpr double rowsBottomPadding = 28;
    static constexpr double dividerInset = 18;
    static constexpr double rowHorizontalPadding = 18;
    static constexpr double rowVerticalPadding = 10;
    static constexpr double rowTextSpacing = 2;
    static constexpr double themeButtonSpacing = 20;
    static constexpr double valueLabelWidth = 38;
    static constexpr double sliderRowSpacing = 8;
    static constexpr double sizeSliderWidth = 160;
    static constexpr double trackpadSliderWidth = 160;
    static constexpr double typingSliderWidth = 80;
    static constexpr double toggleRowSpacing = 12;
    static constexpr double soundPickerWidth = 120;
    static constexpr double shortcutFieldWidth = 220;
    static constexpr std::pair<double, double> trackpadSpeedRange{0.1, 2.0};
    static constexpr std::pair<double, double> typingSpeedRange{0.2, 3.0};
    static constexpr double standardTrackpadSpeed = 1.5;
    static constexpr const char* simulateTypingTitle = "Simulate Typing Entry";
    static constexpr const char* simulateTypingDescription =
        "Simulate realistic keystrokes character-by-character when injecting voice input (pinyin letters for Chinese, hiragana "
        "for Japanese, and word-paced typing for English).";
    static constexpr const char* assignShortcutTitle = "Assign Shortcut";
    static constexpr const char* toggleShortcutChangedNotification = "SiriRemoteKeyboardToggleShortcutChanged";
    static platform::ui::Animation dotAnimation() { return platform::ui::Animation::spring(0.25, 0.6); }

    explicit TappelinSettingsPage(TappelinSettingsModelProtocol& model, platform::UserDefaults& defaults);
    explicit TappelinSettingsPage(TappelinSettingsModelProtocol& model);
    TappelinSettingsPage(const TappelinSettingsPage&) = delete;
    TappelinSettingsPage& operator=(const TappelinSettingsPage&) = delete;

    TappelinSettingsModelProtocol& model() const { return model_; }
    // The page's own state; the model announces its values itself.
    platform::ui::Notifier& changes() { return changes_; }

    // A whole number, cut toward zero, and "%"; none for a value that is not finite or too large.
    static std::optional<std::string> percentText(double percent);
    static std::string title(const char* key);
    static std::string description(const char* key);

    // The preview's halo colour dots.
    const std::string& haloColorName() const { return haloColorName_; }
    double dotScale(const std::string& name) const { return name == haloColorName_ ? selectedDotScale : 1.0; }
    // "Cyan key halo": the name with its first letter in upper case.
    static std::string haloColorTooltip(const std::string& name);
    // Stores the name, posts the halo colour change, then selects it; also for the selected dot.
    void chooseHaloColor(const std::string& name);

    // The theme row: the buttons move the bound selection, then call chooseTheme.
    const std::string& themeMode() const { return themeMode_; }
    platform::ui::Binding<std::string> themeSelection();
    void chooseTheme(const std::string& tag);

    // The two switches shown from the stored value at each drawing.
    bool isTouchGlowOn() const;
    void setTouchGlow(bool on);
    bool isKeyPressBurstOn() const;
    void setKeyPressBurst(bool on);
    bool isKeyboardAnimationsEnabled() const;
    void setKeyboardAnimationsEnabled(bool enabled);

    // The size row: a slider over the model's bounds, none while they are the wrong way round
    // or not finite; the label shows where the width lies between them, 0 to 100.
    std::optional<std::pair<double, double>> keyboardSizeRange() const;
    std::optional<std::string> keyboardSizeText() const;
    platform::ui::Binding<double> keyboardWidthBinding();

    std::optional<std::string> trackpadSpeedText() const;
    platform::ui::Binding<double> trackpadSpeedBinding();
    void resetTrackpadSpeed();

    // The sound row: the picker shows only while key sounds are on.
    bool keyboardSoundEffectsEnabled() const { return keyboardSoundEffectsEnabled_; }
    void setKeyboardSoundEffectsEnabled(bool enabled);
    bool showsSoundPicker() const { return keyboardSoundEffectsEnabled_; }
    tappelin::TappelinSound selectedKeyboardSound() const { return selectedKeyboardSound_; }
    static std::string soundOptionTitle(tappelin::TappelinSound sound);
    // A different sound is stored, then previewed once; the held one does nothing.
    void selectKeyboardSound(tappelin::TappelinSound sound);

    // The simulated typing row: the speed shows only while typing is on.
    bool isSimulateTypingEnabled() const;
    void setSimulateTypingEnabled(bool enabled);
    bool showsTypingSpeed() const { return isSimulateTypingEnabled(); }
    std::optional<std::string> typingSpeedText() const;
    platform::ui::Binding<double> typingSpeedBinding();

    // The toggle shortcut: idle, recording (the recorder is up) and pending (a captured chord
    // awaits confirmation, the recorder still up).
    bool isRecordingToggleShortcut() const { return isRecordingToggleShortcut_; }
    const std::optional<keyvarn::ShortcutKey>& pendingCapturedShortcut() const { return pendingCapturedShortcut_; }
    bool isPendingConfirmation() const { return isPendingConfirmation_; }
    const std::optional<keyvarn::ShortcutKey>& savedToggleShortcut() const { return savedToggleShortcut_; }
    // The field's row, with its four callbacks into the page.
    keyvarn::ShortcutCaptureField shortcutField();
    // The recorder's switch and its two reports.
    platform::ui::Binding<bool> recordingBinding();
    void captureShortcut(const keyvarn::ShortcutKey& shortcut);
    void cancelCapture();
    void focusShortcutField();
    void confirmPendingShortcut();
    void cancelPendingShortcut();
    void resetShortcut();

private:
    // Stores the shortcut's JSON form (or removes the key for none), then posts its change.
    void setCurrentToggleShortcut(const std::optional<keyvarn::ShortcutKey>& shortcut);
    void setRecording(bool recording);
    void changed() { changes_.notify(); }

    TappelinSettingsModelProtocol& model_;
    platform::UserDefaults& defaults_;
    std::string haloColorName_;
    std::string themeMode_;
    bool isRecordingToggleShortcut_ = false;
    std::optional<keyvarn::ShortcutKey> pendingCapturedShortcut_;
    bool isPendingConfirmation_ = false;
    std::optional<keyvarn::ShortcutKey> savedToggleShortcut_;
    bool keyboardSoundEffectsEnabled_;
    tappelin::TappelinSound selectedKeyboardSound_;
    platform::ui::Notifier changes_;
};

}  // namespace tappelinsettings
