#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace sondrift::installer {

// Why a file cannot be installed, in words for the person who asked for the install.
struct Refusal : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A file of the bundle copied, as root, into its target's folder under a temporary name only root
// may read, and checked there: the copy, not the user's file, is what must match, so a file
// swapped during the copy is caught too. It replaces the target only when committed; otherwise
// the copy goes when the object does.
class StagedFile {
public:
    // Reads `source` without following a link at its name; throws Refusal when it is not a plain
    // file, cannot be copied, or its copy's SHA-256 is not `sha256`.
    StagedFile(const std::filesystem::path& source, std::filesystem::path target, std::string_view sha256);
    ~StagedFile();
    StagedFile(StagedFile&& other) noexcept;
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;
    StagedFile& operator=(StagedFile&&) = delete;

    // Makes the copy readable by everyone (0644, root's) and renames it over the target.
    void commit();

private:
    void copyFrom(const std::filesystem::path& source);
    void discard();
    std::string copyDigest() const;

    std::filesystem::path target_;
    std::string temporary_;
    int fd_ = -1;
};

}  // namespace sondrift::installer
