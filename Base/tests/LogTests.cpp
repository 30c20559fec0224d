#include <base/Log.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

TEST(DebugLogTest, TheDebugTraceIsWrittenOnlyWhileItsSwitchIsOn) {
    struct Case {
        std::optional<std::string> value;
        std::string written;
    };
    const Case cases[] = {
        {std::nullopt, ""},
        {"", ""},
        {"0", ""},
        {"1", "MireluneDebug: decoded packet #7\n"},
        {"yes", "MireluneDebug: decoded packet #7\n"},
    };
    const char* before = std::getenv(base::debugLogSwitch);
    const std::optional<std::string> previous = before ? std::optional<std::string>(before) : std::nullopt;
    for (const auto& [value, written] : cases) {
        SCOPED_TRACE(value.value_or("(unset)"));
        if (value)
            ::setenv(base::debugLogSwitch, value->c_str(), 1);
        else
            ::unsetenv(base::debugLogSwitch);
        ::testing::internal::CaptureStdout();
        base::writeToDebugLog("decoded packet #7");
        base::log("always");
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), written + "Mirelune: always\n");
    }
    if (previous)
        ::setenv(base::debugLogSwitch, previous->c_str(), 1);
    else
        ::unsetenv(base::debugLogSwitch);
}

}  // namespace
