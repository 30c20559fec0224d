#pragma once

#include <platform/testing/Testing.h>

#include <memory>
#include <string>

class QProcess;

namespace platform::testing {

// An xterm on the test's X server (DISPLAY) that holds the focus, in UTF-8, whose shell copies
// what is typed into it to a file of its own; ended at the end of the scope. `geometry` is X's:
// columns x rows + left + top. Throws when it does not start or never gets the focus.
class FocusedXterm {
public:
    enum class Line {
        cooked,  // the terminal's line editing applies, and a line arrives when Return ends it
        raw,     // every byte arrives at once, a control character made visible ("^T", "^M")
    };

    explicit FocusedXterm(Line line = Line::cooked, const std::string& geometry = "80x24+40+40");
    ~FocusedXterm();
    FocusedXterm(const FocusedXterm&) = delete;
    FocusedXterm& operator=(const FocusedXterm&) = delete;

    // Its window, as xdotool names it; empty until it is mapped.
    std::string window() const;
    // Gives it the focus again; whether it holds it.
    bool activate();
    // What has arrived so far.
    std::string typed() const;

private:
    TemporaryDirectory folder_;
    std::unique_ptr<QProcess> process_;
};

}  // namespace platform::testing
