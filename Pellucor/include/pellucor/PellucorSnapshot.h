#pragma once

#include <keelbase/automation/ProjectWorkstream.h>
#include <keelbase/automation/ReverseEngineeringFinding.h>

#include <string>
#include <vector>

namespace pellucor {

// What the transport knows of the path from remote to sound, and what is planned.
struct PellucorSnapshot {
    std::string summary;
    std::vector<keelbase::ReverseEngineeringFinding> findings;
    std::vector<keelbase::ProjectWorkstream> workstreams;

    friend bool operator==(const PellucorSnapshot&, const PellucorSnapshot&) = default;
};

}  // namespace pellucor
