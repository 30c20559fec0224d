#include <mirelunefeature/dashboard/OverlayDebugLog.h>

#include <platform/testing/Testing.h>

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <filesystem>

namespace {

// One trace line as the result panel's configuration writes it, on the main thread: the folder
// check, the size check, the file opened, appended to and closed. The file is cleared before it
// reaches the rotation size, so no iteration renames it.
void BM_OverlayTraceLine(benchmark::State& state) {
    platform::testing::ensureApplication();
    platform::testing::ScopedHome home;
    const auto text = std::optional<std::string>("the dictated sentence of about forty characters");
    for (auto _ : state) {
        mirelunefeature::OverlayDebugLog([&] {
            return "syncTranscriptionResultOverlay: AFTER orderFront frame=(100, 200, 460, 180) isVisible=true contentSize=(460, 180) "
                   "overlayModel.transcription=" +
                   mirelunefeature::overlayTraceDescription(text);
        });
        state.PauseTiming();
        if (std::filesystem::file_size(mirelunefeature::overlayDebugLogPath()) > mirelunefeature::overlayDebugLogRotationSize / 2)
            std::filesystem::remove(mirelunefeature::overlayDebugLogPath());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OverlayTraceLine)->Unit(benchmark::kMicrosecond);

}  // namespace
