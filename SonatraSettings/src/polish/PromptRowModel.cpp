#include <sonatrasettings/polish/PromptRowModel.h>

#include <base/Text.h>

#include <algorithm>

namespace sonatrasettings {

PromptRowModel::PromptRowModel(const keelbase::TranscriptionPrompt& prompt,
                               const std::vector<keelbase::AIModelReference>& availableAIModels)
    : displayName(prompt.displayName),
      modelDisplayName(sonatrasettings::modelDisplayName(prompt.modelOverrideID, availableAIModels)),
      keycaps(prompt.keyboardShortcut ? shortcutKeycaps(*prompt.keyboardShortcut) : std::vector<std::string>{}) {}

std::optional<std::string> modelDisplayName(const std::optional<std::string>& modelOverrideID,
                                            const std::vector<keelbase::AIModelReference>& availableAIModels) {
    if (!modelOverrideID) return std::nullopt;
    const auto model = std::ranges::find(availableAIModels, *modelOverrideID, &keelbase::AIModelReference::id);
    if (model == availableAIModels.end()) return *modelOverrideID;
    std::string name = model->displayName;
    for (const char* separator : {"/", ":", " "}) {
        const auto prefix = model->providerID + separator;
        const auto length = base::graphemeCount(prefix);
        if (!base::lowercased(name).starts_with(base::lowercased(prefix))) continue;
        name = base::trimmedBlanks(std::string_view(name).substr(base::graphemePrefix(name, length).size()));
    }
    return name;
}

std::vector<std::string> shortcutKeycaps(const keyvarn::ShortcutKey& shortcut) {
    auto keycaps = shortcut.modifierKeycaps(true);
    if (auto input = shortcut.inputKeycapLabel()) keycaps.push_back(std::move(*input));
    return keycaps;
}

std::optional<SidedModifierParts> sidedModifierParts(std::string_view label) {
    if (base::graphemeCount(label) < 3) return std::nullopt;
    if (!label.starts_with("L ") && !label.starts_with("R ")) return std::nullopt;
    return SidedModifierParts{std::string(label.substr(0, 1)), std::string(label.substr(2))};
}

KeycapColors keycapColors(platform::ui::ColorScheme scheme) {
    if (scheme == platform::ui::ColorScheme::dark) return {QColor::fromRgbF(1, 1, 1, 0.08f), QColor::fromRgbF(1, 1, 1, 0.10f)};
    return {QColor::fromRgbF(0, 0, 0, 0.04f), QColor::fromRgbF(0, 0, 0, 0.07f)};
}

}  // namespace sonatrasettings
