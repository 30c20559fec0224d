#pragma once

#include <base/Fields.h>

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
struct base::Fields<keelbase::ReverseEngineeringFinding> {
    using R = keelbase::ReverseEngineeringFinding;
    static constexpr std::tuple list{
        Field{"id", &R::id},
        Field{"title", &R::title},
        Field{"summary", &R::summary},
    };
};
