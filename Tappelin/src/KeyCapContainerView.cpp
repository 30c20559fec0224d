#include <tappelin/KeyCapContainerView.h>

#include <tappelin/TappelinModelProtocol.h>
#include <tappelin/TappelinPreferences.h>

#include <platform/Scheduler.h>

#include <chrono>

namespace tappelin {

namespace {

constexpr std::uint16_t combinedArrowKeyCode = 126;
constexpr auto tapGuard = std::chrono::milliseconds(150);

}  // namespace

double KeyCapContainerView::calculatedWidth() const {
    if (key.width == 1.0 || totalNonSquareRelativeWidth <= 0) return squareKeyWidth;
    return key.width / totalNonSquareRelativeWidth * remainingWidth;
}

std::vector<KeyCapContainerView::PlacedCap> KeyCapContainerView::caps() const {
    const double width = calculatedWidth();
    if (key.keyCode != combinedArrowKeyCode) return {{cap(key, calculatedHeight(), false), {0, 0, width, calculatedHeight()}}};
    // Two halves 20 s high, 2 s apart, centred in the 42 s of the row.
    const double half = 20 * scale, gap = 2 * scale;
    const double top = (calculatedHeight() - 2 * half - gap) / 2;
    return {
        {cap(KeyItem("▲", 126, 1), half, true), {0, top, width, half}},
        {cap(KeyItem("▼", 125, 1), half, true), {0, top + half + gap, width, half}},
    };
}

KeyCapView KeyCapContainerView::cap(const KeyItem& item, double height, bool isHalf) const {
    const std::uint16_t code = item.keyCode;
    KeyCapView view{.key = item};
    view.isHighlighted = isKeyHighlighted(item);
    view.isBackgroundLit = isBackgroundLit(code);
    view.isBackgroundFading = isBackgroundFading(code);
    view.haloIntensity = model.haloIntensity(code);
    if (!isMini) view.burstLayerIDs = model.activeBurstIDs(code);
    view.showBurstEffect = TappelinPreferences::isKeyPressBurstEffectEnabled();
    view.isShiftActive = !isMini && model.isShiftActive();
    view.isOptionActive = !isMini && model.isOptionActive();
    view.isModifierActive = !isMini && !isHalf && isModifierActive(item);
    view.calculatedWidth = calculatedWidth();
    view.calculatedHeight = height;
    view.isDarkMode = isDarkMode;
    view.haloColor = resolvedHaloColor;
    view.isMini = isMini;
    view.scale = scale;
    view.longPressAlternates = longPressAlternates(code);
    view.onTap = [this, item] { tap(item); };
    view.onHover = [this, item](bool inside) { hover(item, inside); };
    if (!isMini && !isHalf) {
        view.batterySequenceState = model.batterySequenceState();
        view.batteryLevel = model.siriRemoteBatteryLevel();
        view.batteryShakeTrigger = model.batteryShakeTrigger();
    }
    return view;
}

bool KeyCapContainerView::isPhysicallyPressed(std::uint16_t keyCode) const {
    return !isMini && model.physicallyPressedKeyCodes().contains(keyCode);
}

bool KeyCapContainerView::isBackgroundLit(std::uint16_t keyCode) const {
    return !isMini && model.keyBackgroundLitKeyCodes().contains(keyCode);
}

bool KeyCapContainerView::isBackgroundFading(std::uint16_t keyCode) const {
    return !isMini && model.keyBackgroundFadingKeyCodes().contains(keyCode);
}

bool KeyCapContainerView::isModifierActive(const KeyItem& item) const {
    switch (item.keyCode) {
    case 54:
    case 55: return model.isCommandActive();
    case 56:
    case 57:
    case 60: return model.isShiftActive();
    case 58:
    case 61: return model.isOptionActive();
    case 59: return model.isControlActive();
    default: return false;
    }
}

bool KeyCapContainerView::isKeyHighlighted(const KeyItem& item) const {
    if (isMini && !isHoveringMini) return item.keyCode == 49;
    if (isMini) return hoveredMiniKey == item;
    if (model.isKeyboardTransitioning()) return false;
    if (isPhysicallyPressed(item.keyCode)) return true;
    if (model.highlightedKey() == item) return true;
    return isModifierActive(item);
}

std::vector<std::string> KeyCapContainerView::longPressAlternates(std::uint16_t keyCode) const {
    if (isMini || model.longPressKeyCode() != keyCode) return {};
    return model.longPressAlternates();
}

void KeyCapContainerView::tap(const KeyItem& item) const {
    // Both stamps are monotonic uptimes, compared to the nanosecond so that 0.15 s is 0.15 s.
    const auto sinceMove = std::chrono::round<std::chrono::nanoseconds>(platform::Scheduler::shared().uptime() - model.lastWindowMoveTime());
    if (sinceMove > tapGuard) model.pressKey(item);
}

void KeyCapContainerView::hover(const KeyItem& item, bool inside) const {
    if (isMini) {
        if (hoveredMiniKeyBind) hoveredMiniKeyBind(inside ? std::optional<KeyItem>(item) : std::nullopt);
        return;
    }
    if (inside) {
        model.setHighlightedKey(item);
    } else if (model.highlightedKey() == item) {
        model.setHighlightedKey(std::nullopt);
    }
}

}  // namespace tappelin
