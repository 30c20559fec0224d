#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>
#include <vector>

namespace sonatrasettings {

// Places ranked items on an elliptical spiral that turns by the golden angle from one rank to
// the next and widens with the rank: the first in the centre, the rarest on the rim. An item
// that would overlap an earlier one tries nearby angles and radii, then a grid, and last its
// spiral point regardless. Items keep their own sizes; the same input always gives the same
// placement. Coordinates have their origin at the top left, y downward.
struct WordCloudOrbitLayout {
    double aspectRatio = 3;
    double spacing = 10;
    double minimumHeight = 170;

    // The container's size for a proposed width (none or infinite: it chooses its own).
    QSizeF sizeThatFits(std::optional<double> proposedWidth, const std::vector<QSizeF>& itemSizes) const;
    // One rectangle per item, in the container's coordinates.
    std::vector<QRectF> computePlacements(const std::vector<QSizeF>& itemSizes, QSizeF container) const;
    QRectF placementRect(int rank, int count, QSizeF itemSize, const QRectF& area, const std::vector<QRectF>& avoiding) const;
    // The rectangle of `size` around `centre`, pushed inside `area`; centred on the area when
    // it does not fit.
    static QRectF clampedRect(QPointF centre, QSizeF size, const QRectF& area);
    // The ring a rank aims at, 0 (centre) to 1 (rim).
    static double targetRing(int rank, int count);
};

}  // namespace sonatrasettings
