#pragma once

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
struct std::hash<keelbase::SystemAudioRoute> {
    std::size_t operator()(const keelbase::SystemAudioRoute& route) const noexcept;
};
