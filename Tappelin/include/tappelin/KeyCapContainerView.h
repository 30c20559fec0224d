#pragma once

#include <tappelin/KeyCapView.h>
#include <tappelin/KeyItem.h>

#include <QColor>
#include <QRectF>

#include <functional>
#include <optional>
#include <vector>

namespace tappelin {

class TappelinModelProtocol;

// One key of a row: every state of its cap read from the model at each evaluation (holding
// nothing in between), its size, and taps and hovers turned into model actions. The combined
// arrow key becomes two half-height caps for 126 and 125. Main thread.
struct KeyCapContainerView {
    KeyItem key;
    TappelinModelProtocol& model;
    bool isMini = false;
    bool isHoveringMini = false;
    std::optional<KeyItem> hoveredMiniKey;
    bool isDarkMode = true;
    QColor resolvedHaloColor;
    double squareKeyWidth = 42;
    double remainingWidth = 0;
    double totalNonSquareRelativeWidth = 0;
    double scale = 1;
    std::function<void(std::optional<KeyItem>)> hoveredMiniKeyBind;

    // A cap and where it lies in the container (top-left origin, calculatedWidth × 42 s).
    struct PlacedCap {
        KeyCapView cap;
        QRectF frame;
    };

    double calculatedWidth() const;
    double calculatedHeight() const { return 42 * scale; }
    std::vector<PlacedCap> caps() const;

    bool isPhysicallyPressed(std::uint16_t keyCode) const;
    bool isKeyHighlighted(const KeyItem& item) const;
    bool isBackgroundLit(std::uint16_t keyCode) const;
    bool isBackgroundFading(std::uint16_t keyCode) const;
    bool isModifierActive(const KeyItem& item) const;
    std::vector<std::string> longPressAlternates(std::uint16_t keyCode) const;

    // Presses the key unless the panel moved 0.15 s ago or less (the click that ends a drag).
    void tap(const KeyItem& item) const;
    void hover(const KeyItem& item, bool inside) const;

private:
    KeyCapView cap(const KeyItem& item, double height, bool isHalf) const;
};

}  // namespace tappelin
