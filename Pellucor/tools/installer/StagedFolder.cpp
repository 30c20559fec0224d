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
using platform::install::TargetFolder;

[[noreturn]] void refuseWithErrno(const fs::path& path, const std::string& what) {
    throw Refusal(path.string() + ": " + what + ": " + std::strerror(errno));
}

void removeQuietly(const fs::path& path) {
    std::error_code ignored;
    fs::remove_all(path, ignored);  // links inside are removed, never followed
}

}  // namespace

StagedFolder::StagedFolder(const TargetFolder& into, const fs::path& target)
    : parent_(into, target.parent_path()), name_(target.filename().string()) {
    std::string name = parent_.entry("." + name_ + ".XXXXXX").string();
    // mkdtemp makes the folder exclusively with mode 0700.
    if (!::mkdtemp(name.data())) refuseWithErrno(parent_.path(), "cannot hold a new folder");
    temporary_ = fs::path(name).filename().string();
    try {
        staged_.emplace(parent_, temporary_);
    } catch (...) {
        removeQuietly(parent_.entry(temporary_));
        throw;
    }
}

StagedFolder::~StagedFolder() {
    if (!committed_) removeQuietly(parent_.entry(temporary_));
}

void StagedFolder::commit() {
    if (::fchown(staged_->descriptor(), 0, 0) != 0 || ::fchmod(staged_->descriptor(), 0755) != 0)
        refuseWithErrno(staged_->path(), "cannot be given to root");
    const int at = parent_.descriptor();
    const fs::path target = parent_.path() / name_;
    struct stat status {};
    if (::fstatat(at, name_.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
        if (::renameat(at, temporary_.c_str(), at, name_.c_str()) != 0) refuseWithErrno(target, "cannot be created");
        committed_ = true;
        return;
    }
    // The exchange leaves the replaced folder (or link, or file) at the temporary name.
    if (::renameat2(at, temporary_.c_str(), at, name_.c_str(), RENAME_EXCHANGE) != 0) refuseWithErrno(target, "cannot be replaced");
    committed_ = true;
    removeQuietly(parent_.entry(temporary_));
}

}  // namespace pellucor::installer
