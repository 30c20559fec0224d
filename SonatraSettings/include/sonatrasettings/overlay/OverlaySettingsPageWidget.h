/*
 * Puts widgets on the bindings of an OverlaySettingsPage, which it holds by value. The switches,
 * sliders and slider labels are found by row name, while the style buttons sit in a plain list.
 */
#pragma once

#include <sonatrasettings/OverlayAppearance.h>
#include <sonatrasettings/overlay/OverlaySettingsPage.h>

#include <QWidget>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAbstractButton;
class QLabel;

namespace platform::ui {
class CleanSlider;
class SettingsOptionButton;
}  // namespace platform::ui

namespace sonatrasettings {

class FontPickerWidget;
class OverlayScreenPreview;
class SonatraSettingsContainerModel;
class SonatraSettingsContainerState;

// The overlay appearance page: the screen preview above the nine setting rows. It re-reads the
// model on every change; refreshes block the controls' signals, so only user input writes.
// Main thread.
class OverlaySettingsPageWidget final : public QWidget {
    Q_OBJECT

public:
    explicit OverlaySettingsPageWidget(OverlaySettingsModelProtocol& model, QWidget* parent = nullptr);
    ~OverlaySettingsPageWidget() override;

    static QWidget* make(SonatraSettingsContainerModel& model, const std::shared_ptr<SonatraSettingsContainerState>& state);

    const OverlaySettingsPage& page() const { return page_; }
    OverlayScreenPreview* preview() const { return preview_; }
    const std::vector<platform::ui::SettingsOptionButton*>& styleButtons() const { return styleButtons_; }
    // By row name ("overlayAllScreensRow", "transcriptionFontSizeRow", ...).
    QAbstractButton* switchOf(const std::string& row) const { return switches_.at(row); }
    // Like the other lookups by name, this throws std::out_of_range for a name the map lacks
    // instead of adding a null entry.
    platform::ui::CleanSlider* sliderOf(const std::string& row) const { return sliders_.at(row); }
    QLabel* sliderLabelOf(const std::string& row) const { return sliderLabels_.at(row); }
    FontPickerWidget* fontPicker() const { return fontPicker_; }

private:
    QWidget* settingRow(const char* name, const std::string& title, const std::string& description, QWidget* control);
    void refresh();

    // Keeps a reference to the model, not a copy, so the model must outlive this widget.
    OverlaySettingsPage page_;
    // Empty until an appearance is stored, which keeps "none yet" distinct from default values.
    std::optional<OverlayAppearance> shown_;
    OverlayScreenPreview* preview_ = nullptr;
    std::vector<platform::ui::SettingsOptionButton*> styleButtons_;
    // The maps hold plain pointers and delete no control, so an entry dangles once its control is
    // destroyed.
    std::map<std::string, QAbstractButton*> switches_;
    std::map<std::string, platform::ui::CleanSlider*> sliders_;
    // A slider value of 13.5 is written through the page's binding as 14, for which fontSizeLabel
    // gives "14 pt".
    std::map<std::string, QLabel*> sliderLabels_;
    FontPickerWidget* fontPicker_ = nullptr;
};

}  // namespace sonatrasettings
