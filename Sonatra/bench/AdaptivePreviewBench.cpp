// The preview loop looks for due work every 0.1 s for as long as the user speaks, so one look
// over a long recording must stay well under a millisecond.
#include <sonatra/engines/local/AdaptiveLocalRealtimeTranscriptionSession.h>

#include <benchmark/benchmark.h>

namespace {

class IdleEngine final : public sonatra::LocalTranscriptionEngine {
public:
    std::string modelID() const override { return "bench"; }
    QCoro::Task<sonatra::TranscriptionResult> transcribe(sonatra::LocalTranscriptionRequest, base::CancellationToken) override {
        co_return sonatra::TranscriptionResult{"text"};
    }
    QCoro::Task<void> unload(base::CancellationToken) override { co_return; }
};

// Ten minutes of 20 ms frames; each look follows one new frame, with no minimum amounts, so it
// plans a pass over the latest 18 s window.
void BM_PreviewLookOverTenMinutes(benchmark::State& state) {
    const sonatra::PCMFrame frame{base::Bytes(640, 0), 16000, 1, 320};
    sonatra::AdaptiveLocalRealtimeTranscriptionSession session(std::make_shared<IdleEngine>(), {},
                                                               {platform::Duration(0.02), 0, 0, 18});
    for (int i = 0; i < 30000; ++i) (void)session.appendPCM16(frame);
    for (auto _ : state) {
        (void)session.appendPCM16(frame);  // done at once: the session buffers the frame
        benchmark::DoNotOptimize(session.nextPreviewPassIfNeeded());
    }
}
BENCHMARK(BM_PreviewLookOverTenMinutes)->Unit(benchmark::kMicrosecond);

}  // namespace
