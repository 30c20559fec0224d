#pragma once

#include <cstdint>
#include <filesystem>

namespace platform::testing {

// A tmpfs of a few bytes mounted over a folder, so that a test meets a disk that is full or
// read-only for real: the kernel's own errors, from every call. Only in a test that runs in a
// mount namespace of its own (MIRELUNE_OWN_MOUNT_NAMESPACE_TEST_F); unmounted at the end of the
// scope, which gives the folder back as it was.
class SmallFilesystem {
public:
    // Mounts over `folder`, made when missing; throws std::runtime_error when it cannot.
    SmallFilesystem(std::filesystem::path folder, std::uint64_t bytes);
    ~SmallFilesystem();
    SmallFilesystem(const SmallFilesystem&) = delete;
    SmallFilesystem& operator=(const SmallFilesystem&) = delete;

    // Writes a file of its own until no byte more fits.
    void fill();
    // Removes that file again.
    void makeRoom();
    // Mounts the filesystem read-only, or writable again, keeping what it holds.
    void setReadOnly(bool readOnly);

private:
    std::filesystem::path folder_;
    std::uint64_t bytes_;
};

}  // namespace platform::testing
