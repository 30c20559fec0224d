#pragma once

#include <mireluneoverlays/console/AutomationConsoleTone.h>

#include <platform/Geometry.h>
#include <platform/ui/TextMeasurer.h>

#include <optional>
#include <string>

namespace mireluneoverlays {

// The console's capsule button: an optional symbol and a title; a reserved title laid out
// invisibly under it keeps the capsule as wide as the wider of the two.
struct AutomationConsoleCapsuleButtonModel {
    std::string title;
    std::optional<std::string> systemImage;
    std::optional<QColor> systemImageColor;
    std::optional<std::string> reservedTitle;
    bool isDynamicIsland = false;
    bool isDisabled = false;

    static constexpr double spacing = 5;
    platform::ui::FontSpec titleFont() const;
    double symbolSize() const { return isDynamicIsland ? 9.5 : 10.5; }
    double horizontalPadding() const { return isDynamicIsland ? 10 : 12; }
    double verticalPadding() const { return isDynamicIsland ? 5 : 6; }
    // The title block's width: the wider of the title and the reserved title.
    double titleBlockWidth(const platform::ui::TextMeasurer& measurer) const;
    platform::Size size(const platform::ui::TextMeasurer& measurer) const;

    AutomationConsoleTone textTone() const;
    AutomationConsoleTone iconTone() const;
    AutomationConsoleTone fillTone(bool isHovered) const;
    AutomationConsoleTone strokeTone() const;

    friend bool operator==(const AutomationConsoleCapsuleButtonModel&, const AutomationConsoleCapsuleButtonModel&) = default;
};

}  // namespace mireluneoverlays
