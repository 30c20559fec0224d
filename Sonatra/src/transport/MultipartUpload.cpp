#include <sonatra/transport/MultipartUpload.h>

#include <base/UUID.h>

namespace sonatra {
namespace {

void append(base::Bytes& bytes, const std::string& text) { bytes.insert(bytes.end(), text.begin(), text.end()); }

}  // namespace

base::Bytes MultipartUpload::layout(const std::string& boundary, const Fields& fields, const std::string& fileName,
                                    const base::Bytes& fileData) {
    base::Bytes bytes;
    for (const auto& [name, value] : fields)
        append(bytes, "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n");
    append(bytes, "--" + boundary + "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"" + fileName +
                      "\"\r\nContent-Type: audio/wav\r\n\r\n");
    bytes.insert(bytes.end(), fileData.begin(), fileData.end());
    append(bytes, "\r\n--" + boundary + "--\r\n");
    return bytes;
}

MultipartUpload::Fields MultipartUpload::compacted(const Fields& fields) {
    Fields kept;
    for (const auto& field : fields)
        if (!field.second.empty()) kept.push_back(field);
    return kept;
}

MultipartUpload MultipartUpload::make(const Fields& fields, const base::Bytes& wav) {
    MultipartUpload upload{"Mirelune-" + base::UUID::random().uuidString(), {}};
    upload.bytes = layout(upload.boundary, fields, "siriremote.wav", wav);
    return upload;
}

}  // namespace sonatra
