#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

namespace mirelune {

// How a press on the tray item reached the program.
enum class TrayActivation { unknown, context, doubleClick, trigger, middleClick };
enum class StatusItemClick { none, menu, popover };

namespace StatusItemPlacement {

// Context, or Trigger with Control held, toggles the popover; Trigger, MiddleClick and Unknown open
// the menu; a double click is dropped, its first click came as Trigger.
StatusItemClick classify(TrayActivation activation, bool controlHeld);

// Where a menu or popover of `size` opens: centred below the icon when the icon lies in the upper
// half of its screen, above it otherwise, kept inside `available`; at `pointer` when the icon's
// geometry is unknown.
QPoint anchor(std::optional<QRect> icon, QPoint pointer, QRect available, QSize size);

}  // namespace StatusItemPlacement

// Qt closes a popup on the very press that reaches the tray item, so a popover click that comes
// within 0.3 s of such a close is that same press and must not reopen it.
class PopoverReopenGate {
public:
    static constexpr double closingClickWindowSeconds = 0.3;

    void closedByOutsidePress(double atSeconds) { closedAt_ = atSeconds; }
    bool allowsOpening(double nowSeconds) const { return !closedAt_ || nowSeconds - *closedAt_ > closingClickWindowSeconds; }

private:
    std::optional<double> closedAt_;
};

}  // namespace mirelune
