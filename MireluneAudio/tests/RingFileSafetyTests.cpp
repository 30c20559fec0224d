/*
 * Checks how the audio driver treats files it did not create: the shared ring that an input cycle
 * opens, and the log that DebugLog appends to. The ring tests put an entry at the configured path,
 * run one read cycle through the driver's function table, then compare the samples, the shared
 * mapping and descriptor globals, and the logged text. The log tests plant links, FIFOs or
 * oversized files before calling DebugLog. Both paths are process-wide settings, so each case has
 * to set or clean them before it triggers the driver.
 */
#include "MireluneAudioTestSupport.h"

#include "DebugLog.h"
#include "DriverState.h"
#include "PlugInPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mireluneaudio::testing {
namespace {

namespace fs = std::filesystem;
using RingFileSafetyTest = PlugInTest;

// Each entry is planted at the ring path by someone other than the application.
TEST_F(RingFileSafetyTest, HostileEntriesAtTheRingPathAreRefused) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& ring, const fs::path& folder)> plant;
        const char* reason;
    };
    std::vector<Case> cases = {
        {"a file one byte short of the ring",
         [](const fs::path& ring, const fs::path&) {
             { RingWriter writer(ring, 0); }
             // The writer's block has already ended, so nothing still holds the ring open when its
             // last byte is cut off.
             fs::resize_file(ring, ringFileSize - 1);
         },
         "too-short"},
        {"a symbolic link to a valid ring",
         [](const fs::path& ring, const fs::path& folder) {
             { RingWriter writer(folder / "real-ring", 0); }
             // The link leads to a complete ring, so the link itself is the only ground for
             // refusal.
             fs::create_symlink(folder / "real-ring", ring);
         },
         "symbolic-link"},
        {"a FIFO", [](const fs::path& ring, const fs::path&) { ASSERT_EQ(mkfifo(ring.c_str(), 0600), 0); },
         "not-regular-file"},
        {"a ring that group members may write",
         [](const fs::path& ring, const fs::path&) {
             { RingWriter writer(ring, 0); }
             // An explicit chmod is not subject to the umask, so the group write bit is certain to
             // be set: 0664 adds 0020 to the owner's rights.
             ASSERT_EQ(chmod(ring.c_str(), 0664), 0);
         },
         "group-or-other-writable"},
    };
    // Giving a file to another user needs root, so this case joins the table only when the tests
    // run as root.
    if (geteuid() == 0)
        cases.push_back({"a ring of another user",
                         [](const fs::path& ring, const fs::path&) {
                             { RingWriter writer(ring, 0); }
                             ASSERT_EQ(chown(ring.c_str(), 65534, 65534), 0);
                         },
                         "foreign-owner"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::testing::TemporaryDirectory folder;
        const fs::path ring = folder / "ring";
        setRingPath(ring.string());
        c.plant(ring, folder.path());
        // The whole log is compared below, so lines left by the previous case must go first.
        clearLog();
        // A nonzero fill proves that the driver wrote the silence; a cycle that left the buffer
        // alone would still show 0x7777.
        std::vector<std::int16_t> buffer(512, 0x7777);
        // A refused ring is not an error for the host: the cycle reports success and delivers 512
        // zero samples.
        EXPECT_EQ(driverTable().DoIOOperation(driver(), object::device, object::inputStream, 1, readInputOperation,
                                              512, nullptr, buffer.data(), nullptr),
                  status::ok);
        EXPECT_EQ(buffer, std::vector<std::int16_t>(512, 0));
        // A refusal must leave neither a mapping nor an open descriptor behind, or the next case
        // would start with the ring of this one.
        EXPECT_EQ(gSharedHeader, nullptr);
        EXPECT_EQ(gSharedFD, -1);
        EXPECT_EQ(logLines(), std::vector<std::string>{"MireluneAudio: OpenSharedAudio refused path=" + ring.string() +
                                                        " reason=" + c.reason});
    }
}

TEST_F(RingFileSafetyTest, AMissingRingIsReportedAndTriedAgainNextCycle) {
    std::vector<std::int16_t> buffer(64);
    // Both calls go through the same cycle, so the only thing that differs between them is whether
    // the ring exists.
    auto cycle = [&] {
        driverTable().DoIOOperation(driver(), object::device, object::inputStream, 1, readInputOperation, 64, nullptr,
                                    buffer.data(), nullptr);
    };
    cycle();
    // Errno 2 is ENOENT. A missing ring is logged as a failed open, apart from the refusals, which
    // carry a reason.
    EXPECT_EQ(logLines(), std::vector<std::string>{"MireluneAudio: OpenSharedAudio open failed path=" +
                                                    ringPath().string() + " errno=2"});
    RingWriter writer(ringPath(), 77);
    cycle();
    EXPECT_NE(gSharedHeader, nullptr);
    // Reading joins at the writer's position: with the writer at 77, the 64-frame cycle leaves the
    // read frame at 77 rather than starting from 0.
    EXPECT_EQ(gReadFrame, 77u);
}

