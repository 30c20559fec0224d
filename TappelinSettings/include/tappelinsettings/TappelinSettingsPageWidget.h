#pragma once

#include <tappelinsettings/TappelinSettingsPage.h>

#include <keyvarn/controls/KeyCaptureEngine.h>

#include <platform/ui/AnimatedValue.h>

#include <QWidget>

#include <map>
#include <memory>
#include <string>
#include <vector>

class QAbstractButton;
class QComboBox;
class QLabel;
class QVBoxLayout;

namespace keyvarn {
class HotkeyRecorderMount;
class ShortcutCaptureFieldWidget;
}  // namespace keyvarn
namespace platform::ui {
class CleanSlider;
class ThemeOptionButton;
}  // namespace platform::ui
namespace tappelin {
class ScaleContainer;
}

namespace tappelinsettings {

class HaloDotButton;

// Draws a TappelinSettingsPage, which it owns: the scaled keyboard preview over the halo colour
// dots, then the nine rows, each a title and description with its control on the trailing side.
// It redraws on the page's and the model's changes; the shortcut recorder and its zero-size key
// view exist only while the page records. Main thread.
class TappelinSettingsPageWidget final : public QWidget {
    Q_OBJECT

public:
    explicit TappelinSettingsPageWidget(std::unique_ptr<TappelinSettingsPage> page,
                                        keyvarn::KeyCaptureEngine::Sources sources = keyvarn::KeyCaptureEngine::Sources::system(),
                                        QWidget* parent = nullptr);
    ~TappelinSettingsPageWidget() override;

    TappelinSettingsPage& page() const { return *page_; }

    // The parts, for tests and for people driving the page.
    tappelin::ScaleContainer* preview() const { return preview_; }
    HaloDotButton* haloDot(const std::string& name) const { return dots_.at(name); }
    platform::ui::ThemeOptionButton* themeButton(const std::string& tag) const { return themes_.at(tag); }
    QAbstractButton* touchGlowSwitch() const { return touchGlow_; }
    QAbstractButton* animationsSwitch() const { return animations_; }
    QAbstractButton* keyPressBurstSwitch() const { return burst_; }
    QLabel* keyboardSizeLabel() const { return sizeLabel_; }
    platform::ui::CleanSlider* keyboardSizeSlider() const { return sizeSlider_; }
    QLabel* trackpadSpeedLabel() const { return trackpadLabel_; }
    platform::ui::CleanSlider* trackpadSpeedSlider() const { return trackpadSlider_; }
    QAbstractButton* resetTrackpadSpeedButton() const { return reset_; }
    keyvarn::ShortcutCaptureFieldWidget* shortcutField() const { return shortcut_; }
    // Null while the page does not record.
    QWidget* recorderView() const;
    QComboBox* soundPicker() const { return soundPicker_; }
    QAbstractButton* soundSwitch() const { return sound_; }
    QWidget* typingSpeed() const { return typingSpeed_; }
    QLabel* typingSpeedLabel() const { return typingLabel_; }
    platform::ui::CleanSlider* typingSpeedSlider() const { return typingSlider_; }
    QAbstractButton* typingSwitch() const { return typing_; }
    // The eight dividers between the rows.
    const std::vector<QWidget*>& rowDividers() const { return dividers_; }

private:
    QWidget* previewBlock();
    QWidget* rowsBlock();
    QWidget* row(const std::string& title, const std::string& description, QWidget* control);
    QWidget* themeControl();
    QWidget* sizeControl();
    QWidget* trackpadControl();
    QWidget* soundControl();
    QWidget* typingControl();
    QAbstractButton* makeSwitch(std::function<void(bool)> changed);
    void refresh();
    void refreshSizeSlider();
    void refreshTypingSpeed();
    void refreshRecorder();

    std::unique_ptr<TappelinSettingsPage> page_;
    tappelin::ScaleContainer* preview_ = nullptr;
    std::map<std::string, HaloDotButton*> dots_;
    std::map<std::string, platform::ui::ThemeOptionButton*> themes_;
    QAbstractButton* touchGlow_ = nullptr;
    QAbstractButton* animations_ = nullptr;
    QAbstractButton* burst_ = nullptr;
    QWidget* sizeControl_ = nullptr;
    QLabel* sizeLabel_ = nullptr;
    platform::ui::CleanSlider* sizeSlider_ = nullptr;
    std::optional<std::pair<double, double>> sizeSliderRange_;
    QLabel* trackpadLabel_ = nullptr;
    platform::ui::CleanSlider* trackpadSlider_ = nullptr;
    QAbstractButton* reset_ = nullptr;
    keyvarn::ShortcutCaptureFieldWidget* shortcut_ = nullptr;
    std::unique_ptr<keyvarn::HotkeyRecorderMount> recorder_;
    QComboBox* soundPicker_ = nullptr;
    QAbstractButton* sound_ = nullptr;
    QWidget* typingSpeed_ = nullptr;
    QLabel* typingLabel_ = nullptr;
    platform::ui::CleanSlider* typingSlider_ = nullptr;
    QAbstractButton* typing_ = nullptr;
    // The speed's entrance: 0 hidden at the trailing edge, 1 in place.
    platform::ui::AnimatedValue<double> typingEntrance_;
    std::vector<QWidget*> dividers_;
};

}  // namespace tappelinsettings
