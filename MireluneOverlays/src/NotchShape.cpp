#include <mireluneoverlays/NotchShape.h>

namespace mireluneoverlays {

QPainterPath NotchShape::path(const QRectF& rect) const {
    const double t = topCornerRadius, b = bottomCornerRadius;
    const double minX = rect.left(), maxX = rect.right(), minY = rect.top(), maxY = rect.bottom();
    QPainterPath path;
    path.moveTo(minX, minY);
    path.quadTo(minX + t, minY, minX + t, minY + t);
    path.lineTo(minX + t, maxY - b);
    path.quadTo(minX + t, maxY, minX + t + b, maxY);
    path.lineTo(maxX - t - b, maxY);
    path.quadTo(maxX - t, maxY, maxX - t, maxY - b);
    path.lineTo(maxX - t, minY + t);
    path.quadTo(maxX - t, minY, maxX, minY);
    return path;
}

}  // namespace mireluneoverlays
