#include <pellucor/PacketLoggerSystem.h>
#include <pellucor/PrivilegedHelperLocation.h>

#include <platform/StandardPaths.h>

#include <base/Resources.h>

#include <unistd.h>

extern char** environ;

namespace pellucor {

std::filesystem::path PacketLoggerSystem::helperInstallPath() const {
    return fileSystemRoot / PrivilegedHelperLocation::helperRelativePath;
}

std::filesystem::path PacketLoggerSystem::helperRuntimeCopyPath() const {
    return helperInstallPath().parent_path() / PrivilegedHelperLocation::runtimeCopyName;
}

std::filesystem::path PacketLoggerSystem::helperToolPath() const { return helperRuntimeCopyPath() / "Resources" / "packetlogger"; }

std::filesystem::path PacketLoggerSystem::installedPacketLoggerPath() const { return runtimeRoot / "Resources" / "packetlogger"; }

PacketLoggerSystem PacketLoggerSystem::current() {
    PacketLoggerSystem system;
    system.effectiveUserID = geteuid();
    for (char** entry = environ; entry && *entry; ++entry) {
        std::string text = *entry;
        if (auto equals = text.find('='); equals != std::string::npos)
            system.environment.emplace(text.substr(0, equals), text.substr(equals + 1));
    }
    system.runtimeRoot = platform::StandardPaths::dataHome() / "com.mirelune" / "PacketLoggerHost";
    system.runtimePayload = base::Resources::path("Pellucor", "PacketLoggerRuntime.payload");
    system.helperSource = base::Resources::path("Pellucor", PrivilegedHelperLocation::helperResourceName);
    system.bundledPacketLogger = base::Resources::path("Pellucor", "packetlogger");
    return system;
}

}  // namespace pellucor
