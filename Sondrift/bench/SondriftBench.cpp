#include <sondrift/OpusVoiceFrameDecoder.h>
#include <sondrift/SiriRemoteVirtualMicrophoneWriter.h>

#include <sondrift/testing/OpusTestSupport.h>
#include <sondrift/testing/RingFileTestSupport.h>

#include <platform/testing/Testing.h>

#include <benchmark/benchmark.h>

namespace {

// One 20 ms packet of the remote; should stay below 0.2 ms.
void decodeOnePacket(benchmark::State& state) {
    const auto packets = opus_test::encodeTone(440, 100);
    sondrift::OpusVoiceFrameDecoder decoder;
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(decoder.decode(packets[next]));
        next = (next + 1) % packets.size();
    }
}
BENCHMARK(decodeOnePacket);

// One decoded 20 ms block into the mapped ring; should stay below 2 µs.
void appendOneBlock(benchmark::State& state) {
    platform::testing::TemporaryDirectory folder;
    sondrift::SiriRemoteVirtualMicrophoneWriter writer(folder / "MireluneAudio.shared");
    const auto block = ring_test::pcmBlock(std::vector<std::int16_t>(320, 1000));
    writer.beginCapture();
    for (auto _ : state) writer.append(block);
    writer.endCapture();
}
BENCHMARK(appendOneBlock);

}  // namespace