TEST_F(RingFileSafetyTest, TheLogFollowsNoLinkAndAppendsOnlyToItsOwnFile) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& log, const fs::path& target)> plant;
    };
    const Case cases[] = {
        {"a symbolic link", [](const fs::path& log, const fs::path& target) { fs::create_symlink(target, log); }},
        {"a hard link", [](const fs::path& log, const fs::path& target) { fs::create_hard_link(target, log); }},
        {"a FIFO", [](const fs::path& log, const fs::path&) { ASSERT_EQ(mkfifo(log.c_str(), 0600), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::testing::TemporaryDirectory folder;
        const fs::path target = folder / "someone-elses-file";
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the link is planted.
        std::ofstream(target) << "kept\n";
        c.plant(folder / "log", target);
        setLogPath((folder / "log").string());
        // For the FIFO the call must also return: a plain blocking open for writing would wait for
        // a reader that never comes, and the test would hang.
        DebugLog("a line %d", 1);
        std::ifstream file(target);
        std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_EQ(content, "kept\n");
    }
    // The same logger must still write at an ordinary path, which shows that the cases above were
    // refused and that logging was not simply off.
    setLogPath((directory_ / "log").string());
    DebugLog("own %s", "file");
    EXPECT_EQ(logLines(), std::vector<std::string>{"MireluneAudio: own file"});
    struct stat status{};
    ASSERT_EQ(stat((directory_ / "log").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string fileText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// Returns 0 when stat fails, so a missing file cannot pass for one with mode 0600. The mask keeps
// the setuid, setgid and sticky bits, so a stray one fails the comparison too.
mode_t modeOf(const fs::path& path) {
    struct stat status{};
    return stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

TEST_F(RingFileSafetyTest, TheLogIsTheOwnersAloneAndRotatesPastAMebibyte) {
    const fs::path log = directory_ / "log";
    const fs::path older = directory_ / "log.1";
    struct Case {
        const char* name;
        std::function<void()> before;
        std::string logAfter;
        std::string olderAfter;  // "" when there is none
    };
    // One byte over the limit is the smallest size that rotates; the case of exactly the limit
    // pins the other side.
    const std::string full(logRotationSize + 1, 'x');
    const auto writeText = [](const fs::path& path, const std::string& text, mode_t mode) {
        std::ofstream(path, std::ios::binary) << text;
        // The mode is set after writing because the umask shapes the one a new file gets.
        fs::permissions(path, fs::perms(mode));
    };
    const Case cases[] = {
        {"a new log", [] {}, "MireluneAudio: line\n", ""},
        {"a log an older build made readable by all", [&] { writeText(log, "kept\n", 0644); }, "kept\nMireluneAudio: line\n", ""},
        {"a log of exactly the size goes on", [&] { writeText(log, std::string(logRotationSize, 'x'), 0600); },
         std::string(logRotationSize, 'x') + "MireluneAudio: line\n", ""},
        {"a full log becomes the older one, over the previous", [&] {
             writeText(log, full, 0600);
             writeText(older, "previous", 0600);
         }, "MireluneAudio: line\n", full},
        {"a full log that cannot move starts over", [&] {
             writeText(log, full, 0600);
             // A regular file cannot be renamed over a directory, so this makes the rotation fail
             // and the log has to be emptied instead.
             fs::create_directory(older);
         }, "MireluneAudio: line\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearLog();
        // remove_all also takes away a directory left at the older path, which would block the
        // rename in a later case.
        fs::remove_all(older);
        c.before();
        DebugLog("line");
        EXPECT_EQ(fileText(log), c.logAfter);
        EXPECT_EQ(modeOf(log), 0600u);
        // The directory of the last case counts as no older log, hence the check for a regular
        // file.
        EXPECT_EQ(fs::is_regular_file(older) ? fileText(older) : "", c.olderAfter);
    }
}

TEST_F(RingFileSafetyTest, ALongLogLineIsCutButEndsTheLine) {
    const std::string longText(2000, 'x');
    DebugLog("%s", longText.c_str());
    DebugLog("next");
    auto lines = logLines();
    ASSERT_EQ(lines.size(), 2u);
    // With its newline the line fills 512 bytes. The prefix takes 15 of the 511 characters,
    // leaving 496 of the 2000.
    EXPECT_EQ(lines[0].size(), 511u);
    EXPECT_EQ(lines[1], "MireluneAudio: next");
}

}  // namespace
}  // namespace mireluneaudio::testing
