#pragma once

#include <string_view>

namespace pellucor {

// Where the privileged helper is installed, below the file-system root, and its root-owned copy
// of the packet-logger runtime beside it: the program, the helper and the helper's installer
// command find them here.
struct PrivilegedHelperLocation {
    static constexpr std::string_view helperRelativePath = "usr/local/libexec/mirelune/com.mirelune.helper";
    static constexpr std::string_view runtimeCopyName = "com.mirelune.helper.runtime";
    // The helper's file in the program's resources, as the build makes it.
    static constexpr std::string_view helperResourceName = "siri-remote-helper";
};

}  // namespace pellucor
