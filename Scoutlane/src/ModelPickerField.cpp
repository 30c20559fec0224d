/*
 * Holds the state and measurements of the model picker field, apart from any widget. The field's
 * width follows its text within given bounds, and the shown text falls back to the placeholder.
 * For the search panel it supplies inputs whose selection callback reports the choice and then
 * marks the search as closed.
 */
#include <scoutlane/ModelPickerField.h>

#include <algorithm>
#include <cmath>

namespace scoutlane {

ModelPickerField::ModelPickerField(std::string displayText, std::string placeholder, double minWidth, double maxWidth,
                                   std::optional<std::string> providerID,
                                   std::vector<keelbase::AIModelReference> availableModels,
                                   std::vector<ModelSearchProviderScope> providerScopes,
                                   platform::ui::Binding<std::optional<std::string>> selectedModelID,
                                   std::function<void(const keelbase::AIModelReference&)> onSelect)
    : displayText_(std::move(displayText)),
      placeholder_(std::move(placeholder)),
      minWidth_(minWidth),
      maxWidth_(maxWidth),
      providerID_(std::move(providerID)),
      availableModels_(std::move(availableModels)),
      providerScopes_(std::move(providerScopes)),
      selectedModelID_(std::move(selectedModelID)),
      onSelect_(std::move(onSelect)) {}

const std::string& ModelPickerField::shownText() const { return displayText_.empty() ? placeholder_ : displayText_; }

double ModelPickerField::textFieldWidth(const platform::ui::TextMeasurer& measurer) const {
    // The bounds apply to the whole field, so the logo, divider and magnifier are taken off first.
    // With 60 for these and bounds of 120 and 200, a measured 50 is raised to 60, which makes the
    // whole field 120 wide.
    const double fixedPart = logoWidth + dividerWidth + magnifyWidth;
    const double measured = std::ceil(measurer.width(shownText(), textFieldFont())) + textFieldHorizontalPadding;
    // The minimum first, then the maximum, so the maximum wins when the bounds cross.
    return std::min(std::max(measured, minWidth_ - fixedPart), maxWidth_ - fixedPart);
}

double ModelPickerField::width(const platform::ui::TextMeasurer& measurer) const {
    return textFieldWidth(measurer) + logoWidth + dividerWidth + magnifyWidth;
}

unsigned ModelPickerField::backgroundColor(platform::ui::ColorScheme scheme) {
    return scheme == platform::ui::ColorScheme::dark ? 0x000000u : 0xffffffu;
}

// Runs linearly from 0.08 at rest to 0.18 fully hovered; halfway through the animation it is 0.13.
double ModelPickerField::borderOpacity(double hover) { return 0.08 + (0.18 - 0.08) * hover; }

// The callback holds a pointer to this field, so the field must neither move nor be destroyed
// while a panel uses these inputs.
ModelSearchPanelInputs ModelPickerField::panelInputs() {
    return {availableModels_, providerScopes_, selectedModelID_, providerID_,
            [this](const keelbase::AIModelReference& model) {
                // The caller's callback runs while the search still counts as presented, and may
                // be empty.
                if (onSelect_) onSelect_(model);
                isSearchPresented_ = false;
            }};
}

}  // namespace scoutlane
