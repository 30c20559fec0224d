/*
 * Formats one table of byte counts under the "en" and then the "de" locale and compares the text
 * with the matching column. The locale is set through a separate call before formatting, not
 * passed with each count.
 */
#include <base/ByteCountFormatter.h>

#include <gtest/gtest.h>

#include <limits>

namespace {

using base::ByteCountStyle;

TEST(ByteCountFormatterTest, FormatsInTheLocaleDecimalSeparator) {
    struct Case {
        std::int64_t bytes;
        ByteCountStyle style;
        const char* english;
        const char* german;
    };
    // The file style divides by 1000 and the memory style by 1024, and rounding may move a value
    // up a unit: 1'048'575 bytes are 1023.999 KB, shown as 1 MB. From GB upwards two decimals are
    // kept. 1.005 TB is an exact tie that must go up to 1.01, although the nearest double lies
    // just below it. The int64_t minimum is -2^63, and 2^63 / 2^40 = 8388608 TB.
    const Case cases[] = {
        {0, ByteCountStyle::file, "0 bytes", "0 bytes"},
        {1, ByteCountStyle::file, "1 byte", "1 byte"},
        {999, ByteCountStyle::file, "999 bytes", "999 bytes"},
        {1000, ByteCountStyle::file, "1 kB", "1 kB"},
        {1499, ByteCountStyle::file, "1 kB", "1 kB"},
        {1500, ByteCountStyle::file, "2 kB", "2 kB"},             // no decimals below MB
        {999'499, ByteCountStyle::file, "999 kB", "999 kB"},
        {999'999, ByteCountStyle::file, "1 MB", "1 MB"},          // rounding carries into MB
        {1'500'000, ByteCountStyle::file, "1.5 MB", "1,5 MB"},    // one decimal for MB
        {2'000'000, ByteCountStyle::file, "2 MB", "2 MB"},        // trailing zeros dropped
        {1'234'567'890, ByteCountStyle::file, "1.23 GB", "1,23 GB"},
        {1'200'000'000, ByteCountStyle::file, "1.2 GB", "1,2 GB"},
        {1'005'000'000'000, ByteCountStyle::file, "1.01 TB", "1,01 TB"},
        {1023, ByteCountStyle::memory, "1023 bytes", "1023 bytes"},
        {1024, ByteCountStyle::memory, "1 KB", "1 KB"},
        {1536, ByteCountStyle::memory, "2 KB", "2 KB"},
        {1'048'575, ByteCountStyle::memory, "1 MB", "1 MB"},
        {1'572'864, ByteCountStyle::memory, "1.5 MB", "1,5 MB"},
        {17'179'869'184, ByteCountStyle::memory, "16 GB", "16 GB"},
        {1'288'490'189, ByteCountStyle::memory, "1.2 GB", "1,2 GB"},
        {std::numeric_limits<std::int64_t>::max(), ByteCountStyle::file, "9223372.04 TB", "9223372,04 TB"},
        {-1, ByteCountStyle::file, "-1 byte", "-1 byte"},
        {-1'500'000, ByteCountStyle::file, "-1.5 MB", "-1,5 MB"},
        {std::numeric_limits<std::int64_t>::min(), ByteCountStyle::memory, "-8388608 TB", "-8388608 TB"},
    };
    for (const auto& [locale, german] : {std::pair{"en", false}, std::pair{"de", true}}) {
        base::setByteCountLocale(locale);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(locale) + " " + std::to_string(c.bytes));
            EXPECT_EQ(base::formatByteCount(c.bytes, c.style), german ? c.german : c.english);
        }
    }
    // The locale outlives the loop, so without this call "de" would still apply to whatever is
    // formatted next.
    base::setByteCountLocale("");
}

}  // namespace
