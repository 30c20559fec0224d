#pragma once

#include <QPainterPath>
#include <QRectF>

namespace mireluneoverlays {

// The outline of a panel hanging from the camera housing: flared out at the top corners,
// rounded at the bottom ones. Open along the top edge; filling closes it there.
struct NotchShape {
    double topCornerRadius = 0;
    double bottomCornerRadius = 0;

    QPainterPath path(const QRectF& rect) const;
};

}  // namespace mireluneoverlays
