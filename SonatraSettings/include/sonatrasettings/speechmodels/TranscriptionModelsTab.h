#pragma once

#include <base/RawValues.h>

#include <optional>
#include <string_view>

namespace sonatrasettings {

// The two lists of the transcription models catalogue; a route names the one it opens on.
enum class TranscriptionModelsTab { local, cloud };

}  // namespace sonatrasettings

template <>
struct base::RawValues<sonatrasettings::TranscriptionModelsTab> {
    using enum sonatrasettings::TranscriptionModelsTab;
    static constexpr base::RawCase<sonatrasettings::TranscriptionModelsTab> cases[] = {{local, "local"}, {cloud, "cloud"}};
};

namespace sonatrasettings {

// Only "local" and "cloud" name a tab, letter case included.
inline std::optional<TranscriptionModelsTab> transcriptionModelsTab(std::string_view rawValue) {
    return base::fromRawValue<TranscriptionModelsTab>(rawValue);
}

}  // namespace sonatrasettings
