#pragma once

#include <tappelin/KeyCapView.h>

#include <platform/ui/Paint.h>

#include <QColor>
#include <QMarginsF>
#include <QSizeF>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tappelin {

// What a key cap shows on its face, chosen by the first rule that applies: the option layer of
// the active layout, a symbol pair, a letter, a function key's icon, then by key code. Sizes are
// points at the cap's scale; each element is placed by its alignment inside the cap, inset by
// its padding.
struct KeyCapLegend {
    enum class Rule { optionLayer, symbolPair, letter, functionKey, byKeyCode };

    struct Element {
        enum class Kind { text, symbol, bar, indicator };
        Kind kind = Kind::text;
        std::string content;          // the text, or the symbol's name
        double fontSize = 0;          // text size, or the symbol's point size
        int weight = 0;               // QFont::Weight; 0: default weight
        std::optional<QColor> color;  // none: the cap's legend colour
        Qt::Alignment alignment = Qt::AlignCenter;
        QMarginsF padding;
        double minimumScaleFactor = 1;  // a text may shrink to this fraction to fit on one line
        QSizeF size;                    // of a bar or indicator
        std::optional<platform::ui::Shadow> shadow;
        friend bool operator==(const Element&, const Element&) = default;
    };

    Rule rule = Rule::byKeyCode;
    std::vector<Element> elements;

    static KeyCapLegend of(const KeyCapView& cap);

    // True for a one-letter label and for the keys of the symbol pairs.
    static bool supportsModifierRelabel(const KeyCapView& cap);
    static Element modifierLayerLabel(const std::string& text, double fontSize);
    // The system symbol of a function key F1…F12 whose action this desktop has; none for every
    // other code.
    static std::optional<std::string> functionKeyIcon(std::uint16_t keyCode);
    // The localised name of a key ("KeyboardKey.Shift"), looked up once.
    static const std::string& keyName(const std::string& key);
};

}  // namespace tappelin
