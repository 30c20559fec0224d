// The shipped whisper.cpp chooses its CPU code when it starts, so one copy runs on any x86-64.
// What the choice costs is measured against the same sources built -O3 for this processor alone
// (goal: the package at most 10 % slower), on 5 s of speech with random weights of the tiny
// model's shape, both on the threads the rule gives; the shipped tool's start-up and model load;
// how soon the package's first preview text comes; and the thread rule against fixed counts, on
// idle and on busy cores.
#include <sonatra/engines/corewhisper/CoreWhisperTranscriptionEngine.h>
#include <sonatra/engines/packages/EnginePackages.h>
#include <sonatra/engines/whisper/WhisperThreadCount.h>
#include <sonatra/models/CoreWhisperModelSupport.h>
#include <sonatra/testing/RandomWhisperModel.h>

#include <sonatra/audio/AudioWAVDecoder.h>

#include <base/FileContents.h>

#include <platform/ProcessorCount.h>
#include <platform/testing/BenchmarkRuns.h>
#include <platform/testing/FixedProcessorLoad.h>
#include <platform/testing/Testing.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The folder of the model and the speech. The set-up that reads them is never destroyed, so the
// folder is a static of its own, removed when the process ends.
const fs::path& benchFolder() {
    static const platform::testing::TemporaryDirectory folder;
    return folder.path();
}

struct Setup {
    fs::path folder = benchFolder();
    fs::path model;
    fs::path wav;
    std::vector<float> samples;
    std::shared_ptr<sonatra::CoreWhisperPackage> package = sonatra::EnginePackages::process().coreWhisper;
    std::shared_ptr<sonatra::CoreWhisperPackage::Pipeline> pipeline;
    sonatra::CoreWhisperPackage::DecodingOptions options;
    int threads = package->threadCount();

    Setup() {
        platform::testing::ensureApplication();
        model = sonatra::testing::writeRandomWhisperModelFolder(folder / "model", sonatra::testing::WhisperModelShape::tiny);
        wav = folder / "speech.wav";
        const auto made = platform::testing::runCommand("sox -t raw -r 16000 -e signed -b 16 -c 1 /usr/share/pocketsphinx/test/data/goforward.raw '" +
                                                        wav.string() + "' pad 0 5 trim 0 5");
        if (made.exitStatus != 0) throw std::runtime_error(made.output);
        samples = sonatra::CoreWhisperModelSupport::pcmFramesToFloatArray(sonatra::AudioWAVDecoder::decode(base::readFile(wav), 320));
        pipeline = platform::testing::run(package->makePipeline({.modelFolder = folder / "model", .load = true, .prewarm = true}));
        sonatra::LocalTranscriptionRequest request;
        request.languageRoute.providerLanguage = "en";
        options = sonatra::CoreWhisperTranscriptionEngine("tiny", package, pipeline).decodingOptions(request);
    }
};

Setup& setup() {
    static Setup* shared = new Setup;
    return *shared;
}

// One run of a whisper.cpp tool over the speech; the milliseconds its own timings give.
struct ToolRun {
    double wallMs;
    double totalMs;
    double loadMs;
};

ToolRun runTool(const fs::path& tool, int threads) {
    Setup& s = setup();
    const auto started = Clock::now();
    const auto ran = platform::testing::runCommand("'" + tool.string() + "' -m '" + s.model.string() + "' -f '" + s.wav.string() +
                                                   "' -l en -bs 1 -nth 0.4 -nt -t " + std::to_string(threads));
    const double wall = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    if (ran.exitStatus != 0) throw std::runtime_error(ran.output);
    const auto timing = [&](const std::string& name) {
        const auto at = ran.output.find(name + " time =");
        if (at == std::string::npos) throw std::runtime_error("no " + name + " time in " + ran.output);
        return std::strtod(ran.output.c_str() + at + name.size() + 7, nullptr);
    };
    return {wall, timing("total"), timing("load")};
}

// One transcription by the package, on the threads the rule gives at its start.
double packageTranscriptionMs(double* firstPreviewMs = nullptr) {
    Setup& s = setup();
    const auto started = Clock::now();
    std::atomic<bool> previewed = false;
    std::atomic<double> previewMs = 0;
    platform::testing::run(s.pipeline->transcribe(s.samples, s.options, [&](const std::string&) {
        if (!previewed.exchange(true)) previewMs = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
        return true;
    }));
    if (firstPreviewMs) *firstPreviewMs = previewMs;
    return std::chrono::duration<double, std::milli>(Clock::now() - started).count();
}

// The same on a fixed count of threads: the rule, given a reading of that many idle cores.
double packageTranscriptionOnMs(int threads) {
    const platform::testing::ScopedProcessorLoad idle({threads, 0});
    return packageTranscriptionMs();
}

fs::path shippedTool() { return (platform::testing::executableDirectory() / ".." / "libexec" / "mirelune" / "whisper-cli").lexically_normal(); }

#ifdef MIRELUNE_NATIVE_WHISPER_CLI_FROM_BIN  // built with MIRELUNE_BENCH_NATIVE_WHISPER
fs::path nativeTool() { return (platform::testing::executableDirectory() / MIRELUNE_NATIVE_WHISPER_CLI_FROM_BIN).lexically_normal(); }

