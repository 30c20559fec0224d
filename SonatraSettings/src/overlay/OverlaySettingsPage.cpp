/*
 * Connects the overlay settings to the model without any widgets. Switches and sliders are
 * described by tables that pair a member of OverlayAppearance, for reading, with a model setter,
 * for writing, and the binding functions turn a row into a getter and setter for a control.
 * Nothing is cached here: each read asks the model again.
 */
#include <sonatrasettings/overlay/OverlaySettingsPage.h>

#include <sonatrasettings/OverlaySettingsModelProtocol.h>

#include <platform/ui/Appearance.h>

#include <algorithm>
#include <cmath>

namespace sonatrasettings {

// The order matters: the settings widget puts the first two rows above the font picker and the
// rest below it. The flag after the description tells whether the texts are keys of this module's
// strings or plain English passed to the platform's lookup.
const std::array<OverlaySettingsPage::SwitchRow, 5>& OverlaySettingsPage::switchRows() {
    static const std::array<SwitchRow, 5> rows = {{
        {"overlayAllScreensRow", "Overlay.AllScreensTitle", "Overlay.AllScreensDescription", true, &OverlayAppearance::overlayOnAllScreens,
         &OverlaySettingsModelProtocol::setOverlayOnAllScreens},
        {"overlaySoundEffectsRow", "Overlay.SoundEffectsTitle", "Overlay.SoundEffectsDescription", true, &OverlayAppearance::overlaySoundEffectsEnabled,
         &OverlaySettingsModelProtocol::setOverlaySoundEffectsEnabled},
        {"liquidGradientRow", "Liquid Gradient", "Apply the Liquid Gradient effect to overlay panels.", false,
         &OverlayAppearance::overlayLiquidGradientEnabled, &OverlaySettingsModelProtocol::setOverlayLiquidGradientEnabled},
        {"overlayPromptNameRow", "Show Polish Name", "Display the active Polish prompt name above realtime transcription.", false,
         &OverlayAppearance::showOverlayPromptName, &OverlaySettingsModelProtocol::setShowOverlayPromptName},
        {"overlayMicrophoneNameRow", "Show Microphone Name", "Display the active microphone name beside the overlay waveform.", false,
         &OverlayAppearance::showOverlayMicrophoneName, &OverlaySettingsModelProtocol::setShowOverlayMicrophoneName},
    }};
    return rows;
}

// The limits also appear in the description texts, so a change to one needs the other.
const std::array<OverlaySettingsPage::SliderRow, 2>& OverlaySettingsPage::sliderRows() {
    static const std::array<SliderRow, 2> rows = {{
        {"transcriptionFontSizeRow", "Transcription Font Size", "Adjust the realtime transcription font size (10 to 70)", 10, 70,
         &OverlayAppearance::transcriptionFontSize, &OverlaySettingsModelProtocol::setTranscriptionFontSize},
        {"panelFontSizeRow", "Panel Font Size", "Adjust the font size of the panel text and buttons (10 to 30)", 10, 30, &OverlayAppearance::panelFontSize,
         &OverlaySettingsModelProtocol::setPanelFontSize},
    }};
    return rows;
}

OverlayPreviewInputs OverlaySettingsPage::previewInputs() const { return previewInputs(model_.overlayAppearance()); }

OverlayPreviewInputs OverlaySettingsPage::previewInputs(const OverlayAppearance& appearance) {
    return {appearance.overlayStyle,          appearance.transcriptionFontSize,     appearance.overlayFontName,
            appearance.showOverlayPromptName, appearance.showOverlayMicrophoneName, appearance.overlayLiquidGradientEnabled};
}

platform::ui::Binding<std::string> OverlaySettingsPage::styleSelection() const {
    // Both functions hold this, so the page must outlive the bindings it gives out.
    return {[this] { return model_.overlayStyle(); }, [this](const std::string& style) { model_.setOverlayStyle(style); }};
}

platform::ui::Binding<bool> OverlaySettingsPage::switchBinding(const SwitchRow& row) const {
    // The member pointers are copied out of the row, so the binding does not depend on the row
    // itself.
    return {[this, value = row.value] { return model_.overlayAppearance().*value; }, [this, set = row.set](const bool& on) { (model_.*set)(on); }};
}

platform::ui::Binding<double> OverlaySettingsPage::sliderBinding(const SliderRow& row) const {
    return {[this, value = row.value] { return model_.overlayAppearance().*value; },
            [this, set = row.set](const double& size) { (model_.*set)(std::round(size)); }};
}

platform::ui::Binding<std::string> OverlaySettingsPage::fontSelection() const {
    return {[this] { return model_.overlayFontName(); }, [this](const std::string& name) { model_.setOverlayFontName(name); }};
}

std::string OverlaySettingsPage::fontSizeLabel(double size) {
    // A size no integer holds shows as the nearest one rather than as undefined behaviour.
    const double whole = std::isnan(size) ? 0 : std::clamp(std::trunc(size), -9.0e18, 9.0e18);
    return platform::ui::localized("%lld pt", {std::to_string(static_cast<long long>(whole))});
}

}  // namespace sonatrasettings
