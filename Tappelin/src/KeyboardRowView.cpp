#include <tappelin/KeyboardRowView.h>

namespace tappelin {

double KeyboardRowView::totalNonSquareRelativeWidth() const {
    double total = 0;
    for (const KeyItem& key : row)
        if (key.width != 1.0) total += key.width;
    return total;
}

double KeyboardRowView::remainingWidth() const {
    double squares = 0;
    for (const KeyItem& key : row) squares += key.width == 1.0;
    const double gaps = row.empty() ? 0 : double(row.size() - 1);
    return 703 * scale - spacing() * gaps - squareKeyWidth() * squares;
}

std::vector<KeyCapContainerView> KeyboardRowView::containers() const {
    std::vector<KeyCapContainerView> containers;
    const double remaining = remainingWidth(), nonSquare = totalNonSquareRelativeWidth();
    for (const KeyItem& key : row)
        containers.push_back({key, model, isMini, isHoveringMini, hoveredMiniKey, isDarkMode, resolvedHaloColor, squareKeyWidth(),
                              remaining, nonSquare, scale, hoveredMiniKeyBind});
    return containers;
}

}  // namespace tappelin
