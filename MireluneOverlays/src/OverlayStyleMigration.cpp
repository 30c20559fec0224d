/*
 * Converts the older overlay settings, a style and a separate position, into one style value, once
 * per settings store. runIfNeeded reads the stored values, lets resolve choose and then sets a
 * flag that stops later runs.
 */
#include <mireluneoverlays/OverlayStyleMigration.h>

#include <mirelunestorage/StorageKeys.h>

#include <array>
#include <string_view>

namespace mireluneoverlays::OverlayStyleMigration {

namespace {

bool isLegacyAppearance(const std::optional<std::string>& style) {
    static constexpr std::array<std::string_view, 4> appearances{"standard", "dark", "light", "system"};
    if (!style) return true;
    for (const std::string_view appearance : appearances)
        if (*style == appearance) return true;
    return false;
}

// Only a value stored under the key, never the registered default, and only text.
std::optional<std::string> storedText(const platform::UserDefaults& defaults, const std::string& name) {
    if (!defaults.contains(name)) return std::nullopt;
    const auto value = defaults.value(name);
    if (const auto* text = value ? std::get_if<std::string>(&*value) : nullptr) return *text;
    return std::nullopt;
}

}  // namespace

// The island wins from either setting, then "siri". A legacy style hands the choice to the
// position, so "dark" with "bottom" gives "bottom"; other text becomes "siri".
std::string resolve(const std::optional<std::string>& style, const std::optional<std::string>& position) {
    if (style == "dynamicIsland" || position == "dynamicIsland") return "dynamicIsland";
    if (style == "siri") return "siri";
    if (isLegacyAppearance(style)) return position == "bottom" ? "bottom" : "top";
    return "siri";
}

void runIfNeeded(platform::UserDefaults& defaults) {
    const auto& keys = mirelunestorage::StorageKeys;
    // The flag matters because resolve cannot be repeated on its own result: a migrated "top" is
    // no legacy appearance and would turn into "siri".
    if (keys.overlayStyleMigratedV2.read(defaults)) return;
    const std::string styleName(keys.overlayStyle.name());
    const auto style = storedText(defaults, styleName);
    const auto position = keys.legacyOverlayPosition.read(defaults);
    // With neither key stored, nothing is written and the style's default stays in force.
    if (defaults.contains(styleName) || keys.legacyOverlayPosition.isStored(defaults)) keys.overlayStyle.write(resolve(style, position), defaults);
    keys.overlayStyleMigratedV2.write(true, defaults);
}

}  // namespace mireluneoverlays::OverlayStyleMigration
