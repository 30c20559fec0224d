#pragma once

#include <QRect>

#include <vector>

class QImage;

namespace platform::ui {

// The pixels of `image` whose alpha reaches `minimumAlpha`, as rectangles sorted top to bottom
// and, within a band of equal rows, left to right (the Y-X banded order of the X shape
// extension); rows that cover the same runs share one band.
std::vector<QRect> paintedOutline(const QImage& image, int minimumAlpha);

}  // namespace platform::ui
