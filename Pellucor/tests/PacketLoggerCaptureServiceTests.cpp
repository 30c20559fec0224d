#include <pellucor/PacketLoggerCaptureService.h>
#include <pellucor/PacketLoggerOutputLines.h>
#include <pellucor/PacketLoggerPayloadTests.h>

#include "PellucorTestSupport.h"

#include <platform/testing/RecordingPrivilegedRunner.h>
#include <platform/testing/Testing.h>

#include <base/Localizer.h>
#include <base/Resources.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <mutex>

namespace fs = std::filesystem;

namespace pellucor {
namespace {

using namespace pellucor_test;
using platform::testing::TemporaryDirectory;

// A system inside a temporary folder: no runtime, no helper, no bluetoothctl.
PacketLoggerSystem temporarySystem(const fs::path& root, uid_t euid = 0) {
    PacketLoggerSystem system;
    system.effectiveUserID = euid;
    system.fileSystemRoot = root / "root";
    system.runtimeRoot = root / "data" / "com.mirelune" / "PacketLoggerHost";
    system.bluetoothctlPath = (root / "no-bluetoothctl").string();
    return system;
}

class PacketLoggerCaptureServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::testing::ensureApplication();
        tool = directory / "packetlogger";
        writeFile(tool, platform::testing::fixture("fake-packetlogger.sh"), fs::perms(0755));
        system = temporarySystem(directory.path());
        system.environment["PACKETLOGGER_PATH"] = tool.string();
    }

    void make() {
        service = std::make_unique<PacketLoggerCaptureService>(system);
        service->onSnapshotChanged = [this](const PacketLoggerCaptureSnapshot& snapshot) {
            std::lock_guard lock(mutex);
            snapshots.push_back(snapshot);
        };
        service->onRawPayload = [this](const Bytes& payload) {
            std::lock_guard lock(mutex);
            payloads.push_back(payload);
        };
        service->onTransportEvents = [this](const std::vector<PellucorEvent>& list) {
            std::lock_guard lock(mutex);
            events.insert(events.end(), list.begin(), list.end());
        };
    }
    PacketLoggerCaptureSnapshot last() {
        service->drain();
        std::lock_guard lock(mutex);
        return snapshots.empty() ? PacketLoggerCaptureSnapshot{} : snapshots.back();
    }
    // Waits for the tool to end by itself.
    PacketLoggerCaptureSnapshot waitForEnd() {
        PacketLoggerCaptureSnapshot snapshot;
        const bool ended = platform::testing::eventually([&] {
            snapshot = last();
            return snapshot.status.starts_with("PacketLogger capture ended") || snapshot.status.starts_with("PacketLogger stopped");
        });
        if (!ended) ADD_FAILURE() << "the tool did not end";
        return snapshot;
    }
    std::vector<std::string> statuses() {
        service->drain();
        std::lock_guard lock(mutex);
        std::vector<std::string> texts;
        for (const auto& snapshot : snapshots) texts.push_back(snapshot.status);
        return texts;
    }

    TemporaryDirectory directory;
    fs::path tool;
    PacketLoggerSystem system;
    std::mutex mutex;
    std::vector<PacketLoggerCaptureSnapshot> snapshots;
    std::vector<Bytes> payloads;
    std::vector<PellucorEvent> events;
    std::unique_ptr<PacketLoggerCaptureService> service;
};

