#pragma once

#include <keyvarn/KeyvarnStyle.h>

#include <platform/ui/Appearance.h>
#include <platform/ui/Paint.h>
#include <platform/ui/TextMeasurer.h>

#include <QColor>

#include <optional>
#include <string>
#include <vector>

namespace keyvarn {

// One key of a shortcut drawn as a keycap: what it shows and how it is filled, edged and shadowed.
struct KeycapView {
    struct SidedModifierParts {
        std::string side;
        std::string symbol;
        friend bool operator==(const SidedModifierParts&, const SidedModifierParts&) = default;
    };
    // A symbol image or a text, in its font.
    struct Piece {
        bool isSymbol = false;
        std::string text;  // the symbol's name for a symbol
        platform::ui::FontSpec font;
        friend bool operator==(const Piece&, const Piece&) = default;
    };
    struct Appearance {
        std::optional<QColor> fill;
        QColor border;
        double borderWidth = 1;
        platform::ui::Shadow shadow;
    };

    static constexpr double cornerRadius = 4;
    static constexpr double horizontalPadding = 5;
    static constexpr double verticalPadding = 3;
    static constexpr double spacing = 2;

    std::string label;
    bool isInSetupMode = false;

    // "M" and digits: a mouse button.
    bool isMouseButton() const;
    // "L " or "R " before a modifier's name.
    std::optional<SidedModifierParts> sidedModifierParts() const;
    std::vector<Piece> content() const;
    Appearance appearance(platform::ui::ColorScheme scheme, KeyvarnStyle::Color highlight) const;
};

}  // namespace keyvarn
