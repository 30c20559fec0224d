/*
 * Measures text by arithmetic instead of with fonts, so layout tests can work out the expected
 * sizes by hand. The constructor makes the object the shared measurer and the destructor leaves
 * none, so two of them must not overlap: the first to go clears the other's place too.
 */
#include <platform/ui/testing/FakeTextMeasurer.h>

#include <base/Text.h>

#include <cmath>

namespace platform::ui::testing {

FakeTextMeasurer::FakeTextMeasurer(double characterWidth, double lineHeightFactor)
    : characterWidth_(characterWidth), lineHeightFactor_(lineHeightFactor) {
    TextMeasurer::setShared(this);
}

FakeTextMeasurer::~FakeTextMeasurer() { TextMeasurer::setShared(nullptr); }

double FakeTextMeasurer::width(std::string_view text, const FontSpec&) const {
    // A width set for this exact text wins over the count of graphemes, whatever the font.
    if (auto found = widths_.find(text); found != widths_.end()) return std::ceil(found->second);
    return std::ceil(double(base::graphemeCount(text)) * characterWidth_);
}

double FakeTextMeasurer::lineHeight(const FontSpec& font) const { return std::ceil(font.size * lineHeightFactor_); }

double FakeTextMeasurer::wrappedHeight(std::string_view text, const FontSpec& font, double width) const {
    // A text 250 wide in a width of 100 takes 3 lines. Empty text still takes one, and so does a
    // width of zero or less, which also avoids the division.
    const double lines = width > 0 ? std::max(1.0, std::ceil(this->width(text, font) / width)) : 1;
    return lines * lineHeight(font);
}

bool FakeTextMeasurer::hasFamily(std::string_view family) const { return family.empty() || family == "System"; }

}  // namespace platform::ui::testing
