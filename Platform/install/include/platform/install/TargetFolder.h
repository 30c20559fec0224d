#pragma once

#include <filesystem>

namespace platform::install {

// A folder an installer command writes into, opened one name at a time from the file-system
// root without following a link: a link, or anything but a folder, on the way is refused. The
// folders missing on the way are made, root's 0755 under the caller's umask. Every file is then
// made and renamed relative to the open folder, never by its path again.
class TargetFolder {
public:
    // `relative` inside the folder `root` (absolute); throws Refusal.
    TargetFolder(const std::filesystem::path& root, const std::filesystem::path& relative);
    // `relative` inside an open folder; throws Refusal.
    TargetFolder(const TargetFolder& parent, const std::filesystem::path& relative);
    ~TargetFolder();
    TargetFolder(TargetFolder&& other) noexcept;
    TargetFolder(const TargetFolder&) = delete;
    TargetFolder& operator=(const TargetFolder&) = delete;
    TargetFolder& operator=(TargetFolder&&) = delete;

    int descriptor() const { return fd_; }
    // Its path as the refusals name it.
    const std::filesystem::path& path() const { return path_; }
    // An entry of it by the open folder (/proc/self/fd/N/name), for calls that take only a path.
    std::filesystem::path entry(const std::filesystem::path& name) const;

private:
    // Takes `opened` (a folder's descriptor, or -1 with errno set) and walks `relative` from it.
    TargetFolder(int opened, std::filesystem::path shown, const std::filesystem::path& relative);

    std::filesystem::path path_;
    int fd_ = -1;
};

}  // namespace platform::install
