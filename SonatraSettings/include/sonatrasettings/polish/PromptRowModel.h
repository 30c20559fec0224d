#pragma once

#include <keelbase/catalogue/TranscriptionPrompt.h>
#include <keelbase/providers/AIModelReference.h>

#include <platform/ui/Appearance.h>

#include <QColor>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sonatrasettings {

// What one prompt row shows: the name, the override model's name, the shortcut's keycaps.
struct PromptRowModel {
    std::string displayName;
    std::optional<std::string> modelDisplayName;
    std::vector<std::string> keycaps;

    PromptRowModel(const keelbase::TranscriptionPrompt& prompt, const std::vector<keelbase::AIModelReference>& availableAIModels);
};

// The override model's name as a row shows it: the first available model of that id, its
// display name without a leading "<provider>/", "<provider>:" or "<provider> " (case-insensitive,
// each in turn), trimmed of spaces and tabs; the raw id when no model has it; none without an
// override.
std::optional<std::string> modelDisplayName(const std::optional<std::string>& modelOverrideID,
                                            const std::vector<keelbase::AIModelReference>& availableAIModels);

// The modifier keycaps with their sides, then the key or mouse button.
std::vector<std::string> shortcutKeycaps(const keyvarn::ShortcutKey& shortcut);

// A keycap label "L <symbol>" or "R <symbol>" split into its side and symbol.
struct SidedModifierParts {
    std::string side;
    std::string symbol;
    friend bool operator==(const SidedModifierParts&, const SidedModifierParts&) = default;
};
std::optional<SidedModifierParts> sidedModifierParts(std::string_view label);

// A keycap's fill and border for the colour scheme.
struct KeycapColors {
    QColor fill;
    QColor border;
    friend bool operator==(const KeycapColors&, const KeycapColors&) = default;
};
KeycapColors keycapColors(platform::ui::ColorScheme scheme);

}  // namespace sonatrasettings
