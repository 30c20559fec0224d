#pragma once

#include <base/RawValues.h>

#include <string>

namespace keelbase {

// The model hub on-device models are downloaded from; stored as its raw value.
enum class ModelDownloadSource { huggingFace, huggingFaceMirror, modelScope };

std::string displayName(ModelDownloadSource source);
// The hub's secure web origin: scheme and host, no path, no trailing slash.
std::string baseURL(ModelDownloadSource source);

}  // namespace keelbase

template <>
struct base::RawValues<keelbase::ModelDownloadSource> {
    using enum keelbase::ModelDownloadSource;
    static constexpr base::RawCase<keelbase::ModelDownloadSource> cases[] = {
        {huggingFace, "huggingFace"}, {huggingFaceMirror, "huggingFaceMirror"}, {modelScope, "modelScope"}};
};
