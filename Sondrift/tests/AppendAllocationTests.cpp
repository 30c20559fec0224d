// Counts every allocation of the test process, so a test can tell that a call made none. (The
// ThreadSanitizer tree, whose runtime owns operator new, builds only the concurrency suites.)
#include <sondrift/SiriRemoteVirtualMicrophoneWriter.h>

#include <sondrift/testing/RingFileTestSupport.h>

#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace sondrift {
namespace {

TEST(RingFileAllocationTest, AppendAllocatesNothingOnceMapped) {
    platform::testing::TemporaryDirectory folder;
    SiriRemoteVirtualMicrophoneWriter writer(folder / "MireluneAudio.shared");
    const DecodedVoiceAudio block = ring_test::pcmBlock(std::vector<std::int16_t>(320, 100));
    writer.beginCapture();
    const long before = allocations.load();
    for (int i = 0; i < 1100; ++i) writer.append(block);  // wraps the ring once
    EXPECT_EQ(allocations.load() - before, 0);
    EXPECT_EQ(writer.queuedByteCount(), 640000);
}

}  // namespace
}  // namespace sondrift
