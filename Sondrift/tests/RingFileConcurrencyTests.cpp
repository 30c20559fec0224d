/*
 * Checks that a reader in its own mapping of the ring file never finds a sample missing below the
 * published write counter. One thread appends blocks, the main thread follows the counter and
 * compares samples, and a third polls the writer's queued byte count. Reader and producer share
 * nothing but the file: each sample's value follows from its frame number, so both sides can
 * compute it. The reader maps the file after the writer has begun its capture.
 */
#include <sondrift/SharedAudioRingLayout.h>
#include <sondrift/SiriRemoteVirtualMicrophoneWriter.h>

#include <sondrift/testing/RingFileTestSupport.h>

#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace sondrift {
namespace {

// Gives 1 to 30000 and then starts over: frame 0 holds 1, frame 29999 holds 30000, frame 30000
// holds 1 again. 0 is never expected, so a slot still empty counts as wrong.
std::int16_t expectedSample(std::uint64_t frame) { return static_cast<std::int16_t>(frame % 30000 + 1); }

// The virtual microphone's side: a read-only mapping of its own, acquire loads of the counter.
class RingReader {
public:
    explicit RingReader(const std::filesystem::path& path) {
        const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        // The mapping stays valid after the descriptor is closed. If the file could not be opened,
        // the mapping fails as well, and `isMapped` reports both cases.
        memory_ = static_cast<const std::byte*>(::mmap(nullptr, ring::fileSize, PROT_READ, MAP_SHARED, descriptor, 0));
        ::close(descriptor);
    }
    ~RingReader() { ::munmap(const_cast<std::byte*>(memory_), ring::fileSize); }

    bool isMapped() const { return memory_ != MAP_FAILED; }
    std::uint64_t writeFrame() const {
        // The acquire load keeps the sample reads that follow from being moved ahead of it. Read
        // the counter first, then only frames below it.
        return __atomic_load_n(reinterpret_cast<const std::uint64_t*>(memory_ + ring::writeFrameOffset), __ATOMIC_ACQUIRE);
    }
    std::int16_t sample(std::uint64_t frame) const {
        std::int16_t value;
        std::memcpy(&value, memory_ + ring::sampleOffset(frame), sizeof value);
        return value;
    }

private:
    const std::byte* memory_;
};

TEST(RingFileConcurrencyTest, EverySampleBelowTheCounterIsInPlace) {
    platform::testing::TemporaryDirectory folder;
    const auto path = folder / "MireluneAudio.shared";
    SiriRemoteVirtualMicrophoneWriter writer(path);
    writer.beginCapture();
    RingReader reader(path);
    ASSERT_TRUE(reader.isMapped());

    constexpr std::uint64_t blocks = 900;
    constexpr std::uint64_t blockSamples = 320;  // below one ring in all, so no slot is rewritten
    std::thread producer([&] {
        for (std::uint64_t block = 0; block < blocks; ++block) {
            std::vector<std::int16_t> samples;
            for (std::uint64_t i = 0; i < blockSamples; ++i) samples.push_back(expectedSample(block * blockSamples + i));
            writer.append(ring_test::pcmBlock(samples));
        }
    });
    // Read from elsewhere while appends go on, as the capture controller's snapshots do.
    std::atomic<bool> done{false};
    std::thread observer([&] {
        std::int64_t last = 0;
        // Runs until told to stop, and checks that the count stands still or grows from one look
        // to the next.
        while (!done.load()) {
            const std::int64_t queued = writer.queuedByteCount();
            if (queued < last) ADD_FAILURE() << "the queued count went back";
            last = queued;
        }
    });
    std::uint64_t checked = 0;
    std::uint64_t wrong = 0;
    // Polls without sleeping, to meet the writer in the middle of its appends as often as
    // possible. `checked` carries over between rounds, so each of the 900 * 320 = 288000 frames is
    // compared once, however many blocks a round finds.
    while (checked < blocks * blockSamples) {
        const std::uint64_t available = reader.writeFrame();
        for (; checked < available; ++checked)
            if (reader.sample(checked) != expectedSample(checked)) ++wrong;
    }
    producer.join();
    // Set once the producer has finished, so the observer watches every append. Joining the
    // observer before this would wait forever.
    done = true;
    observer.join();
    EXPECT_EQ(wrong, 0u);
    EXPECT_EQ(reader.writeFrame(), blocks * blockSamples);
}

}  // namespace
}  // namespace sondrift
