#pragma once

#include <sonatrasettings/LogoImage.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace sonatrasettings {

// One row of the brand table: a lower-case text to find in a model label, and the logo it
// selects.
struct BrandLogoRule {
    std::string_view needle;
    std::string_view assetName;
};

namespace StatsModelBrandLogo {

// The rows in the order they are tried; the first whose needle the folded label contains wins.
std::span<const BrandLogoRule> brandLogoRules();
// The label folded for matching: case and diacritics removed, lower case.
std::string matchingKey(std::string_view modelString);
// The logo name the label selects; none when no row matches.
std::optional<std::string_view> assetName(std::string_view modelString);
// One or two upper-case letters or digits from the label's first runs of letters and digits;
// "?" when it has none.
std::string monogram(std::string_view modelString);

// The tile's proportions for a side of `size` points.
double cornerRadius(double size);
double contentSide(double size);
double shadowRadius(double size);
double shadowOffset(double size);
double monogramFontSize(double size);

}  // namespace StatsModelBrandLogo

// The decoded logos, read from the library's "logos/<name>.svg" on first use and kept for the
// process; a name that failed to load is read again next time. Main thread only.
namespace StatsModelBrandLogoImageStore {

std::optional<LogoImage> image(const std::string& assetName);
void resetForTesting();

}  // namespace StatsModelBrandLogoImageStore

}  // namespace sonatrasettings
