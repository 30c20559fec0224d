#pragma once

#include <tappelin/BatterySequenceState.h>
#include <tappelin/KeyItem.h>

#include <platform/ui/Animation.h>
#include <platform/ui/Paint.h>

#include <base/UUID.h>

#include <QColor>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tappelin {

// The two symbols of a digit or punctuation key: `top` is the shifted one.
struct SymbolPair {
    std::string top;
    std::string bottom;
    friend bool operator==(const SymbolPair&, const SymbolPair&) = default;
};

// One key cap as a pure function of its inputs: fill, border, shadow and legend colour by state,
// its corners, growth and stacking, and which layers it carries. Lengths are points at `scale`.
struct KeyCapView {
    KeyItem key;
    bool isHighlighted = false;
    bool isBackgroundLit = false;
    bool isBackgroundFading = false;
    double haloIntensity = 0;
    std::vector<base::UUID> burstLayerIDs;
    bool showBurstEffect = true;
    bool isShiftActive = false;
    bool isOptionActive = false;
    bool isModifierActive = false;
    double calculatedWidth = 0;
    double calculatedHeight = 0;
    bool isDarkMode = true;
    QColor haloColor;
    bool isMini = false;
    double scale = 1;
    std::vector<std::string> longPressAlternates;
    std::function<void()> onTap;
    std::function<void(bool inside)> onHover;
    BatterySequenceState batterySequenceState = BatterySequenceState::idle;
    std::optional<int> batteryLevel;
    int batteryShakeTrigger = 0;
    const std::map<std::uint16_t, SymbolPair>* symbolPairs = &KeyCapView::symbolPairTable();

    // The 21 two-symbol legends, by key code.
    static const std::map<std::uint16_t, SymbolPair>& symbolPairTable();

    // A vertical gradient for an active modifier, else one colour (top == bottom).
    struct Fill {
        QColor top;
        QColor bottom;
        friend bool operator==(const Fill&, const Fill&) = default;
    };
    struct Border {
        QColor color;
        double width = 0;
        friend bool operator==(const Border&, const Border&) = default;
    };
    // Corner radii clockwise from the top-left.
    struct Corners {
        double topLeading = 0;
        double topTrailing = 0;
        double bottomTrailing = 0;
        double bottomLeading = 0;
        friend bool operator==(const Corners&, const Corners&) = default;
    };
    enum class Content { none, battery, legend };

    Fill fill() const;
    Border border() const;
    std::optional<platform::ui::Shadow> shadow() const;
    QColor legendColor() const;
    Corners corners() const;
    // Width and height factors about the centre.
    std::pair<double, double> growth() const;
    int zIndex() const { return isHighlighted ? 1 : 0; }
    bool showsHalo() const { return showBurstEffect && haloIntensity > 0; }
    // The burst layers drawn (glow, and label over the legend), one per id.
    std::vector<base::UUID> burstLayers() const { return showBurstEffect ? burstLayerIDs : std::vector<base::UUID>{}; }
    Content content() const;
    // What a burst label shows: the key's text under the cap's shift and option, or its label.
    std::string burstLabel() const;
    bool showsPopup() const { return !longPressAlternates.empty(); }
    // The popup's top edge over the cap's top edge, moved up by this much.
    double popupRaise() const { return 34 * scale; }
    // How state changes animate; none in the preview.
    platform::ui::Animation highlightAnimation() const;
    platform::ui::Animation fadingAnimation() const;
    // What a tap does: nothing in the preview.
    void tap() const;
    void hover(bool inside) const;
};

}  // namespace tappelin
