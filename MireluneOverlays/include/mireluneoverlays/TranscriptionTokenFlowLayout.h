#pragma once

#include <platform/Geometry.h>

#include <optional>
#include <vector>

namespace mireluneoverlays {

enum class TextAlignment { leading, center, trailing };

// Sets the tokens of the live transcript in wrapped lines with the caret after the last one.
// The subviews are given by their ideal sizes, tokens in text order and the caret last. Lengths
// in points, top-left origin.
struct TranscriptionTokenFlowLayout {
    double spacing = 5;
    double lineSpacing = 3;
    // How far a line may run past the offered width before the next token wraps.
    double wrapSlack = 4;
    TextAlignment lineAlignment = TextAlignment::leading;
    double caretSpacing = 2;

    // No proposed width puts every token on one line.
    platform::Size sizeThatFits(std::optional<double> proposedWidth, const std::vector<platform::Size>& subviews) const;
    // The frame of every subview, in order, within `bounds`.
    std::vector<platform::Rect> placeSubviews(const platform::Rect& bounds, const std::vector<platform::Size>& subviews) const;
};

}  // namespace mireluneoverlays
