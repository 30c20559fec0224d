#pragma once

#include <filesystem>

namespace pellucor::installer {

// A folder built, as root, beside the one it replaces, under a temporary name only root may
// enter. It takes the old folder's place in one step when committed; otherwise it goes, with
// whatever was put into it, when the object does.
class StagedFolder {
public:
    // Throws platform::install::Refusal when the target's folder cannot hold it.
    explicit StagedFolder(std::filesystem::path target);
    ~StagedFolder();
    StagedFolder(const StagedFolder&) = delete;
    StagedFolder& operator=(const StagedFolder&) = delete;

    // Where to put its files until it is committed.
    const std::filesystem::path& path() const { return temporary_; }

    // Opens it to everyone for reading (0755, root's), swaps it with whatever is at the target
    // (a link there is replaced, never followed) and removes what it replaced.
    void commit();

private:
    std::filesystem::path target_;
    std::filesystem::path temporary_;
    bool committed_ = false;
};

}  // namespace pellucor::installer
