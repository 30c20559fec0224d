#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace keelbase {

// A fact the transport learned about the remote's protocol, listed in its diagnostic snapshot.
struct ReverseEngineeringFinding {
    std::string id;
    std::string title;
    std::string summary;

    friend bool operator==(const ReverseEngineeringFinding&, const ReverseEngineeringFinding&) = default;
};

}  // namespace keelbase

template <>
struct std::hash<keelbase::ReverseEngineeringFinding> {
    std::size_t operator()(const keelbase::ReverseEngineeringFinding& finding) const noexcept;
};
