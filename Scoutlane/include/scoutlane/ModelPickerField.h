#pragma once

#include <scoutlane/ModelSearchPanel.h>
#include <scoutlane/ModelSearchProviderScope.h>

#include <keelbase/providers/AIModelReference.h>
#include <platform/ui/Animation.h>
#include <platform/ui/Appearance.h>
#include <platform/ui/Binding.h>
#include <platform/ui/TextMeasurer.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace scoutlane {

// The compact field that shows the chosen model and opens the search panel below itself.
class ModelPickerField {
public:
    static constexpr double logoWidth = 30;
    static constexpr double magnifyWidth = 32;
    static constexpr double dividerWidth = 1;
    static constexpr double textFieldHorizontalPadding = 16;
    static constexpr double height = 30;
    static constexpr double panelWidth = 340;
    static constexpr double panelHeight = 420;
    static platform::ui::FontSpec textFieldFont() { return platform::ui::FontSpec::system(12); }

    ModelPickerField(std::string displayText, std::string placeholder, double minWidth, double maxWidth,
                     std::optional<std::string> providerID, std::vector<keelbase::AIModelReference> availableModels,
                     std::vector<ModelSearchProviderScope> providerScopes,
                     platform::ui::Binding<std::optional<std::string>> selectedModelID,
                     std::function<void(const keelbase::AIModelReference&)> onSelect);

    // The shown text: the display text, or the placeholder while that is empty.
    const std::string& shownText() const;
    bool showsPlaceholder() const { return displayText_.empty(); }
    double textFieldWidth(const platform::ui::TextMeasurer& measurer = platform::ui::TextMeasurer::shared()) const;
    double width(const platform::ui::TextMeasurer& measurer = platform::ui::TextMeasurer::shared()) const;
    const std::optional<std::string>& providerID() const { return providerID_; }

    // Black in the dark scheme, white otherwise, as 0xRRGGBB.
    static unsigned backgroundColor(platform::ui::ColorScheme scheme);
    // The border's opacity for a hover amount of 0 (outside) to 1 (inside), which follows the
    // pointer on `hoverAnimation`.
    static double borderOpacity(double hover);
    static platform::ui::Animation hoverAnimation() { return platform::ui::Animation::spring(0.15, 0.85); }

    bool isSearchPresented() const { return isSearchPresented_; }
    void click() { isSearchPresented_ = true; }
    void dismiss() { isSearchPresented_ = false; }
    // The inputs of a new panel; its picks reach the owner once and close the popover.
    ModelSearchPanelInputs panelInputs();

private:
    std::string displayText_;
    std::string placeholder_;
    double minWidth_;
    double maxWidth_;
    std::optional<std::string> providerID_;
    std::vector<keelbase::AIModelReference> availableModels_;
    std::vector<ModelSearchProviderScope> providerScopes_;
    platform::ui::Binding<std::optional<std::string>> selectedModelID_;
    std::function<void(const keelbase::AIModelReference&)> onSelect_;
    bool isSearchPresented_ = false;
};

}  // namespace scoutlane
