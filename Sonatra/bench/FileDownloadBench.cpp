// Direct model downloads run to gigabytes: FileDownloadSession has to keep up with curl fetching
// the same file from the same server, and its memory must stay flat, since every chunk goes
// straight to the file. Both are timed in one run; "peakGrowthMB" is how far the resident size
// rose above where it stood before the first transfer.
#include <sonatra/models/FileDownloadSession.h>
#include <sonatra/testing/DownloadTesting.h>
#include <sonatra/testing/LighttpdServer.h>

#include <platform/testing/Testing.h>

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;
constexpr std::size_t fileSize = 64 << 20;

// The fake hub's file host: lighttpd on loopback with one 64 MB file.
struct FileHost {
    FileHost() { sonatra::testing::writeFile(server.documentRoot() / "model.bin", sonatra::testing::patternedBytes(fileSize)); }
    sonatra::testing::LighttpdServer server;
    platform::testing::TemporaryDirectory target;
    base::URL url = server.url("/model.bin");
};

FileHost& fileHost() {
    platform::testing::ensureApplication();
    static FileHost host;
    return host;
}

// A field of /proc/self/status in kB ("VmRSS", "VmHWM").
long statusKilobytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(field + ":")) return std::stol(line.substr(field.size() + 1));
    return 0;
}

void BM_FileDownloadSessionStreamsToDisk(benchmark::State& state) {
    FileHost& host = fileHost();
    const fs::path file = host.target / "session.bin";
    std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from the present size
    const long before = statusKilobytes("VmRSS");
    for (auto _ : state) {
        fs::remove(file);
        sonatra::FileDownloadSession session(file, 0, {});
        platform::testing::run(session.start(sonatra::URLRequest{.url = host.url}));
        if (fs::file_size(file) != fileSize) state.SkipWithError("the file arrived short");
    }
    state.counters["peakGrowthMB"] = static_cast<double>(statusKilobytes("VmHWM") - before) / 1024.0;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fileSize));
}
BENCHMARK(BM_FileDownloadSessionStreamsToDisk)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CurlStreamsToDisk(benchmark::State& state) {
    FileHost& host = fileHost();
    const fs::path file = host.target / "curl.bin";
    for (auto _ : state) {
        fs::remove(file);
        const auto result = platform::testing::runCommand("curl -s -o '" + file.string() + "' '" + host.url.absoluteString() + "'");
        if (result.exitStatus != 0 || fs::file_size(file) != fileSize) state.SkipWithError("curl failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fileSize));
}
BENCHMARK(BM_CurlStreamsToDisk)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
