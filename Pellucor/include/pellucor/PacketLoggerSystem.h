#pragma once

#include <platform/Clock.h>

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace pellucor {

// Where the packet-logger capture finds the system: who it runs as, its fixed locations, the
// tools it starts and the environment. current() is the real system; tests make their own.
struct PacketLoggerSystem {
    uid_t effectiveUserID = 0;
    std::map<std::string, std::string> environment;
    std::filesystem::path fileSystemRoot = "/";
    std::filesystem::path runtimeRoot;  // the unpacked runtime
    std::optional<std::filesystem::path> runtimePayload;
    std::optional<std::filesystem::path> helperSource;
    std::optional<std::filesystem::path> bundledPacketLogger;
    std::string unzipPath = "/usr/bin/unzip";
    std::string bluetoothctlPath = "/usr/bin/bluetoothctl";
    platform::Duration bluetoothctlTimeLimit{3.0};

    // The helper, relative to the file-system root, and its root-owned runtime copy beside it.
    std::filesystem::path helperInstallPath() const;
    std::filesystem::path helperRuntimeCopyPath() const;
    std::filesystem::path helperToolPath() const;
    std::filesystem::path installedPacketLoggerPath() const;

    static PacketLoggerSystem current();
};

}  // namespace pellucor
