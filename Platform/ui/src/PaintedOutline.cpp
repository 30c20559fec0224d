/*
 * Reduces each row of an image to its runs of sufficiently opaque pixels and merges consecutive
 * rows with equal runs into one band. A band is written out as rectangles once a row differs or
 * the image ends.
 */
#include "PaintedOutline.h"

#include <QImage>

#include <utility>

namespace platform::ui {

namespace {

// The runs [left, right) of one row whose alpha reaches the minimum.
std::vector<std::pair<int, int>> runsOf(const QRgb* row, int width, int minimumAlpha) {
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < width;) {
        while (x < width && qAlpha(row[x]) < minimumAlpha) ++x;
        const int left = x;
        while (x < width && qAlpha(row[x]) >= minimumAlpha) ++x;
        if (x > left) runs.emplace_back(left, x);
    }
    return runs;
}

}  // namespace

std::vector<QRect> paintedOutline(const QImage& image, int minimumAlpha) {
    const QImage pixels = image.format() == QImage::Format_ARGB32_Premultiplied || image.format() == QImage::Format_ARGB32
                              ? image
                              : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    std::vector<QRect> outline;
    std::vector<std::pair<int, int>> band;
    int bandTop = 0;
    auto closeBand = [&](int bottom) {
        for (const auto& [left, right] : band) outline.emplace_back(left, bandTop, right - left, bottom - bandTop);
    };
    for (int y = 0; y < pixels.height(); ++y) {
        auto runs = runsOf(reinterpret_cast<const QRgb*>(pixels.constScanLine(y)), pixels.width(), minimumAlpha);
        // If rows 0 to 2 cover [3, 7) and row 3 is blank, row 3 closes the band as one rectangle
        // at (3, 0), 4 wide and 3 high.
        if (runs == band) continue;
        closeBand(y);
        band = std::move(runs);
        bandTop = y;
    }
    // No later row closes the last band. A band without runs adds nothing.
    closeBand(pixels.height());
    return outline;
}

}  // namespace platform::ui
