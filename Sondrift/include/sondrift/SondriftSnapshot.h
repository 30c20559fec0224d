#pragma once

#include <keelbase/audio/SystemAudioRoute.h>

#include <string>
#include <vector>

namespace sondrift {

// The routing summary: the suggested route and what the virtual microphone needs.
struct SondriftSnapshot {
    std::string summary;
    std::vector<keelbase::SystemAudioRoute> suggestedRoutes;
    std::vector<std::string> constraints;

    friend bool operator==(const SondriftSnapshot&, const SondriftSnapshot&) = default;
};

}  // namespace sondrift
