/*
 * Places word boxes around the centre of a container, the first in the middle and later ones on
 * wider rings, turned by the golden angle from rank to rank. computePlacements takes the sizes in
 * rank order and hands each placed box on as an obstacle for the next, so the order of the input
 * shapes the result. placementRect tries a short spiral around its target, then a grid over the
 * whole area, and at last accepts the target even where it overlaps.
 */
#include <sonatrasettings/history/WordCloudOrbitLayout.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace sonatrasettings {
namespace {

constexpr double goldenAngle = 2.399963229728653;
constexpr int spiralAttempts = 96;

bool collides(const QRectF& candidate, const std::vector<QRectF>& avoiding) {
    return std::any_of(avoiding.begin(), avoiding.end(), [&](const QRectF& other) { return candidate.intersects(other); });
}

}  // namespace

QSizeF WordCloudOrbitLayout::sizeThatFits(std::optional<double> proposedWidth, const std::vector<QSizeF>& itemSizes) const {
    double widest = 0;
    for (const auto& size : itemSizes) widest = std::max(widest, size.width());
    // Without a finite proposal the width follows the widest item, but is at least 540. The height
    // may not fall below minimumHeight, so narrow layouts give up the aspect ratio.
    const double width = proposedWidth && std::isfinite(*proposedWidth) ? *proposedWidth : std::max(aspectRatio * widest, 540.0);
    return {width, std::max(width / aspectRatio, minimumHeight)};
}

std::vector<QRectF> WordCloudOrbitLayout::computePlacements(const std::vector<QSizeF>& itemSizes, QSizeF container) const {
    std::vector<QRectF> placements;
    if (itemSizes.empty()) return placements;
    const QRectF area = QRectF(0, 0, container.width(), container.height()).adjusted(6, 8, -6, -8);
    std::vector<QRectF> avoid;
    const int count = static_cast<int>(itemSizes.size());
    for (int rank = 0; rank < count; ++rank) {
        const auto rect = placementRect(rank, count, itemSizes[static_cast<std::size_t>(rank)], area, avoid);
        placements.push_back(rect);
        // Only the stored obstacle grows; a candidate is tested at its own size. Boxes found free
        // therefore keep at least half the spacing between them.
        const double margin = spacing / 2;
        avoid.push_back(rect.adjusted(-margin, -margin, margin, margin));
    }
    return placements;
}

QRectF WordCloudOrbitLayout::clampedRect(QPointF centre, QSizeF size, const QRectF& area) {
    const double w = size.width(), h = size.height();
    QPointF placed = area.center();
    // An item too large for the area in either direction is centred instead, since std::clamp must
    // not be given a lower bound above its upper one.
    if (w <= area.width() && h <= area.height()) {
        placed = {std::clamp(centre.x(), area.left() + w / 2, area.right() - w / 2), std::clamp(centre.y(), area.top() + h / 2, area.bottom() - h / 2)};
    }
    return {placed.x() - w / 2, placed.y() - h / 2, w, h};
}

// Rank 0 gives 0.12 and the last rank 1. The exponent below 1 moves the middle ranks outwards:
// rank 2 of 5 has t = 0.5 and lands at about 0.67. The max avoids dividing by zero for a single
// item.
double WordCloudOrbitLayout::targetRing(int rank, int count) {
    const double t = rank / static_cast<double>(std::max(count - 1, 1));
    return std::min(0.12 + 0.88 * std::pow(t, 0.68), 1.0);
}

QRectF WordCloudOrbitLayout::placementRect(int rank, int count, QSizeF itemSize, const QRectF& area, const std::vector<QRectF>& avoiding) const {
    if (rank == 0 || count == 1) return clampedRect(area.center(), itemSize, area);
    const double w = itemSize.width(), h = itemSize.height();
    const double r0 = targetRing(rank, count);
    const double a0 = rank * goldenAngle;
    // How far the box's centre can move from the middle, so a radius of 1 puts the box against the
    // edge.
    const double rx = std::max(area.width() / 2 - w / 2, 0.0);
    const double ry = std::max(area.height() / 2 - h / 2, 0.0);
    const QPointF mid = area.center();

    for (int k = 0; k < spiralAttempts; ++k) {
        // The integer division keeps the radius for 16 attempts and then shifts it by another
        // 0.07, while the angle moves in steps of 22.5 degrees. Even attempts add and odd ones
        // subtract: k = 17 tries r0 - 0.07 at a0 - 22.5 degrees.
        const double side = k % 2 == 0 ? 1 : -1;
        const double r = std::max(std::min(r0 + side * (k / 16) * 0.07, 1.0), 0.08);
        const double angle = a0 + side * (k % 16) * std::numbers::pi / 8;
        const auto candidate = clampedRect({mid.x() + std::cos(angle) * r * rx, mid.y() + std::sin(angle) * r * ry}, itemSize, area);
        if (!collides(candidate, avoiding)) return candidate;
    }

    const double nx = std::max(area.width() / 2 - w / 2, 1.0);
    const double ny = std::max(area.height() / 2 - h / 2, 1.0);
    std::optional<QRectF> best;
    double bestScore = std::numeric_limits<double>::infinity();
    // The minimum step of 10 bounds the number of grid points for tiny items.
    for (double y = area.top() + h / 2; y <= area.bottom() - h / 2; y += std::max(h / 2 + spacing, 10.0)) {
        for (double x = area.left() + w / 2; x <= area.right() - w / 2; x += std::max(w / 3 + spacing, 10.0)) {
            const auto candidate = clampedRect({x, y}, itemSize, area);
            if (collides(candidate, avoiding)) continue;
            // The angle no longer matters here, only how close the spot is to the wanted ring. On
            // equal scores the first one found, from the top left, stays.
            const double score = std::fabs(std::hypot((x - mid.x()) / nx, (y - mid.y()) / ny) - r0);
            if (score < bestScore) {
                bestScore = score;
                best = candidate;
            }
        }
    }
    if (best) return *best;
    // Overlap is accepted so that every item gets a rectangle and the results keep the indexes of
    // the sizes.
    return clampedRect({mid.x() + std::cos(a0) * r0 * rx, mid.y() + std::sin(a0) * r0 * ry}, itemSize, area);
}

}  // namespace sonatrasettings
