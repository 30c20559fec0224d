#include <keelbase/ProjectWorkstream.h>
#include <keelbase/ReverseEngineeringFinding.h>

#include <base/HashFeed.h>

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

std::size_t std::hash<keelbase::ProjectWorkstream>::operator()(const keelbase::ProjectWorkstream& workstream) const noexcept {
    base::HashFeed feed;
    feed << workstream.id << workstream.title << workstream.summary << workstream.status;
    return feed.value();
}

std::size_t std::hash<keelbase::ReverseEngineeringFinding>::operator()(
    const keelbase::ReverseEngineeringFinding& finding) const noexcept {
    base::HashFeed feed;
    feed << finding.id << finding.title << finding.summary;
    return feed.value();
}
