#pragma once

#include <base/Fields.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sonatra {

// The reply of ModelScope's `GET /api/v1/models/<owner>/<name>/repo/files`. Keys are matched
// exactly; other keys are ignored.
struct ModelScopeFile {
    std::string path;
    std::int64_t size = 0;
    std::string type;                   // "blob" for a file
    std::optional<std::string> sha256;  // hex digest of the file's bytes, where listed
    friend bool operator==(const ModelScopeFile&, const ModelScopeFile&) = default;
};

struct ModelScopeFileListData {
    std::optional<std::vector<ModelScopeFile>> files;
    friend bool operator==(const ModelScopeFileListData&, const ModelScopeFileListData&) = default;
};

struct ModelScopeFileListEnvelope {
    std::int64_t code = 0;  // read, never judged
    bool success = false;
    std::optional<ModelScopeFileListData> data;
    friend bool operator==(const ModelScopeFileListEnvelope&, const ModelScopeFileListEnvelope&) = default;
};

// Throws base::DecodingError for a body that is not such a reply.
ModelScopeFileListEnvelope decodeModelScopeFileList(std::string_view body);

}  // namespace sonatra

template <>
struct base::Fields<sonatra::ModelScopeFile> {
    using R = sonatra::ModelScopeFile;
    static constexpr std::tuple list{Field{"Path", &R::path}, Field{"Size", &R::size}, Field{"Type", &R::type},
                                     Field{"Sha256", &R::sha256}};
};

template <>
struct base::Fields<sonatra::ModelScopeFileListData> {
    using R = sonatra::ModelScopeFileListData;
    static constexpr std::tuple list{Field{"Files", &R::files}};
};

template <>
struct base::Fields<sonatra::ModelScopeFileListEnvelope> {
    using R = sonatra::ModelScopeFileListEnvelope;
    static constexpr std::tuple list{Field{"Code", &R::code}, Field{"Success", &R::success}, Field{"Data", &R::data}};
};
