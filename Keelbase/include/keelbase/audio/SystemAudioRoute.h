#pragma once

#include <base/Fields.h>

#include <cstddef>
#include <functional>
#include <string>

namespace keelbase {

// One suggested audio route; `detail` is a sentence that explains it.
struct SystemAudioRoute {
    std::string id;
    std::string name;
    std::string detail;
    bool isPreferred = false;

    friend bool operator==(const SystemAudioRoute&, const SystemAudioRoute&) = default;
};

}  // namespace keelbase

template <>
struct base::Fields<keelbase::SystemAudioRoute> {
    using R = keelbase::SystemAudioRoute;
    static constexpr std::tuple list{
        Field{"id", &R::id},
        Field{"name", &R::name},
        Field{"detail", &R::detail},
        Field{"isPreferred", &R::isPreferred},
    };
};
