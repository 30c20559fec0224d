#pragma once

#include <base/Fields.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sonatra {

// A large file's pointer record in the hub's tree listing: the SHA-256 of its bytes.
struct HuggingFaceHubLFSInfo {
    std::string oid;
    friend bool operator==(const HuggingFaceHubLFSInfo&, const HuggingFaceHubLFSInfo&) = default;
};

// One entry of the hub's tree listing ("file" or "directory"), its path inside the repository.
struct HuggingFaceHubTreeEntry {
    std::string type;
    std::string path;
    std::optional<std::int64_t> size;  // bytes of a file
    std::optional<HuggingFaceHubLFSInfo> lfs;
    friend bool operator==(const HuggingFaceHubTreeEntry&, const HuggingFaceHubTreeEntry&) = default;
};

// One page of `GET /api/models/<owner>/<name>/tree/<revision>`: a JSON array of entries; other
// keys are ignored. Anything else throws base::DecodingError.
std::vector<HuggingFaceHubTreeEntry> decodeHuggingFaceHubTree(std::string_view body);

}  // namespace sonatra

template <>
struct base::Fields<sonatra::HuggingFaceHubLFSInfo> {
    using R = sonatra::HuggingFaceHubLFSInfo;
    static constexpr std::tuple list{Field{"oid", &R::oid}};
};

template <>
struct base::Fields<sonatra::HuggingFaceHubTreeEntry> {
    using R = sonatra::HuggingFaceHubTreeEntry;
    static constexpr std::tuple list{Field{"type", &R::type}, Field{"path", &R::path}, Field{"size", &R::size},
                                     Field{"lfs", &R::lfs}};
};
