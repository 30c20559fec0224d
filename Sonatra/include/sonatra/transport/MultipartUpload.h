#pragma once

#include <base/Base64.h>

#include <string>
#include <utility>
#include <vector>

namespace sonatra {

// A multipart/form-data body of text fields and one WAV file part ("file", "siriremote.wav"),
// the file last, under a fresh "Mirelune-<UUID>" boundary.
struct MultipartUpload {
    using Fields = std::vector<std::pair<std::string, std::string>>;

    static MultipartUpload make(const Fields& fields, const base::Bytes& wav);
    // The fields without those whose value is empty.
    static Fields compacted(const Fields& fields);
    // The layout itself, under a given boundary.
    static base::Bytes layout(const std::string& boundary, const Fields& fields, const std::string& fileName,
                              const base::Bytes& fileData);

    std::string boundary;
    base::Bytes bytes;

    std::string contentType() const { return "multipart/form-data; boundary=" + boundary; }
};

}  // namespace sonatra
