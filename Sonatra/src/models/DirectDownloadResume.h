#pragma once

#include <sonatra/transport/URLResponse.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace sonatra {

// What a direct model download keeps beside its partial file, from the answers that wrote it:
// the validator a resumed request names in If-Range, so that a file changed on the server since
// comes back whole instead of being appended to, and the hub's SHA-256 of the whole file, checked
// before the file is installed. Partial bytes without a validator are never resumed.
struct DirectDownloadResume {
    std::optional<std::string> validator;
    std::optional<std::string> sha256;  // lower-case hexadecimal

    // A strong ETag, else Last-Modified; none for a weak ETag alone, which If-Range cannot use.
    static std::optional<std::string> validatorOf(const URLResponse& head);
    // The hub's digest of the file: X-Linked-Etag (the hubs send it on the hop to their file
    // store), else ETag, when it is 64 hexadecimal digits once quotes and a weak mark are taken off.
    static std::optional<std::string> sha256Of(const URLResponse& head);
    // The size of the whole file the answer promises: a 206's Content-Range total, else
    // Content-Length after the offset for a 206 and from 0 otherwise; none when unknown.
    static std::optional<std::int64_t> completeSize(const URLResponse& answer, std::int64_t offset);

    // None when the file is missing or unreadable.
    static DirectDownloadResume read(const std::filesystem::path& file);
    // Throws the file's error.
    void write(const std::filesystem::path& file) const;

    friend bool operator==(const DirectDownloadResume&, const DirectDownloadResume&) = default;
};

// Follows the answers to one request resumed at `offset`: the first digest a hop names, and, for
// the answer whose body is written, the size of the whole file it promises and its resume record
// (written to `recordFile` before the first byte: the validator, and the digest kept or named).
struct DirectDownloadHeads {
    std::filesystem::path recordFile;
    std::int64_t offset = 0;
    DirectDownloadResume kept;
    std::optional<std::string> hopDigest;
    std::optional<std::int64_t> expectedSize;
    std::optional<std::string> sha256;

    // Throws the record file's error.
    void record(const URLResponse& head);
};

}  // namespace sonatra
