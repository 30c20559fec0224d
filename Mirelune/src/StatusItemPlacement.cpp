#include <mirelune/StatusItemPlacement.h>

#include <algorithm>

namespace mirelune::StatusItemPlacement {

StatusItemClick classify(TrayActivation activation, bool controlHeld) {
    switch (activation) {
    case TrayActivation::context: return StatusItemClick::popover;
    case TrayActivation::trigger: return controlHeld ? StatusItemClick::popover : StatusItemClick::menu;
    case TrayActivation::middleClick:
    case TrayActivation::unknown: return StatusItemClick::menu;
    case TrayActivation::doubleClick: return StatusItemClick::none;
    }
    return StatusItemClick::none;
}

QPoint anchor(std::optional<QRect> icon, QPoint pointer, QRect available, QSize size) {
    QPoint origin = pointer;
    if (icon && icon->isValid() && !icon->isEmpty()) {
        const bool upperHalf = icon->y() + icon->height() / 2 < available.y() + available.height() / 2;
        origin = QPoint(icon->x() + icon->width() / 2 - size.width() / 2, upperHalf ? icon->y() + icon->height() : icon->y() - size.height());
    }
    const int x = std::clamp(origin.x(), available.left(), std::max(available.left(), available.right() + 1 - size.width()));
    const int y = std::clamp(origin.y(), available.top(), std::max(available.top(), available.bottom() + 1 - size.height()));
    return QPoint(x, y);
}

}  // namespace mirelune::StatusItemPlacement
