#pragma once

#include <platform/install/TargetFolder.h>

#include <sys/types.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform::install {

// Why a file cannot be installed, in words for the person who asked for the install.
struct Refusal : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What a staged file must hold, and the words of its refusals.
struct ExpectedFile {
    std::string_view sha256;  // lower-case hex
    std::string_view origin;  // where it comes from: "a symbolic link, not a file of <origin>"
    std::string_view other;   // why a copy of other bytes is refused: "<path>: <other> (its SHA-256 differs)"
};

// Who owns an installed file and its mode bits (set-user-id included).
struct Ownership {
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0644;

    friend bool operator==(const Ownership&, const Ownership&) = default;
};

// A file copied, as root, into its target's folder under a temporary name only root may read,
// and checked there: the copy, not the user's file, is what must match, so a file swapped during
// the copy is caught too. It replaces the target only when committed; otherwise the copy goes
// when the object does.
class StagedFile {
public:
    // Reads `file` (a relative path) inside `folder`, following no link on the way from the
    // folder to it, for the target `target` (a relative path) inside `into`, whose folder is
    // opened as a TargetFolder; throws Refusal when it is not a plain file, cannot be copied, or
    // its copy's SHA-256 is not the expected one.
    StagedFile(const std::filesystem::path& folder, const std::filesystem::path& file, const TargetFolder& into,
               const std::filesystem::path& target, const ExpectedFile& expected);
    ~StagedFile();
    StagedFile(StagedFile&& other) noexcept;
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;
    StagedFile& operator=(StagedFile&&) = delete;

    // Whether the source's owner could run it.
    bool isExecutable() const { return executable_; }

    // Gives the copy its owner, group and mode and renames it over the target (a link at the
    // target is replaced, never followed).
    void commit(const Ownership& ownership = {});

private:
    void copyFrom(int source, const std::filesystem::path& path, std::string_view origin);
    void discard();
    std::string copyDigest() const;

    TargetFolder folder_;
    std::string name_;
    std::string temporary_;  // a name in folder_
    int fd_ = -1;
    bool executable_ = false;
};

}  // namespace platform::install
