#include <keelbase/automation/ProjectWorkstream.h>
#include <keelbase/automation/ReverseEngineeringFinding.h>

#include <base/Localizer.h>

namespace keelbase {

std::string title(ProjectWorkstream::Status status) {
    switch (status) {
    case ProjectWorkstream::Status::ready: return base::Localizer::string("Keelbase", "ProjectWorkstream.ReadyTitle");
    case ProjectWorkstream::Status::investigating:
        return base::Localizer::string("Keelbase", "ProjectWorkstream.InvestigatingTitle");
    case ProjectWorkstream::Status::blocked: return base::Localizer::string("Keelbase", "ProjectWorkstream.BlockedTitle");
    }
    return {};
}

}  // namespace keelbase

