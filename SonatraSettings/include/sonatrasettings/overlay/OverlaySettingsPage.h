#pragma once

#include <sonatrasettings/overlay/OverlayPreviewLayout.h>

#include <platform/ui/Binding.h>

#include <array>
#include <string>

namespace sonatrasettings {

struct OverlayAppearance;
class OverlaySettingsModelProtocol;

// The overlay appearance page without its widgets: every control is a binding straight to one
// of the model's nine values, read from its one appearance value; the font sizes are written
// rounded to whole points. Main thread.
class OverlaySettingsPage {
public:
    struct StyleOption {
        const char* rawValue;
        const char* symbol;
        const char* titleKey;
    };
    static constexpr std::array<StyleOption, 3> styleOptions = {{
        {"siri", "siri", "Overlay.SiriStyleOption"},
        {"top", "arrow.up.to.line", "Overlay.TopPositionOption"},
        {"bottom", "arrow.down.to.line", "Overlay.BottomPositionOption"},
    }};

    // A row with a switch; its texts are keys of this library's table when `localizedTexts`,
    // else English shown as written.
    struct SwitchRow {
        const char* name;
        const char* title;
        const char* description;
        bool localizedTexts;
        bool OverlayAppearance::*value;
        void (OverlaySettingsModelProtocol::*set)(bool);
    };
    static const std::array<SwitchRow, 5>& switchRows();

    struct SliderRow {
        const char* name;
        const char* title;
        const char* description;
        double minimum, maximum;
        double OverlayAppearance::*value;
        void (OverlaySettingsModelProtocol::*set)(double);
    };
    static const std::array<SliderRow, 2>& sliderRows();

    static constexpr const char* fontFamilyLabel = "Font Family";

    explicit OverlaySettingsPage(OverlaySettingsModelProtocol& model) : model_(model) {}

    OverlaySettingsModelProtocol& model() const { return model_; }
    // Exactly what the preview shows, the model's current values.
    OverlayPreviewInputs previewInputs() const;
    static OverlayPreviewInputs previewInputs(const OverlayAppearance& appearance);

    platform::ui::Binding<std::string> styleSelection() const;
    platform::ui::Binding<bool> switchBinding(const SwitchRow& row) const;
    // Every value set is rounded half away from zero before it is written.
    platform::ui::Binding<double> sliderBinding(const SliderRow& row) const;
    platform::ui::Binding<std::string> fontSelection() const;

    // The stored size's integer part and the unit, "13 pt".
    static std::string fontSizeLabel(double size);

private:
    OverlaySettingsModelProtocol& model_;
};

}  // namespace sonatrasettings
