#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace base {

// One "Localizable" table per library: resources/Localizable.json, an object from key to text.
// Each table is read once per process. A key without an entry gives the key itself.
namespace Localizer {

std::string string(std::string_view library, std::string_view key);
// The entry, or `fallback` when the table has none (Parts that give inline English texts).
std::string string(std::string_view library, std::string_view key, std::string_view fallback);

// Forgets the loaded tables, so a test can point MIRELUNE_RESOURCES_DIR elsewhere.
void resetForTesting();

}  // namespace Localizer

// Fills a format in the platform's style: %@ takes the next text, %d / %ld / %lld / %u / %llu
// the next number (given as text by the caller), %% is a percent sign. Positional forms
// (%1$@) are understood. Missing arguments leave the placeholder as it is.
std::string formatLocalized(std::string_view format, const std::vector<std::string>& arguments);

}  // namespace base
