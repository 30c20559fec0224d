#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace sonatra {

// How a child process ended and what it wrote, each stream decoded as UTF-8 in one piece (the
// empty string when the bytes are not valid UTF-8).
struct SonatraProcessResult {
    std::int32_t terminationStatus = 0;  // the exit code of a normal exit
    std::string stdout;
    std::string stderr;

    friend bool operator==(const SonatraProcessResult&, const SonatraProcessResult&) = default;
};

}  // namespace sonatra

template <>
struct std::hash<sonatra::SonatraProcessResult> {
    std::size_t operator()(const sonatra::SonatraProcessResult& result) const noexcept;
};
