// The started program's cost, printed, never asserted: its resident memory and processor share
// while it idles for 30 s after start, while the remote's speech is held (decoding, the virtual
// microphone's ring) and while a request runs; the time from the button's release to the stored
// text less the recogniser's; and the steps between the recogniser's text and the text handed
// on (clean-up, normalisation) on the recordings' transcripts. The program runs as the whole
// road's tests start it: a private desktop, the simulated remote connected.
#include <mirelune/testing/StartedMirelune.h>

#include <sondrift/testing/RemoteReportStream.h>

#include <normalith/Normalith.h>
#include <sonatra/runtime/TranscriptCleanupEngine.h>

#include <platform/testing/PrivateXServer.h>
#include <platform/testing/InMemoryDefaults.h>

#include <base/JsonCoding.h>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

namespace Stream = sondrift::testing::RemoteReportStream;
using namespace std::chrono_literals;

const char* const goForward = "/usr/share/pocketsphinx/test/data/goforward.raw";

const std::vector<std::string> transcripts = {
    "go forward ten meters",
    "and mister john dashwood had then leisure to consider how much there might be prudently in his power to do for them",
    "he was not an ill disposed young man",
    "unless to be rather cold hearted and rather selfish is to be ill disposed",
    "had he married a more a amiable woman he might have been made still more respectable than he was",
    "he might even have been made amiable himself",
};

// User and system processor time of a process so far, in seconds, from /proc/<pid>/stat.
double processorSeconds(std::int64_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));  // the name may hold blanks
    std::string field;
    double user = 0, system = 0;
    for (int index = 3; fields >> field; ++index) {
        if (index == 14) user = std::stod(field);
        if (index == 15) {
            system = std::stod(field);
            break;
        }
    }
    return (user + system) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// Resident memory in MB, from VmRSS (kB) of /proc/<pid>/status.
double residentMegabytes(std::int64_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// Processor share (percent of one core) and resident memory over `span` of the program's life.
void measure(benchmark::State& state, const mirelune::testing::StartedMirelune& program, const std::function<void()>& span) {
    const double before = processorSeconds(program.processID());
    const auto started = std::chrono::steady_clock::now();
    span();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    state.counters["cpu_percent"] = 100 * (processorSeconds(program.processID()) - before) / wall;
    state.counters["resident_MB"] = residentMegabytes(program.processID());
    state.counters["seconds"] = wall;
}

void BM_ProgramIdleAfterStart(benchmark::State& state) {
    for (auto _ : state) {
        mirelune::testing::StartedMirelune program;
        program.start();
        measure(state, program, [] { std::this_thread::sleep_for(30s); });
    }
}
BENCHMARK(BM_ProgramIdleAfterStart)->Iterations(1)->Unit(benchmark::kSecond);

void BM_ProgramWhileSpeechIsHeld(benchmark::State& state) {
    const auto reports = Stream::fromFile(goForward);
    for (auto _ : state) {
        mirelune::testing::StartedMirelune program;
        program.start();
        measure(state, program, [&] { program.remote.play(reports); });
    }
}
BENCHMARK(BM_ProgramWhileSpeechIsHeld)->Iterations(1)->Unit(benchmark::kSecond);

// From the button's release to the finished text stored with its recording, and that less the
// recogniser's own time: the pipeline's overhead (the decoder's drain, the ring's end, clean-up,
// normalisation, the history's write), with the stages the entry times by themselves.
void BM_FromReleaseToStoredText(benchmark::State& state) {
    const auto reports = Stream::fromFile(goForward);
    for (auto _ : state) {
        mirelune::testing::StartedMirelune program;
        program.start();
        base::Json entries = base::Json::array();
        std::chrono::steady_clock::time_point released;
        measure(state, program, [&] {
            program.remote.play(reports);
            released = std::chrono::steady_clock::now();
            platform::testing::eventually(
                [&] {
                    entries = program.storedHistory();
                    return !entries.empty();
                },
                30s);
        });
        if (entries.empty()) {
            state.SkipWithError("the held button stored no text: no voice request was armed");
            break;
        }
        const base::Json& entry = entries.back();
        const auto milliseconds = [&](const char* column) {
            return entry.contains(column) && entry[column].is_number() ? entry[column].get<double>() : 0.0;
        };
        const double total = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - released).count();
        state.counters["release_to_stored_ms"] = total;
        state.counters["recogniser_ms"] = milliseconds("asrDurationMilliseconds");
        state.counters["overhead_ms"] = total - milliseconds("asrDurationMilliseconds");
        state.counters["cleanup_ms"] = milliseconds("cleaningDurationMilliseconds");
        state.counters["autocorrect_ms"] = milliseconds("autocorrectDurationMilliseconds");
    }
}
BENCHMARK(BM_FromReleaseToStoredText)->Iterations(1)->Unit(benchmark::kSecond);

void BM_TranscriptCleanup(benchmark::State& state) {
    const auto defaults = platform::testing::inMemoryDefaults();
    const sonatra::TranscriptCleanupEngine engine(*defaults);
    const sonatra::TranscriptCleanupConfiguration configuration{{"Dashwood"}, std::nullopt, 0.8, true, true};
    std::size_t next = 0;
    for (auto _ : state) benchmark::DoNotOptimize(engine.clean(transcripts[next++ % transcripts.size()], configuration, "en"));
}
BENCHMARK(BM_TranscriptCleanup)->Unit(benchmark::kMicrosecond);

void BM_TranscriptNormalisation(benchmark::State& state) {
    std::size_t next = 0;
    for (auto _ : state) benchmark::DoNotOptimize(normalith::Normalith::normalize(transcripts[next++ % transcripts.size()], "en"));
}
BENCHMARK(BM_TranscriptNormalisation)->Unit(benchmark::kMicrosecond);

}  // namespace
