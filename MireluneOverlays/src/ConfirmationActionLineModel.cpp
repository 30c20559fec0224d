/*
 * Adds up the button's size from a square icon as high as the font size, the gap, the measured
 * text and the padding on both sides.
 */
#include <mireluneoverlays/ConfirmationActionLineModel.h>

#include <algorithm>

namespace mireluneoverlays {

platform::Size ConfirmationActionLineModel::size(const platform::ui::TextMeasurer& measurer) const {
    const double width = fontSize + spacing + measurer.width(text, font());
    const double height = std::max(fontSize, measurer.lineHeight(font()));
    return {width + 2 * horizontalPadding, height + 2 * verticalPadding};
}

}  // namespace mireluneoverlays
