/*
 * Runs the writer against a path in a temporary folder, then reads the ring file back as raw bytes
 * and checks its header words, samples, mode and owner. Several tests plant a valid header with a
 * known frame counter first, so that the counter afterwards tells whether the writer went on with
 * that file or made its own. Others plant entries the writer has to replace or refuse, and those
 * that involve a second user need root. The queued byte count is checked beside the file, because
 * it follows the current capture and not the counter on disk.
 */
#include <sondrift/SiriRemoteVirtualMicrophoneWriter.h>
#include <sondrift/SiriRemoteVirtualMicrophoneWriterError.h>

#include <sondrift/testing/RingFileTestSupport.h>

#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace sondrift {
namespace {

using namespace ring_test;
using Error = SiriRemoteVirtualMicrophoneWriterError;

// Serves as both the user id and the group id wherever a test needs somebody other than root.
constexpr uid_t nobody = 65534;

class RingFileTest : public ::testing::Test {
protected:
    // Has to stand before path, since members are initialised in declaration order and path is
    // built from folder. GoogleTest makes a new fixture for each test, so no ring file carries
    // over from one test to the next.
    platform::testing::TemporaryDirectory folder;
    std::filesystem::path path = folder / "MireluneAudio.shared";

    // Returns a copy made at the time of the call, so a test has to call it again after each
    // append whose effect it wants to see.
    Bytes file() const { return readFile(path); }
};

// The mode is exact whatever creation mask the process runs under.
TEST_F(RingFileTest, FreshFileHasTheLayoutAndAPrivateMode) {
    // With mask 0777 a mode given only at creation would come out as 0, and with mask 0 nothing
    // would narrow a wide one. Getting 0600 in all three rounds shows that the mask has no say.
    for (mode_t mask : {mode_t(022), mode_t(0), mode_t(0777)}) {
        SCOPED_TRACE(mask);
        // Without this the later rounds would find the valid file of the round before and would
        // not test creation.
        std::filesystem::remove(path);
        const mode_t previous = ::umask(mask);
        SiriRemoteVirtualMicrophoneWriter writer(path);
        writer.beginCapture();
        ::umask(previous);

        const Bytes bytes = file();
        // 40 header bytes and 320000 slots of 2 bytes make 640040. The check is fatal because the
        // next statement slices the first 40 bytes.
        ASSERT_EQ(bytes.size(), 640040u);
        const Bytes header(bytes.begin(), bytes.begin() + 40);
        // The words are little-endian: 0x80, 0x3E is 0x3E80 = 16000, the sample rate, and 0x00,
        // 0xE2, 0x04, 0x00 is 0x0004E200 = 320000, the capacity in frames. The lone 1 at byte 32
        // is the capturing word, already raised by beginCapture.
        EXPECT_EQ(header, (Bytes{0x41, 0x4C, 0x52, 0x4D, 1, 0, 0, 0, 0x80, 0x3E, 0, 0, 1, 0, 0, 0, 0x00, 0xE2, 0x04, 0x00,
                                 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}));
        EXPECT_EQ(std::count(bytes.begin() + 40, bytes.end(), 0), 640000);
        EXPECT_EQ(statusOf(path).st_mode & 07777, 0600u);
    }
}

// The frame counter lives in the file and outlasts a writer, while the queued count starts again
// with each capture. Three frames from the first writer and one from the second give a counter of
// 4 but only 2 queued bytes.
TEST_F(RingFileTest, AValidHeaderIsKeptAcrossWritersAndCountingGoesOn) {
    {
        SiriRemoteVirtualMicrophoneWriter first(path);
        first.beginCapture();
        first.append(pcmBlock({11, 22, 33}));
        first.endCapture();
    }
    EXPECT_EQ(word32(file(), ring::capturingOffset), 0u);
    SiriRemoteVirtualMicrophoneWriter second(path);
    second.beginCapture();
    EXPECT_EQ(second.queuedByteCount(), 0);
    second.append(pcmBlock({44}));
    const Bytes bytes = file();
    EXPECT_EQ(word64(bytes, ring::writeFrameOffset), 4u);
    EXPECT_EQ((std::vector<std::int16_t>{sampleAt(bytes, 0), sampleAt(bytes, 1), sampleAt(bytes, 2), sampleAt(bytes, 3)}),
              (std::vector<std::int16_t>{11, 22, 33, 44}));
    EXPECT_EQ(second.queuedByteCount(), 2);
}

// Capacity decides whether a header is this layout; the rate and channel words are not compared.
TEST_F(RingFileTest, HeaderIsReinitialisedOnlyForAnotherLayout) {
    // Each case changes one word of an otherwise valid header; kept says whether the writer goes
    // on with the file or starts it afresh.
    struct Case {
        const char* name;
        std::size_t offset;
        std::uint32_t value;
        bool kept;
    };
    const Case cases[] = {
        {"capacity 160000", ring::frameCapacityOffset, 160000, false},
        {"magic", ring::magicOffset, 0x41524C4D, false},
        {"version 2", ring::versionOffset, 2, false},
        {"sample rate 48000", ring::sampleRateOffset, 48000, true},
        {"two channels", ring::channelCountOffset, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes planted = validRingFile(1234);
        setWord32(planted, c.offset, c.value);
        // Marks a byte in the sample area, so that a reset which cleared the header but left old
        // sound behind would be noticed.
        planted[ring::sampleOffset(7)] = 0x55;
        writeFile(path, planted);

        SiriRemoteVirtualMicrophoneWriter writer(path);
        writer.beginCapture();
        const Bytes bytes = file();
        EXPECT_EQ(word64(bytes, ring::writeFrameOffset), c.kept ? 1234u : 0u);
        EXPECT_EQ(bytes[ring::sampleOffset(7)], c.kept ? 0x55 : 0);
        // A kept file still holds the planted word, even a rate of 48000; a reset one holds the
        // regular word, taken here from a valid header.
        EXPECT_EQ(word32(bytes, c.offset), c.kept ? c.value : word32(validRingFile(0), c.offset));
        EXPECT_EQ(word32(bytes, ring::capturingOffset), 1u);
    }
}

TEST_F(RingFileTest, AppendWrapsAtTheLastSlotAndStoresWholeSamplesOnly) {
    // Starting at 319999, three samples land in slots 319999, 0 and 1. The counter itself does not
    // wrap: it goes on to 320002, and only the slot is taken modulo the capacity.
    writeFile(path, validRingFile(ring::frameCapacity - 1));
    SiriRemoteVirtualMicrophoneWriter writer(path);
    writer.beginCapture();
    writer.append(pcmBlock({-1, 2, -32768}));
    Bytes bytes = file();
    EXPECT_EQ(word64(bytes, ring::writeFrameOffset), ring::frameCapacity + 2);
    EXPECT_EQ(sampleAt(bytes, ring::frameCapacity - 1), -1);
    EXPECT_EQ(sampleAt(bytes, 0), 2);
    EXPECT_EQ(sampleAt(bytes, 1), -32768);

    // Five bytes are two samples and a half. 0x01, 0x02 becomes 0x0201 in slot 2, 0x03, 0x04
    // becomes 0x0403 in slot 3, and the odd 0x05 is dropped, so slot 4 stays zero and the counter
    // rises by 2.
    DecodedVoiceAudio fiveBytes{{0x01, 0x02, 0x03, 0x04, 0x05}, 16000, 1, 2, 0};
    writer.append(fiveBytes);
    bytes = file();
    EXPECT_EQ(word64(bytes, ring::writeFrameOffset), ring::frameCapacity + 4);
    EXPECT_EQ(sampleAt(bytes, 2), 0x0201);
    EXPECT_EQ(sampleAt(bytes, 3), 0x0403);
    EXPECT_EQ(bytes[ring::sampleOffset(4)], 0);

    writer.endCapture();
    // An empty block adds no frames, yet it raises the capturing word that endCapture has just
    // cleared.
    writer.append(DecodedVoiceAudio{{}, 16000, 1, 0, 0});
    bytes = file();
    EXPECT_EQ(word64(bytes, ring::writeFrameOffset), ring::frameCapacity + 4);
    EXPECT_EQ(word32(bytes, ring::capturingOffset), 1u);
}

// Neither endCapture nor close may open the ring just to mark it as stopped.
TEST_F(RingFileTest, EndCaptureWithoutAMappingCreatesNoFile) {
    SiriRemoteVirtualMicrophoneWriter writer(path);
    writer.endCapture();
    writer.close();
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(writer.queuedByteCount(), 0);
}

TEST_F(RingFileTest, QueuedByteCountIsBoundedByOneRingAndRestartsAtBegin) {
    SiriRemoteVirtualMicrophoneWriter writer(path);
    EXPECT_EQ(writer.queuedByteCount(), 0);
    writer.beginCapture();
    const DecodedVoiceAudio block = pcmBlock(std::vector<std::int16_t>(4000, 7));
    // 100 blocks of 4000 frames are 800000 bytes, more than the ring holds, so the queued count
    // stops at 640000. The counter in the file is not capped and reaches 400000.
    for (int i = 0; i < 100; ++i) writer.append(block);
    EXPECT_EQ(writer.queuedByteCount(), 640000);
    EXPECT_EQ(word64(file(), ring::writeFrameOffset), 400000u);
    writer.beginCapture();
    EXPECT_EQ(writer.queuedByteCount(), 0);
}

TEST_F(RingFileTest, CloseUnmapsAndTheNextAppendMapsAgain) {
    SiriRemoteVirtualMicrophoneWriter writer(path);
    writer.append(pcmBlock({5}));
    writer.close();
    // The path is emptied while the writer is closed. Had the old mapping survived, the second
    // append would go into the deleted file and nothing would appear at the path; a counter of 1
    // shows a new file.
    std::filesystem::remove(path);
    writer.append(pcmBlock({6}));
    const Bytes bytes = file();
    ASSERT_EQ(bytes.size(), ring::fileSize);
    EXPECT_EQ(word64(bytes, ring::writeFrameOffset), 1u);
    EXPECT_EQ(sampleAt(bytes, 0), 6);
}

// Whatever stands at the path, the writer ends with its own private file there and has written
// through nothing else.
TEST_F(RingFileTest, HostileEntriesAreReplacedAndNeverWrittenThrough) {
    const std::filesystem::path victim = folder / "victim";
    // With a counter of 99, two appended frames would give 101 if the writer adopted this content,
    // and 2 if it made its own file.
    const Bytes victimBytes = validRingFile(99);  // a file the writer would gladly keep
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> plant;
        bool needsRoot = false;
    };
    const Case cases[] = {
        {"symbolic link to a victim", [&](const auto& at) { std::filesystem::create_symlink(victim, at); }},
        {"dangling symbolic link", [&](const auto& at) { std::filesystem::create_symlink(folder / "nothing", at); }},
        {"hard link to a victim", [&](const auto& at) { std::filesystem::create_hard_link(victim, at); }},
        {"own file, mode 0644", [&](const auto& at) { writeFile(at, victimBytes, 0644); }},
        {"own file, mode 0666", [&](const auto& at) { writeFile(at, victimBytes, 0666); }},
        {"own file, mode 0400", [&](const auto& at) { writeFile(at, victimBytes, 0400); }},
        {"fifo", [&](const auto& at) { ::mkfifo(at.c_str(), 0600); }},
        {"another user's file",
         [&](const auto& at) {
             writeFile(at, victimBytes, 0600);
             ASSERT_EQ(::chown(at.c_str(), nobody, nobody), 0);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && ::geteuid() != 0) {
            std::cout << "[  SKIPPED ] " << c.name << ": needs root to plant another user's file\n";
            continue;
        }
        // Removes the entry itself and not what a link points to. The victim is then written anew,
        // so each case starts from the same bytes and mode.
        std::filesystem::remove(path);
        writeFile(victim, victimBytes, 0600);
        c.plant(path);

        SiriRemoteVirtualMicrophoneWriter writer(path);
        writer.beginCapture();
        writer.append(pcmBlock({1, 2}));

        const struct stat status = statusOf(path);
        EXPECT_TRUE(S_ISREG(status.st_mode));
        EXPECT_EQ(status.st_mode & 07777, 0600u);
        // One link means the file is not shared with the victim, which the hard link case would
        // otherwise leave at 2.
        EXPECT_EQ(status.st_nlink, 1u);
        EXPECT_EQ(status.st_uid, ::geteuid());
        EXPECT_EQ(word64(file(), ring::writeFrameOffset), 2u) << "a planted header was taken over";
        EXPECT_EQ(readFile(victim), victimBytes);
        // The victim's mode is compared too, since a chmod through a link would change it without
        // touching its bytes.
        EXPECT_EQ(statusOf(victim).st_mode & 07777, 0600u);
    }
}

// In a sticky shared folder, a stranger's file can be neither opened nor removed: the writer
// reports it and leaves the file alone. The writer runs as another user in a child process.
TEST_F(RingFileTest, AStrangersFileInAStickyFolderIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run the writer as another user";
    // Everyone may create files in such a folder, but only the file's owner, the folder's owner or
    // root may remove one. chmod is used because it ignores the creation mask.
    ASSERT_EQ(::chmod(folder.path().c_str(), 01777), 0);
    const Bytes planted = validRingFile(5);
    writeFile(path, planted, 0600);

    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // The group has to change first: once setuid has given up root, setgid would be refused.
        // The child leaves through _exit, so it does not run the fixture's destructors on the
        // folder it shares with the parent.
        if (::setgid(nobody) != 0 || ::setuid(nobody) != 0) ::_exit(100);
        SiriRemoteVirtualMicrophoneWriter writer(path);
        try {
            writer.beginCapture();
        } catch (const Error& error) {
            ::_exit(error.kind() == Error::Kind::sharedMemoryOpenFailed && error.code() == EPERM ? 0 : 101);
        }
        ::_exit(102);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "100: could not become another user, 101: another error, 102: no error";
    EXPECT_EQ(file(), planted);
    EXPECT_EQ(statusOf(path).st_uid, 0u);
}

TEST_F(RingFileTest, AnEntryThatCannotBeReplacedFailsToOpen) {
    struct Case {
        const char* name;
        std::filesystem::path at;
        int errorNumber;
    };
    std::filesystem::create_directory(path);
    // Gives the folder content, so that the last check can tell that a refused folder was not
    // emptied.
    std::ofstream(path / "kept") << "kept";
    const Case cases[] = {
        {"a folder at the path", path, EISDIR},
        {"a missing parent folder", folder / "missing" / "MireluneAudio.shared", ENOENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SiriRemoteVirtualMicrophoneWriter writer(c.at);
        try {
            writer.beginCapture();
            ADD_FAILURE() << "no error";
        } catch (const Error& error) {
            EXPECT_EQ(error.kind(), Error::Kind::sharedMemoryOpenFailed);
            EXPECT_EQ(error.code(), c.errorNumber);
            // The message has to carry the system's own text for the error number, not just the
            // number in code().
            EXPECT_NE(error.message().find(std::generic_category().message(c.errorNumber)), std::string::npos)
                << error.message();
        }
        // After a failed beginCapture there is no capture to end, so endCapture must pass quietly
        // and the queued count must stay 0.
        EXPECT_NO_THROW(writer.endCapture());
        EXPECT_EQ(writer.queuedByteCount(), 0);
    }
    EXPECT_TRUE(std::filesystem::exists(path / "kept"));
}

}  // namespace
}  // namespace sondrift