// Each iteration transcribes once with the package and once with the native build, both on the
// threads the rule gives as the iteration starts; the ratio is of their sums.
void BM_PackageAgainstNativeBuild5sOfSpeech(benchmark::State& state) {
    double package = 0, native = 0;
    for (auto _ : state) {
        const int threads = sonatra::whisperThreadCount();
        const double p = packageTranscriptionOnMs(threads);
        const ToolRun n = runTool(nativeTool(), threads);
        package += p;
        native += n.totalMs - n.loadMs;
        state.SetIterationTime(p / 1000);
    }
    state.counters["package_ms"] = benchmark::Counter(package, benchmark::Counter::kAvgIterations);
    state.counters["native_ms"] = benchmark::Counter(native, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = package / native;
}
BENCHMARK(BM_PackageAgainstNativeBuild5sOfSpeech)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(platform::testing::benchmarkRuns(5));
#endif

void BM_ShippedToolStartAndModelLoad(benchmark::State& state) {
    double startup = 0, load = 0;
    for (auto _ : state) {
        const ToolRun run = runTool(shippedTool(), setup().threads);
        startup += run.wallMs - run.totalMs;
        load += run.loadMs;
        state.SetIterationTime((run.wallMs - run.totalMs + run.loadMs) / 1000);
    }
    state.counters["startup_ms"] = benchmark::Counter(startup, benchmark::Counter::kAvgIterations);
    state.counters["load_ms"] = benchmark::Counter(load, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ShippedToolStartAndModelLoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(platform::testing::benchmarkRuns(5));

void BM_PackageFirstPreview5sOfSpeech(benchmark::State& state) {
    for (auto _ : state) {
        double preview = 0;
        packageTranscriptionMs(&preview);
        state.SetIterationTime(preview / 1000);
    }
}
BENCHMARK(BM_PackageFirstPreview5sOfSpeech)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(platform::testing::benchmarkRuns(5));

// Threads that keep every core this process may use busy, at its own priority, for the scope.
class BusyCores {
public:
    BusyCores() {
        for (int i = 0; i < platform::usableProcessorCount(); ++i)
            spinners_.emplace_back([this] {
                while (!stop_) {
                }
            });
    }
    ~BusyCores() {
        stop_ = true;
        for (auto& spinner : spinners_) spinner.join();
    }

private:
    std::atomic<bool> stop_ = false;
    std::vector<std::thread> spinners_;
};

// The kernel's reading, recording the threads the rule gave the last transcription from it.
class RecordedLoad final : public platform::ProcessorLoad {
public:
    explicit RecordedLoad(const platform::ProcessorLoad& kernel) : kernel_(kernel) {}
    platform::ProcessorLoadReading now() const override {
        const platform::ProcessorLoadReading reading = kernel_.now();
        lastThreads = sonatra::whisperThreadCount(reading);
        return reading;
    }
    mutable std::atomic<int> lastThreads = 0;

private:
    const platform::ProcessorLoad& kernel_;
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The package's transcription at the count the rule picks as it starts and at 1, 2, 4 and all
// the cores this process may use, on idle cores (loaded:0) or beside spinning threads on every one
// of them (loaded:1). Each iteration runs every count once, starting one further along than the
// last, so none always follows the same one. On busy cores a run's time depends on which threads
// the scheduler puts together, so a figure is the median of its runs; the manual time is the
// rule's.
void BM_WhisperThreadRule(benchmark::State& state) {
    setup();
    platform::ProcessorLoad::setCurrent(nullptr);
    const auto recorded = std::make_shared<RecordedLoad>(platform::ProcessorLoad::current());
    constexpr int ruleSlot = 0;
    std::vector<int> slots{ruleSlot};
    for (const int threads : {1, 2, 4})
        if (threads < platform::usableProcessorCount()) slots.push_back(threads);
    slots.push_back(platform::usableProcessorCount());
    std::map<int, std::vector<double>> times;
    std::vector<double> ruleThreads;
    {
        std::optional<BusyCores> busy;
        if (state.range(0)) busy.emplace();
        for (auto _ : state) {
            for (const int slot : slots) {
                if (slot == ruleSlot) {
                    platform::ProcessorLoad::setCurrent(recorded);
                    times[slot].push_back(packageTranscriptionMs());
                    ruleThreads.push_back(recorded->lastThreads);
                } else {
                    times[slot].push_back(packageTranscriptionOnMs(slot));
                }
            }
            std::rotate(slots.begin(), slots.begin() + 1, slots.end());
            state.SetIterationTime(times[ruleSlot].back() / 1000);
        }
    }
    platform::ProcessorLoad::setCurrent(nullptr);
    const double rule = median(times[ruleSlot]);
    double best = std::numeric_limits<double>::infinity();
    for (const auto& [slot, runs] : times) {
        if (slot == ruleSlot) continue;
        best = std::min(best, median(runs));
        state.counters["ms_" + std::to_string(slot)] = median(runs);
    }
    state.counters["rule_threads"] = median(ruleThreads);
    state.counters["rule_ms"] = rule;
    state.counters["best_ms"] = best;
    state.counters["rule_over_best"] = rule / best;
    state.counters["allowed_cores"] = platform::usableProcessorCount();
}
BENCHMARK(BM_WhisperThreadRule)
    ->ArgName("loaded")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(platform::testing::benchmarkRuns(15));

}  // namespace
