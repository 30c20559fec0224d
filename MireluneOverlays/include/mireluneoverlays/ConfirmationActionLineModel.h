#pragma once

#include <platform/Geometry.h>
#include <platform/ui/TextMeasurer.h>

#include <string>

namespace mireluneoverlays {

// One hint line of the confirmation card: a symbol and a text at their natural width, in an
// outline that shows only under the pointer (it is always laid out, so the size never changes).
struct ConfirmationActionLineModel {
    std::string systemImageName;
    std::string text;
    double fontSize = 10.5;

    static constexpr double spacing = 6;
    static constexpr double horizontalPadding = 6;
    static constexpr double verticalPadding = 4;
    static constexpr double cornerRadius = 6;
    platform::ui::FontSpec font() const { return platform::ui::FontSpec::system(fontSize, platform::ui::semiboldWeight); }
    platform::Size size(const platform::ui::TextMeasurer& measurer) const;
    // The outline's opacity over the border colour.
    static double borderOpacity(bool isHovered) { return isHovered ? 0.85 : 0; }
};

}  // namespace mireluneoverlays
