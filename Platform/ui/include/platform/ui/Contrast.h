#pragma once

class QColor;

namespace platform::ui {

// The contrast of two colours as the accessibility guidelines define it: (L1 + 0.05) / (L2 + 0.05)
// of their relative luminances, the lighter first; from 1 to 21. Readable text needs 4.5.
double contrastRatio(const QColor& a, const QColor& b);

}  // namespace platform::ui
