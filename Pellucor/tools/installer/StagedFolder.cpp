#include "StagedFolder.h"

#include <platform/install/StagedFile.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pellucor::installer {
namespace {

namespace fs = std::filesystem;
using platform::install::Refusal;

[[noreturn]] void refuseWithErrno(const fs::path& path, const std::string& what) {
    throw Refusal(path.string() + ": " + what + ": " + std::strerror(errno));
}

void removeQuietly(const fs::path& path) {
    std::error_code ignored;
    fs::remove_all(path, ignored);  // links inside are removed, never followed
}

}  // namespace

StagedFolder::StagedFolder(fs::path target) : target_(std::move(target)) {
    std::error_code error;
    fs::create_directories(target_.parent_path(), error);
    if (error) throw Refusal(target_.parent_path().string() + ": cannot be created: " + error.message());
    std::string name = (target_.parent_path() / ("." + target_.filename().string() + ".XXXXXX")).string();
    // mkdtemp makes the folder exclusively with mode 0700.
    if (!::mkdtemp(name.data())) refuseWithErrno(target_.parent_path(), "cannot hold a new folder");
    temporary_ = name;
}

StagedFolder::~StagedFolder() {
    if (!committed_) removeQuietly(temporary_);
}

void StagedFolder::commit() {
    if (::chown(temporary_.c_str(), 0, 0) != 0 || ::chmod(temporary_.c_str(), 0755) != 0)
        refuseWithErrno(temporary_, "cannot be given to root");
    struct stat status {};
    if (::lstat(target_.c_str(), &status) != 0) {
        if (::rename(temporary_.c_str(), target_.c_str()) != 0) refuseWithErrno(target_, "cannot be created");
        committed_ = true;
        return;
    }
    // The exchange leaves the replaced folder (or link, or file) at the temporary name.
    if (::renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, target_.c_str(), RENAME_EXCHANGE) != 0)
        refuseWithErrno(target_, "cannot be replaced");
    committed_ = true;
    removeQuietly(temporary_);
}

}  // namespace pellucor::installer
