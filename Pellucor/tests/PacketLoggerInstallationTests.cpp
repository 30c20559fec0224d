#include <pellucor/PacketLoggerCaptureService.h>

#include "PellucorTestSupport.h"

#include <platform/testing/Testing.h>

#include <base/Error.h>
#include <base/Resources.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace pellucor {
namespace {

using pellucor_test::writeFile;
using platform::testing::TemporaryDirectory;
using Bytes = std::vector<std::uint8_t>;

std::string readFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

PacketLoggerSystem systemIn(const fs::path& root) {
    PacketLoggerSystem system;
    system.fileSystemRoot = root / "root";
    system.runtimeRoot = root / "data" / "PacketLoggerHost";
    return system;
}

// "MRPL", version, reserved, key length (little-endian), key, body XORed with the key.
Bytes payloadOf(const std::string& body, const Bytes& key, std::uint8_t version = 1) {
    Bytes payload = {'M', 'R', 'P', 'L', version, 0, static_cast<std::uint8_t>(key.size() & 0xFF),
                     static_cast<std::uint8_t>(key.size() >> 8)};
    for (std::uint8_t byte : key) payload.push_back(byte);
    for (std::size_t i = 0; i < body.size(); ++i) payload.push_back(static_cast<std::uint8_t>(body[i]) ^ key[i % key.size()]);
    return payload;
}

// A zip archive holding Resources/packetlogger, made by zip itself.
std::string runtimeArchive(const TemporaryDirectory& scratch, fs::perms toolMode) {
    const fs::path tree = scratch / "tree";
    writeFile(tree / "Resources" / "packetlogger", "#!/bin/sh\nexit 0\n", toolMode);
    writeFile(tree / "Frameworks" / "Support.txt", "support\n");
    auto result = platform::testing::runCommand("cd '" + tree.string() + "' && zip -q -r ../runtime.zip Resources Frameworks");
    EXPECT_EQ(result.exitStatus, 0) << result.output;
    return readFile(scratch / "runtime.zip");
}

TEST(PacketLoggerInstallationTest, CandidateOrder) {
    TemporaryDirectory directory;
    PacketLoggerSystem system = systemIn(directory.path());
    const fs::path fromEnvironment = directory / "env-packetlogger";
    writeFile(fromEnvironment, "#!/bin/sh\n", fs::perms(0755));
    system.environment["PACKETLOGGER_PATH"] = fromEnvironment.string();
    EXPECT_EQ(PacketLoggerCaptureService::findPacketLoggerPath(system), fromEnvironment);

    writeFile(system.installedPacketLoggerPath(), "#!/bin/sh\n", fs::perms(0755));
    EXPECT_EQ(PacketLoggerCaptureService::findPacketLoggerPath(system), system.installedPacketLoggerPath());

    fs::permissions(system.installedPacketLoggerPath(), fs::perms(0644), fs::perm_options::replace);
    const fs::path bundled = directory / "bundled";
    writeFile(bundled, "#!/bin/sh\n", fs::perms(0755));
    system.bundledPacketLogger = bundled;
    fs::permissions(fromEnvironment, fs::perms(0644), fs::perm_options::replace);
    EXPECT_EQ(PacketLoggerCaptureService::findPacketLoggerPath(system), bundled);  // both others not executable
    system.bundledPacketLogger.reset();
    EXPECT_EQ(PacketLoggerCaptureService::findPacketLoggerPath(system), std::nullopt);
}

TEST(PacketLoggerInstallationTest, VersionFileDecidesWhetherTheRuntimeIsInstalled) {
    struct Case {
        std::optional<std::string> version;
        bool installed;
    };
    for (const Case& c : {Case{"1\n", true}, Case{" 1 ", true}, Case{"2", false}, Case{"\xFF", false}, Case{std::nullopt, false}}) {
        TemporaryDirectory directory;
        PacketLoggerSystem system = systemIn(directory.path());
        writeFile(system.installedPacketLoggerPath(), "#!/bin/sh\n", fs::perms(0755));
        if (c.version) writeFile(system.runtimeRoot / ".install-version", *c.version);
        EXPECT_EQ(PacketLoggerCaptureService::isRuntimeInstalled(system), c.installed) << c.version.value_or("(missing)");
    }
}

TEST(PacketLoggerInstallationIntegrationTest, InstallsOrRefusesPayloads) {
    TemporaryDirectory scratch;
    const std::string archive = runtimeArchive(scratch, fs::perms(0644));  // unzip keeps the mode; the install adds x
    const Bytes key = {0x5A, 0x13, 0xC7};
    Bytes longZeroKey = payloadOf(archive, key);
    longZeroKey[6] = longZeroKey[7] = 0;
    struct Case {
        const char* name;
        std::optional<Bytes> payload;  // none: no payload resource
        int code;
        std::string message;
    };
    const Case cases[] = {
        {"good", payloadOf(archive, key), 0, ""},
        {"missing", std::nullopt, 404, "PacketLoggerRuntime.payload not found in the application bundle."},
        {"short", Bytes{'M', 'R', 'P', 'L', 1, 0, 1, 0}, 400, "PacketLoggerRuntime.payload has an invalid header."},
        {"wrong magic", payloadOf(archive, key, 1), 400, "PacketLoggerRuntime.payload has an invalid header."},
        {"version 2", payloadOf(archive, key, 2), 400, "Unsupported PacketLogger payload version 2."},
        {"key length 0", longZeroKey, 400, "PacketLoggerRuntime.payload key length is invalid."},
        {"key longer than the payload", Bytes{'M', 'R', 'P', 'L', 1, 0, 9, 0, 1}, 400, "PacketLoggerRuntime.payload key length is invalid."},
        {"empty body", payloadOf("", key), 400, "PacketLoggerRuntime.payload did not decode to a zip archive."},
        {"not a zip", payloadOf("plain text", key), 400, "PacketLoggerRuntime.payload did not decode to a zip archive."},
        {"a broken zip", payloadOf("PK broken", key), 9, "Failed to extract PacketLogger runtime: "},
    };
    for (const Case& c : cases) {
        TemporaryDirectory directory;
        PacketLoggerSystem system = systemIn(directory.path());
        if (c.payload) {
            Bytes bytes = *c.payload;
            if (std::string(c.name) == "wrong magic") bytes[0] = 'X';
            system.runtimePayload = directory / "PacketLoggerRuntime.payload";
            writeFile(*system.runtimePayload, std::string(bytes.begin(), bytes.end()));
        }
        writeFile(system.runtimeRoot / "Resources" / "stale", "old");
        try {
            PacketLoggerCaptureService::installRuntime(system);
            EXPECT_EQ(c.code, 0) << c.name;
            EXPECT_TRUE(PacketLoggerCaptureService::isRuntimeInstalled(system));
            EXPECT_EQ(readFile(system.runtimeRoot / ".install-version"), "1");
            EXPECT_EQ(readFile(system.runtimeRoot / "Frameworks" / "Support.txt"), "support\n");
            EXPECT_FALSE(fs::exists(system.runtimeRoot / "Resources" / "stale"));
            EXPECT_FALSE(fs::exists(system.runtimeRoot / "runtime.zip"));
        } catch (const base::Error& error) {
            EXPECT_EQ(error.domain(), "Mirelune") << c.name;
            EXPECT_EQ(error.code(), c.code) << c.name;
            EXPECT_TRUE(std::string(error.what()).starts_with(c.message)) << c.name << ": " << error.what();
            EXPECT_FALSE(PacketLoggerCaptureService::isRuntimeInstalled(system)) << c.name;
            EXPECT_FALSE(fs::exists(system.runtimeRoot / "runtime.zip")) << c.name;
        }
    }
}

TEST(PacketLoggerInstallationTest, HelperCountsAsInstalledOnlyWhenRootsSetUserIdAndClosedToOthers) {
    if (geteuid() != 0) GTEST_SKIP() << "making root-owned files needs root";
    struct Case {
        mode_t mode;
        uid_t owner;
        bool installed;
    };
    for (const Case& c : {Case{04750, 0, true}, Case{04755, 0, false}, Case{0750, 0, false}, Case{04750, 1000, false}}) {
        TemporaryDirectory directory;
        PacketLoggerSystem system = systemIn(directory.path());
        writeFile(system.helperInstallPath(), "helper");
        ASSERT_EQ(chown(system.helperInstallPath().c_str(), c.owner, 0), 0);
        ASSERT_EQ(chmod(system.helperInstallPath().c_str(), c.mode), 0);
        EXPECT_EQ(PacketLoggerCaptureService::isPrivilegedHelperInstalled(system), c.installed) << std::oct << c.mode << " " << c.owner;
    }
    EXPECT_FALSE(PacketLoggerCaptureService::isPrivilegedHelperInstalled(systemIn("/nonexistent")));
}

// What `env` lists when the shell starts with an empty environment (it sets PWD and the like itself).
int emptyEnvironmentSize() {
    auto result = platform::testing::runCommand("env -i /bin/sh -c 'env | wc -l'");
    return std::stoi(result.output);
}

TEST(PacketLoggerHelperIntegrationTest, RunsOnlyItsOwnToolWithExactlyTheCaptureArguments) {
    std::optional<fs::path> built = base::Resources::path("Pellucor", "siri-remote-helper");
    ASSERT_TRUE(built);
    TemporaryDirectory directory;
    const fs::path helper = directory / "com.mirelune.helper";
    fs::copy_file(*built, helper);
    const fs::path tool = directory / "com.mirelune.helper.runtime" / "Resources" / "packetlogger";
    const fs::path marker = directory / "ran";
    writeFile(tool, "#!/bin/sh\necho \"$# $* env=$(env | wc -l)\" > '" + marker.string() + "'\nexit 7\n", fs::perms(0755));
    const std::string q = "'" + helper.string() + "'";
    const std::string t = "'" + tool.string() + "'";
    const std::string other = "'" + (directory / "packetlogger").string() + "'";
    fs::copy_file(tool, directory / "packetlogger");

    const std::vector<std::string> refused = {"",
                                              other + " convert -s -f nhdr",
                                              t + " convert -s -f pcap",
                                              t + " convert -s -f",
                                              t + " convert -s -f nhdr extra",
                                              "check-profile extra",
                                              "convert -s -f nhdr"};
    for (const std::string& arguments : refused) {
        auto result = platform::testing::runCommand(q + " " + arguments);
        EXPECT_NE(result.exitStatus, 0) << arguments;
        EXPECT_FALSE(fs::exists(marker)) << arguments;
    }
    auto profile = platform::testing::runCommand(q + " check-profile");
    EXPECT_EQ(profile.exitStatus, 1);
    EXPECT_EQ(profile.output, "This system has no Bluetooth logging profile.\n");

    if (geteuid() != 0) GTEST_SKIP() << "the helper runs only a root-owned tool; this row needs root";
    auto ran = platform::testing::runCommand("FOO=bar " + q + " " + t + " convert -s -f nhdr");
    EXPECT_EQ(ran.exitStatus, 7);
    EXPECT_EQ(readFile(marker), "4 convert -s -f nhdr env=" + std::to_string(emptyEnvironmentSize()) + "\n");
    fs::permissions(tool, fs::perms(0775), fs::perm_options::replace);  // group-writable: refused
    fs::remove(marker);
    EXPECT_NE(platform::testing::runCommand(q + " " + t + " convert -s -f nhdr").exitStatus, 0);
    EXPECT_FALSE(fs::exists(marker));
}

}  // namespace
}  // namespace pellucor
