#pragma once

#include <tappelin/KeyCapContainerView.h>
#include <tappelin/KeyItemLookup.h>

#include <QColor>

#include <functional>
#include <optional>
#include <vector>

namespace tappelin {

class TappelinModelProtocol;

// One row laid out to the common row width of 703 s: square keys 42 s, the others sharing what
// the square keys and the 6 s gaps leave, in proportion to their widths.
struct KeyboardRowView {
    KeyboardRow row;
    TappelinModelProtocol& model;
    bool isMini = false;
    bool isHoveringMini = false;
    std::optional<KeyItem> hoveredMiniKey;
    bool isDarkMode = true;
    QColor resolvedHaloColor;
    double scale = 1;
    std::function<void(std::optional<KeyItem>)> hoveredMiniKeyBind;

    double squareKeyWidth() const { return 42 * scale; }
    double spacing() const { return 6 * scale; }
    double totalNonSquareRelativeWidth() const;
    double remainingWidth() const;
    // One container per key, in row order.
    std::vector<KeyCapContainerView> containers() const;
};

}  // namespace tappelin
