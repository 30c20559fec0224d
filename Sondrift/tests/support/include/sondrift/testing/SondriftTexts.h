#pragma once

#include <base/Localizer.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace sondrift::testing {

// The Sondrift table's text for `key`, its placeholder filled with `argument`; the test fails
// when the table has no such entry.
inline std::string text(std::string_view key, std::optional<std::string> argument = {}) {
    const std::string format = base::Localizer::string("Sondrift", key);
    EXPECT_NE(format, key) << "no entry in the string table";
    return argument ? base::formatLocalized(format, {*argument}) : format;
}

}  // namespace sondrift::testing
