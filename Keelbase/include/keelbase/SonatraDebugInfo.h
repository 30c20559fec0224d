#pragma once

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
    std::optional<std::int64_t> asrDurationMs;
    std::optional<std::int64_t> cleaningDurationMs;
    std::optional<std::int64_t> autocorrectDurationMs;
    std::optional<std::int64_t> promptDurationMs;
    std::optional<std::string> promptRequest;
    std::optional<std::string> promptResponse;
    std::optional<std::string> asrLanguageDiagnostics;
    bool hasAudio = false;
    std::optional<std::string> lastError;
    std::optional<std::int64_t> voiceFocusDurationMs;
    std::optional<std::int64_t> vadGatingDurationMs;

    friend bool operator==(const SonatraDebugInfo&, const SonatraDebugInfo&) = default;
};

void to_json(base::Json& json, const SonatraDebugInfo& info);
void from_json(const base::Json& json, SonatraDebugInfo& info);

}  // namespace keelbase

template <>
struct std::hash<keelbase::SonatraDebugInfo> {
    std::size_t operator()(const keelbase::SonatraDebugInfo& info) const noexcept;
};