TEST(PacketLoggerPayloadTest, ByteTests) {
    namespace T = PacketLoggerPayloadTests;
    struct Case {
        const char* payload;
        bool marker, boundary, frameStart, continuation, button;
    };
    const Case cases[] = {
        {"40 20 09 00 05 00 04 00 1B 23 00 00 02", true, false, false, false, false},
        {"1B 23 00 00 10", true, true, false, false, false},
        {"00 1B 3A 00 00 00", true, true, false, true, false},
        {"1B 23 00 00 00", false, false, false, false, false},
        {"1B 15 00 FB 00 10", false, false, false, true, true},
        {"1B 15 00 01 FB 00", false, false, false, true, true},
        {"00 FB 1B 15 00 FB", false, false, false, true, false},
        {"40 10 05 00 04", false, false, false, true, false},
        {"40 10 05 00", false, false, false, false, false},
        {"00 40 10 05 00 04", false, false, false, true, false},
        {"40 20 11 00 0D 00 04 00 1B 36 00 00 00 00 00 05 B8", false, false, true, true, false},
        {"40 20 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 B8", false, false, true, false, false},
        {"00 40 20 11 00 0D 00 04 00 1B 36 00 00 00 00 00 05 B8", false, false, true, false, false},
        {"40 20 11 00 0D 00 04 00 1B 36 00 00 00 00 00 05", false, false, false, true, false},
        {"", false, false, false, false, false},
    };
    for (const Case& c : cases) {
        const Bytes p = hex(c.payload);
        EXPECT_EQ(T::containsKnownPadquillMarker(p), c.marker) << c.payload;
        EXPECT_EQ(T::containsKnownVoiceBoundaryMarker(p), c.boundary) << c.payload;
        EXPECT_EQ(T::isSiriRemoteVoiceFrameStart(p), c.frameStart) << c.payload;
        EXPECT_EQ(T::isSiriRemoteVoiceContinuation(p), c.continuation) << c.payload;
        EXPECT_EQ(T::isSiriRemoteButtonReport(p), c.button) << c.payload;
    }
    EXPECT_EQ(T::payloadPreview(Bytes(30, 0xAB)).size(), 71u);
    EXPECT_EQ(T::payloadPreview(hex("0A B8")), "0A B8");
    EXPECT_EQ(T::payloadPreview(Bytes{}), "");
}

TEST(PacketLoggerOutputLinesTest, SplitsChunksIntoLines) {
    struct Case {
        const char* name;
        std::vector<std::string> chunks;
        std::vector<std::string> lines;
        std::string pending;
    };
    const Case cases[] = {
        {"a line and half of the next", {"one\ntw"}, {"one"}, "tw"},
        {"the next chunk completes it", {"one\ntw", "o\n"}, {"one", "two"}, ""},
        {"no line feed at all", {"no feed"}, {}, "no feed"},
        {"empty lines are kept", {"\n\nx\n"}, {"", "", "x"}, ""},
        {"a character split between reads", {"caf\xC3", "\xA9\n"}, {"caf\xC3\xA9"}, ""},
        {"ill-formed bytes are replaced", {"a\xFF" "b\n"}, {"a\xEF\xBF\xBD" "b"}, ""},
    };
    for (const Case& c : cases) {
        PacketLoggerOutputLines output;
        std::vector<std::string> lines;
        for (const std::string& chunk : c.chunks)
            for (std::string& line : output.append(chunk)) lines.push_back(std::move(line));
        EXPECT_EQ(lines, c.lines) << c.name;
        EXPECT_EQ(output.pendingBytes(), c.pending) << c.name;
    }
}

