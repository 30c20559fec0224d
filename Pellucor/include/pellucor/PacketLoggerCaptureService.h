#pragma once

#include <pellucor/PacketLoggerCaptureSnapshot.h>
#include <pellucor/PacketLoggerSystem.h>
#include <pellucor/PellucorEvent.h>

#include <platform/SerialQueue.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pellucor {

// Reads the remote's reports out of the computer's own Bluetooth traffic: runs the packet-logger
// tool as root (directly, or through the privileged helper), turns its text lines into packets,
// keeps those of the remote and hands their payloads and events on. Its state lives on its queue
// "com.mirelune.PacketLoggerCapture", where the tool's process lives too; starts and stops may
// come from any thread. The callbacks are set before the first start and called on that queue.
class PacketLoggerCaptureService {
public:
    std::function<void(const PacketLoggerCaptureSnapshot&)> onSnapshotChanged;
    std::function<void(const std::vector<PellucorEvent>&)> onTransportEvents;
    std::function<void(const std::vector<std::uint8_t>&)> onRawPayload;

    explicit PacketLoggerCaptureService(PacketLoggerSystem system = PacketLoggerSystem::current());
    ~PacketLoggerCaptureService();
    PacketLoggerCaptureService(const PacketLoggerCaptureService&) = delete;
    PacketLoggerCaptureService& operator=(const PacketLoggerCaptureService&) = delete;

    void startCapture(std::optional<std::string> remoteAddress = std::nullopt,
                      std::optional<std::string> packetLoggerPath = std::nullopt);
    void stopCapture();
    // Blocks until the work posted so far has run. Not from the queue itself.
    void drain();

    static constexpr std::string_view privilegedHelperIdentifier = "com.mirelune.helper";
    static constexpr std::string_view runtimeInstallVersion = "1";

    // The first executable tool: the unpacked runtime's, $PACKETLOGGER_PATH, the bundled one.
    static std::optional<std::filesystem::path> findPacketLoggerPath(const PacketLoggerSystem& system);
    static bool isRuntimeInstalled(const PacketLoggerSystem& system);
    static bool isPrivilegedHelperInstalled(const PacketLoggerSystem& system);
    static bool isFullyInstalled(const PacketLoggerSystem& system);
    // Unpacks the bundled runtime payload; throws base::Error (domain "Mirelune").
    static void installRuntime(const PacketLoggerSystem& system);
    static void installRuntimeIfNeeded(const PacketLoggerSystem& system);
    // Installs the helper and its runtime copy with administrator rights; blocks until the user
    // answers. Throws base::Error.
    static void installPrivilegedHelper(const PacketLoggerSystem& system);
    // The zip archive inside a runtime payload; throws base::Error (code 400).
    static std::vector<std::uint8_t> decodePayload(std::span<const std::uint8_t> payload);
    // The installer command that pkexec runs, "mirelune-helper-installer" in the program's
    // libexec folder (<program>/../libexec/mirelune), with its arguments: the helper, the
    // runtime, and each plain file of the runtime with the SHA-256 of what it holds now. The
    // installer gives the helper to the asking user's group. A file-system root other than "/"
    // needs the installer's test build (platform::installerCommandLine). Throws base::Error when
    // the runtime holds a link or a special file.
    static std::vector<std::string> helperInstallCommand(const PacketLoggerSystem& system, const std::filesystem::path& helperSource);

    // The connected remote's address as bluetoothctl reports it, or none. Blocks up to the
    // system's time limit per bluetoothctl run.
    static std::optional<std::string> detectConnectedSiriRemoteAddress(const PacketLoggerSystem& system);
    // The first "Device" entry of bluetoothctl's info text whose Modalias names product 0315.
    static std::optional<std::string> detectConnectedSiriRemoteAddress(std::string_view infoText);

    class Engine;

private:
    template <class Step>
    void post(Step step);

    platform::SerialQueue queue_;  // after the callbacks: its end runs the last work, which reads them
    std::shared_ptr<Engine> engine_;
};

}  // namespace pellucor
