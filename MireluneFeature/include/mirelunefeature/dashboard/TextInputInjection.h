#pragma once

#include <platform/Accessibility.h>

#include <cstdint>
#include <optional>
#include <string>

namespace mirelunefeature {

// Where text goes into another application: the records the dashboard keeps between a request's
// start and its delivery. The operations reach the desktop through DashboardSystemInput.
struct TextInputInjection {
    // The application that was in front, by process id and, where the desktop names one, its
    // application id.
    struct TargetApplication {
        std::int32_t pid = 0;
        std::optional<std::string> applicationID;
        friend bool operator==(const TargetApplication&, const TargetApplication&) = default;
    };

    // The focused element whose selected text is read or replaced.
    struct TextTarget {
        std::optional<platform::AccessibilityElement> element;
        friend bool operator==(const TextTarget&, const TextTarget&) = default;
    };
};

}  // namespace mirelunefeature