TEST(PacketLoggerAddressTest, FindsTheRemoteInBluetoothctlInfo) {
    const std::string remote = "Device AA:BB:CC:DD:EE:FF (public)\n\tName: Siri Remote\n\tModalias: usb:v004Cp0315d0100\n\tConnected: yes\n";
    const std::string keyboard = "Device 11:22:33:44:55:66 (public)\n\tName: Keyboard\n\tModalias: usb:v05ACp0256d0100\n";
    const std::string noModalias = "Device 22:22:22:22:22:22 (random)\n\tName: Siri Remote\n";
    struct Case {
        std::string text;
        std::optional<std::string> address;
    };
    const Case cases[] = {
        {keyboard + remote, "AA:BB:CC:DD:EE:FF"},
        {remote + keyboard, "AA:BB:CC:DD:EE:FF"},
        {noModalias + keyboard, std::nullopt},
        {"\tModalias: usb:v004CP0315d0100\n" + keyboard, std::nullopt},  // no entry opened yet
        {"Device AA:BB:CC:DD:EE:FF\n  Modalias: bluetooth:V004CP0315D0100\n", "AA:BB:CC:DD:EE:FF"},
        {"Device AA:BB:CC:DD:EE (public)\nModalias: p0315\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(PacketLoggerCaptureService::detectConnectedSiriRemoteAddress(c.text), c.address) << c.text;
}

TEST(PacketLoggerAddressIntegrationTest, RunsBluetoothctlWithinItsTimeLimit) {
    TemporaryDirectory directory;
    PacketLoggerSystem system = temporarySystem(directory.path());
    system.bluetoothctlPath = (directory / "bluetoothctl").string();
    writeFile(directory / "bluetoothctl",
              "#!/bin/sh\n"
              "case \"$1\" in\n"
              "devices) echo 'Device 11:22:33:44:55:66 Keyboard'; echo 'Device AA:BB:CC:DD:EE:FF Siri Remote' ;;\n"
              "info) echo \"Device $2 (public)\"; [ \"$2\" = AA:BB:CC:DD:EE:FF ] && echo '\tModalias: usb:v004Cp0315d0100' ;;\n"
              "esac\nexit 0\n",
              fs::perms(0755));
    EXPECT_EQ(PacketLoggerCaptureService::detectConnectedSiriRemoteAddress(system), "AA:BB:CC:DD:EE:FF");

    writeFile(directory / "bluetoothctl", "#!/bin/sh\nexec sleep 30\n", fs::perms(0755));
    system.bluetoothctlTimeLimit = platform::Duration(0.3);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(PacketLoggerCaptureService::detectConnectedSiriRemoteAddress(system), std::nullopt);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20)) << "the tool's 30 s sleep held the detection";

    system.bluetoothctlPath = (directory / "missing").string();
    EXPECT_EQ(PacketLoggerCaptureService::detectConnectedSiriRemoteAddress(system), std::nullopt);
}

TEST_F(PacketLoggerCaptureServiceTest, CapturesTheToolsOutputUntilItEnds) {
    make();
    service->startCapture();
    PacketLoggerCaptureSnapshot ended = waitForEnd();
    EXPECT_EQ(statuses(), (std::vector<std::string>{"PacketLogger capture running for all remotes", "PacketLogger: ERROR: café missing",
                                                    "PacketLogger: tool warning", "PacketLogger capture ended"}));
    EXPECT_FALSE(ended.isCapturing);
    EXPECT_EQ(ended.packetLoggerPath, tool.string());
    EXPECT_EQ(ended.remoteAddress, std::nullopt);
    EXPECT_EQ(ended.parsedPacketCount, 2);
    EXPECT_EQ(ended.acceptedPacketCount, 2);
    EXPECT_EQ(ended.acceptedVoiceLikePacketCount, 0);
    EXPECT_EQ(ended.emittedEventCount, 2);
    EXPECT_EQ(ended.lastAcceptedPayloadPreview, "40 20 0A 00 06 00 04 00 1B 15 00 FB 00 01");
    std::lock_guard lock(mutex);
    EXPECT_EQ(payloads, (std::vector<Bytes>{hex("40 20 09 00 05 00 04 00 1B 23 00 00 02"), hex("40 20 0A 00 06 00 04 00 1B 15 00 FB 00 01")}));
    EXPECT_EQ(events, (std::vector<PellucorEvent>{pressed(RemoteCommand::volumeUp), pressed(RemoteCommand::playPause)}));
}

TEST_F(PacketLoggerCaptureServiceTest, AKnownAddressSkipsOtherDevices) {
    make();
    service->startCapture("AA:BB:CC:DD:EE:FF", tool.string());
    PacketLoggerCaptureSnapshot ended = waitForEnd();
    EXPECT_EQ(statuses().front(), "PacketLogger capture running; detected remote AA:BB:CC:DD:EE:FF");
    EXPECT_EQ(ended.parsedPacketCount, 1);
    EXPECT_EQ(ended.remoteAddress, "AA:BB:CC:DD:EE:FF");
}

TEST_F(PacketLoggerCaptureServiceTest, ExitStatusTexts) {
    system.environment["FAKE_EXIT"] = "1";  // the tool runs in the system's environment
    make();
    service->startCapture();
    PacketLoggerCaptureSnapshot ended = waitForEnd();
    EXPECT_EQ(ended.status,
              "PacketLogger stopped with exit code 1. Administrator approval may have been cancelled or PacketLogger could not start.");
    EXPECT_FALSE(ended.isCapturing);
}

