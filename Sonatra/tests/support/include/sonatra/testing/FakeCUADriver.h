#pragma once

#include <platform/testing/Testing.h>

#include <string>

namespace sonatra::testing {

// A fake "cua-driver" in a temporary folder that logs its arguments, and for "run" its standard
// input. Each answer is the shell code its subcommand runs.
class FakeCUADriver {
public:
    struct Answers {
        std::string version = "printf 'cua-driver 1.4.2\\n'";
        std::string doctor = "printf 'no json here'";
        std::string status = "printf 'daemon running'";
        std::string run = "printf 'done'";
    };
    explicit FakeCUADriver(const Answers& answers, bool executable = true);

    std::string path() const;
    std::string arguments() const;
    std::string input() const;

    platform::testing::TemporaryDirectory folder;
};

}  // namespace sonatra::testing
