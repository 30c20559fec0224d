#pragma once

#include <platform/ui/TextMeasurer.h>

#include <map>
#include <string>

namespace platform::ui::testing {

// Exact widths for layout tests: a text set with setWidth() measures that; any other text
// `characterWidth` per user-perceived character. Lines are `lineHeightFactor` × size tall,
// rounded up. Installs itself as the shared measurer for its lifetime.
class FakeTextMeasurer final : public TextMeasurer {
public:
    explicit FakeTextMeasurer(double characterWidth = 7, double lineHeightFactor = 1.25);
    ~FakeTextMeasurer() override;
    FakeTextMeasurer(const FakeTextMeasurer&) = delete;
    FakeTextMeasurer& operator=(const FakeTextMeasurer&) = delete;

    void setWidth(const std::string& text, double width) { widths_[text] = width; }

    double width(std::string_view text, const FontSpec& font) const override;
    double lineHeight(const FontSpec& font) const override;
    double wrappedHeight(std::string_view text, const FontSpec& font, double width) const override;
    bool hasFamily(std::string_view family) const override;

private:
    double characterWidth_;
    double lineHeightFactor_;
    std::map<std::string, double, std::less<>> widths_;
};

}  // namespace platform::ui::testing