TEST_F(PacketLoggerCaptureServiceTest, SecondStartStopAndRestart) {
    writeFile(tool, "#!/bin/sh\nprintf 'Dec 17 03:43:26.100  RECV  AA:BB:CC:DD:EE:FF           1B 23 00 00 02\\n'\nexec sleep 30\n",
              fs::perms(0755));
    make();
    service->startCapture("AA:BB:CC:DD:EE:FF");
    // A second start publishes the counters through the "already running" status.
    ASSERT_TRUE(platform::testing::eventually([&] { return last().parsedPacketCount != 0; }, [&] { service->startCapture(); }));
    PacketLoggerCaptureSnapshot running = last();
    EXPECT_EQ(running.status, "PacketLogger capture is already running");
    EXPECT_TRUE(running.isCapturing);
    EXPECT_EQ(running.parsedPacketCount, 1);
    EXPECT_EQ(running.remoteAddress, "AA:BB:CC:DD:EE:FF");  // the second start changed nothing else

    service->stopCapture();
    PacketLoggerCaptureSnapshot stopped = last();
    EXPECT_EQ(stopped, (PacketLoggerCaptureSnapshot{"PacketLogger capture stopped", false, "AA:BB:CC:DD:EE:FF", tool.string()}));
}

TEST_F(PacketLoggerCaptureServiceTest, NoToolFound) {
    system.environment.erase("PACKETLOGGER_PATH");
    make();
    service->startCapture();
    EXPECT_EQ(last().status,
              "PacketLogger not found. Use Setup Assistant to install the PacketLogger helper, or set PACKETLOGGER_PATH to a "
              "PacketLogger program.");
}

// A runtime as the install step leaves it: the fake tool and the version file.
void installFakeRuntime(const PacketLoggerSystem& system, const fs::path& tool) {
    fs::create_directories(system.installedPacketLoggerPath().parent_path());
    fs::copy_file(tool, system.installedPacketLoggerPath(), fs::copy_options::overwrite_existing);
    writeFile(system.runtimeRoot / ".install-version", "1");
}

TEST_F(PacketLoggerCaptureServiceTest, WithoutRootItInstallsAndRunsTheHelper) {
    system = temporarySystem(directory.path(), 1000);
    installFakeRuntime(system, tool);
    system.helperSource = base::Resources::path("Pellucor", "siri-remote-helper");
    ASSERT_TRUE(system.helperSource);
    auto runner = std::make_shared<platform::testing::RecordingPrivilegedRunner>();
    platform::testing::ScopedPrivilegedRunner scopedRunner(runner);

    runner->script({126, "Request dismissed by the user\n"});
    make();
    service->startCapture();
    EXPECT_EQ(statuses(), (std::vector<std::string>{"Installing privileged helper tool (requires administrator password)...",
                                                    "Could not start PacketLogger: Failed to install privileged helper: " +
                                                        base::Localizer::string("Platform", "Platform.PrivilegeRequestDismissed")}));
    ASSERT_EQ(runner->commands().size(), 1u);
    EXPECT_EQ(runner->commands()[0], PacketLoggerCaptureService::helperInstallCommand(system, *system.helperSource));

    if (geteuid() != 0) GTEST_SKIP() << "running the installed helper needs root-owned files";
    runner->executeCommands(true);
    service->startCapture();
    PacketLoggerCaptureSnapshot ended = waitForEnd();
    EXPECT_TRUE(PacketLoggerCaptureService::isPrivilegedHelperInstalled(system));
    EXPECT_EQ(statuses()[2], "Installing privileged helper tool (requires administrator password)...");
    EXPECT_EQ(statuses()[3], "PacketLogger capture running for all remotes using privileged helper");
    EXPECT_EQ(ended.status, "PacketLogger capture ended");
    EXPECT_EQ(ended.parsedPacketCount, 2);
}

}  // namespace
}  // namespace pellucor
