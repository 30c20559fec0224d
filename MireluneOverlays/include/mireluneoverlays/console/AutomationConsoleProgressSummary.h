#pragma once

#include <mireluneoverlays/console/AutomationConsoleProgressState.h>

#include <optional>
#include <string>

namespace mireluneoverlays {

// The current step of an automation run, reduced from its whole transcript. Pure; callable from
// any thread.
struct AutomationConsoleProgressSummary {
    // "initializing", "complete", "turn-<number>", "final-<id>" or "section-<title>".
    std::string identity;
    std::string text;
    AutomationConsoleProgressState state = AutomationConsoleProgressState::idle;

    // Parses the whole transcript again and looks at its last item; never gives `idle`.
    static AutomationConsoleProgressSummary make(const std::optional<std::string>& transcript, const std::string& fallback,
                                                 const std::string& initializingText, bool isCompleted);

    friend bool operator==(const AutomationConsoleProgressSummary&, const AutomationConsoleProgressSummary&) = default;
};

}  // namespace mireluneoverlays
