/*
 * Carries one voice operation's diagnostics as a plain value and lists its members by name for
 * generic code. The struct holds the data, and the base::Fields specialisation below pairs each
 * member with a text key, so the two have to be changed together.
 */
#pragma once

#include <base/Fields.h>
#include <base/Json.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace keelbase {

// Timings, models and language-model payloads of the latest voice operation, for the pipeline
// debugger. An absent duration means the step did not run or was not measured.
struct SonatraDebugInfo {
    std::optional<std::string> promptModelID;
    std::optional<std::string> asrModelID;
    // Milliseconds; a stored 0 is a measurement, which is why the type is optional and 0 is not
    // used for "not measured".
    std::optional<std::int64_t> asrDurationMs;
    std::optional<std::int64_t> cleaningDurationMs;
    std::optional<std::int64_t> autocorrectDurationMs;
    std::optional<std::int64_t> promptDurationMs;
    std::optional<std::string> promptRequest;
    std::optional<std::string> promptResponse;
    std::optional<std::string> asrLanguageDiagnostics;
    // The one member that is not optional: it starts as false and has no "unknown" state.
    bool hasAudio = false;
    std::optional<std::string> lastError;
    std::optional<std::int64_t> voiceFocusDurationMs;
    std::optional<std::int64_t> vadGatingDurationMs;

    friend bool operator==(const SonatraDebugInfo&, const SonatraDebugInfo&) = default;
};

}  // namespace keelbase

template <>
struct base::Fields<keelbase::SonatraDebugInfo> {
    using R = keelbase::SonatraDebugInfo;
    // A member left out here would still count in operator== but would be missing for code that
    // walks this list.
    static constexpr std::tuple list{
        Field{"promptModelID", &R::promptModelID},
        Field{"asrModelID", &R::asrModelID},
        Field{"asrDurationMs", &R::asrDurationMs},
        Field{"cleaningDurationMs", &R::cleaningDurationMs},
        Field{"autocorrectDurationMs", &R::autocorrectDurationMs},
        Field{"promptDurationMs", &R::promptDurationMs},
        Field{"promptRequest", &R::promptRequest},
        Field{"promptResponse", &R::promptResponse},
        Field{"asrLanguageDiagnostics", &R::asrLanguageDiagnostics},
        Field{"hasAudio", &R::hasAudio},
        Field{"lastError", &R::lastError},
        Field{"voiceFocusDurationMs", &R::voiceFocusDurationMs},
        Field{"vadGatingDurationMs", &R::vadGatingDurationMs},
    };
};
