#pragma once

#include <platform/install/TargetFolder.h>

#include <filesystem>
#include <optional>
#include <string>

namespace pellucor::installer {

// A folder built, as root, beside the one it replaces, under a temporary name only root may
// enter. It takes the old folder's place in one step when committed; otherwise it goes, with
// whatever was put into it, when the object does.
class StagedFolder {
public:
    // The folder `target` (a relative path) inside `into`; throws platform::install::Refusal
    // when the target's folder cannot hold it.
    StagedFolder(const platform::install::TargetFolder& into, const std::filesystem::path& target);
    ~StagedFolder();
    StagedFolder(const StagedFolder&) = delete;
    StagedFolder& operator=(const StagedFolder&) = delete;

    // Where to put its files until it is committed.
    const platform::install::TargetFolder& folder() const { return *staged_; }

    // Opens it to everyone for reading (0755, root's), swaps it with whatever is at the target
    // (a link there is replaced, never followed) and removes what it replaced.
    void commit();

private:
    platform::install::TargetFolder parent_;
    std::string name_;
    std::string temporary_;  // a name in parent_
    std::optional<platform::install::TargetFolder> staged_;
    bool committed_ = false;
};

}  // namespace pellucor::installer
