#include <base/NumberFormatter.h>

#include <gtest/gtest.h>

namespace base {
namespace {

TEST(NumberFormatter, GroupsAsTheLocaleDoes) {
    struct Case {
        const char* locale;
        std::int64_t value;
        const char* expected;
    };
    const Case cases[] = {
        {"en_US", 120000, "120,000"}, {"de_DE", 120000, "120.000"}, {"en_US", 999, "999"},
        {"en_US", 0, "0"},            {"en_US", -1234567, "-1,234,567"}, {"de_DE", 120001, "120.001"},
    };
    for (const Case& c : cases) {
        setNumberFormatLocale(c.locale);
        EXPECT_EQ(formatInteger(c.value), c.expected) << c.locale << " " << c.value;
    }
    setNumberFormatLocale("");
}

}  // namespace
}  // namespace base
