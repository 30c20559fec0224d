#pragma once

#include <base/Fields.h>
#include <base/RawValues.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace keelbase {

// A line of the transport's own work with its status, listed in its diagnostic snapshot.
struct ProjectWorkstream {
    enum class Status { ready, investigating, blocked };

    std::string id;
    std::string title;
    std::string summary;  // one or two sentences on the aim
    Status status = Status::ready;

    friend bool operator==(const ProjectWorkstream&, const ProjectWorkstream&) = default;
};

// The display name of a status from this library's string table.
std::string title(ProjectWorkstream::Status status);

}  // namespace keelbase

template <>
struct base::RawValues<keelbase::ProjectWorkstream::Status> {
    using enum keelbase::ProjectWorkstream::Status;
    static constexpr base::RawCase<keelbase::ProjectWorkstream::Status> cases[] = {
        {ready, "ready"}, {investigating, "investigating"}, {blocked, "blocked"}};
};

template <>
struct base::Fields<keelbase::ProjectWorkstream> {
    using R = keelbase::ProjectWorkstream;
    static constexpr std::tuple list{
        Field{"id", &R::id},
        Field{"title", &R::title},
        Field{"summary", &R::summary},
        Field{"status", &R::status},
    };
};
