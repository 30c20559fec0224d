/*
 * Gives a test a small filesystem of its own by mounting a tmpfs over a folder, so that full and
 * read-only disks produce real errors. The mount lasts from the constructor to the destructor; in
 * between, fill() uses up the space, makeRoom() frees it again and setReadOnly() switches writing
 * off and on.
 */
#include <platform/testing/SmallFilesystem.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace platform::testing {
namespace {

constexpr const char* fillerName = ".filler";

[[noreturn]] void mountFailed(const std::string& what, const std::filesystem::path& folder) {
    throw std::runtime_error(what + " " + folder.string() + ": " + std::strerror(errno) +
                             " (is the test in a mount namespace of its own?)");
}

std::string tmpfsOptions(std::uint64_t bytes) { return "size=" + std::to_string(bytes) + ",mode=0700"; }

}  // namespace

SmallFilesystem::SmallFilesystem(std::filesystem::path folder, std::uint64_t bytes) : folder_(std::move(folder)), bytes_(bytes) {
    std::filesystem::create_directories(folder_);
    if (::mount("mirelune-test", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, tmpfsOptions(bytes_).c_str()) != 0)
        mountFailed("cannot mount a tmpfs over", folder_);
}

// Detaching takes the mount out of the tree even while files in it are open, where a plain unmount
// would fail as busy. The folder itself stays.
SmallFilesystem::~SmallFilesystem() { ::umount2(folder_.c_str(), MNT_DETACH); }

void SmallFilesystem::fill() {
    // Appending lets a second fill() go on at the end of a filler that is already there.
    const int file = ::open((folder_ / fillerName).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (file < 0) throw std::runtime_error("cannot make the filler in " + folder_.string() + ": " + std::strerror(errno));
    const std::vector<char> block(4096, 'f');
    // Blocks until one no longer fits whole, then single bytes until none does.
    for (const std::size_t size : {block.size(), std::size_t{1}})
        while (::write(file, block.data(), size) == static_cast<ssize_t>(size)) {
        }
    // Saved before close(), which may overwrite it. It stems from the last single-byte write: a
    // block written only in part ends the first round without setting errno.
    const int error = errno;
    ::close(file);
    if (error != ENOSPC) throw std::runtime_error("filling " + folder_.string() + " ended with " + std::strerror(error));
}

// Does nothing if there is no filler, since remove() does not treat a missing file as an error.
void SmallFilesystem::makeRoom() { std::filesystem::remove(folder_ / fillerName); }

void SmallFilesystem::setReadOnly(bool readOnly) {
    // A remount sets the flags anew, so the ones from the first mount are repeated; left out, they
    // would be lost.
    const unsigned long flags = MS_REMOUNT | MS_NOSUID | MS_NODEV | (readOnly ? MS_RDONLY : 0);
    if (::mount("mirelune-test", folder_.c_str(), "tmpfs", flags, tmpfsOptions(bytes_).c_str()) != 0)
        mountFailed("cannot remount", folder_);
}

}  // namespace platform::testing
