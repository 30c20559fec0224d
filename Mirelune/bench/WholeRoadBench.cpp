// The started program's cost, printed, never asserted: its resident memory and processor share
// while it idles for 30 s after start, while the remote's speech is held (decoding, the virtual
// microphone's ring) and while a request runs; the time from the button's release to the typed
// text, stage by stage as the program stamps it, and that less the recogniser's; and the steps
// between the recogniser's text and the text handed on (clean-up, normalisation) on the
// recordings' transcripts. The program runs as the whole road's tests start it: a private
// desktop, the simulated remote connected.
#include <mirelune/testing/StartedMirelune.h>

#include <sondrift/testing/RemoteReportStream.h>

#include <mirelunefeature/dashboard/VoiceRequestTimings.h>
#include <normalith/Normalith.h>
#include <sonatra/runtime/TranscriptCleanupEngine.h>

#include <platform/testing/InMemoryDefaults.h>
#include <platform/testing/PrivateXServer.h>
#include <platform/testing/Testing.h>

#include <QProcess>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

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
        measure(state, program, [&] { program.remote().play(reports); });
    }
}
BENCHMARK(BM_ProgramWhileSpeechIsHeld)->Iterations(1)->Unit(benchmark::kSecond);

// One held button over the recording, with the release sent at its time from the bench, and the
// road's stamps the program wrote for it; none when no text was delivered. Returns the bench's
// steady-clock time of the release in `sent`.
std::optional<mirelunefeature::VoiceRequestTimings> heldRequest(mirelune::testing::StartedMirelune& program,
                                                                const std::vector<sondrift::testing::RemoteReport>& reports, double& sent) {
    const std::size_t before = program.voiceRequestTimings().size();
    program.remote().play(reports, reports.size() - 1);
    std::this_thread::sleep_for(reports.back().at - reports[reports.size() - 2].at);
    sent = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    program.remote().notify(reports.back().bytes);
    if (!platform::testing::eventually([&] { return program.voiceRequestTimings().size() > before; }, 30s)) return std::nullopt;
    return program.voiceRequestTimings().back();
}

// The road from the button's release to the typed text, as the program stamps it on its
// monotonic clock: each stage's time, and the overhead, release to typed text less the
// recogniser's own time. The bench's steady clock is the same clock, so the time from the
// remote's release report to the program's release is read too; it is the mocked Bluetooth link's
// and the session bus's, outside the program's road. The argument is which request of the started
// program is measured, each after the one before has ended and its overlay has gone: 1, the first,
// which finds nothing built yet; 2, the next one; 4, whose resident memory shows whether the
// requests leave memory behind.
void BM_FromReleaseToTypedText(benchmark::State& state) {
    const auto reports = Stream::fromFile(goForward);
    for (auto _ : state) {
        mirelune::testing::StartedMirelune program;
        program.start();
        // The text is typed into a field in front; with none, it would wait on the result panel,
        // whose confirmation the next press would be.
        const std::filesystem::path fieldFile = program.home.path() / "field.txt";
        const std::unique_ptr<QProcess> field = mirelune::testing::openReceivingField(fieldFile);
        const std::size_t restingWindows = program.visibleWindowCount();
        const auto typedRequests = [&] {
            std::ifstream in(fieldFile);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            std::size_t count = 0;
            for (std::size_t at = text.find("forward"); at != std::string::npos; at = text.find("forward", at + 1)) ++count;
            return count;
        };
        for (std::int64_t earlier = 1; earlier < state.range(0); ++earlier) {
            double ignored = 0;
            heldRequest(program, reports, ignored);
            platform::testing::eventually([&] { return program.visibleWindowCount() <= restingWindows; }, platform::testing::hangGuard);
        }
        std::optional<mirelunefeature::VoiceRequestTimings> road;
        double sent = 0;
        measure(state, program, [&] { road = heldRequest(program, reports, sent); });
        const bool typed = platform::testing::eventually(
            [&] { return typedRequests() == static_cast<std::size_t>(state.range(0)); }, platform::testing::hangGuard);
        platform::testing::stopProcess(*field);
        if (!road || !road->released || !road->delivered || !road->recognitionStarted || !road->capture || !typed) {
            state.SkipWithError("the held button typed no text into the field in front");
            break;
        }
        const mirelunefeature::VoiceRequestTimings& t = *road;
        const sondrift::RemoteCaptureTimings& capture = *t.capture;
        const auto ms = [](const std::optional<double>& from, const std::optional<double>& to) {
            return from && to ? 1000 * (*to - *from) : 0.0;
        };
        const double normalisation = 1000 * t.normalisationSeconds.value_or(0);
        const double recogniser = ms(t.recognitionStarted, t.recognitionEnded);
        const double overhead = ms(t.released, t.delivered) - recogniser;
        const std::vector<std::pair<const char*, double>> stages{
            {"drain_ms", ms(t.released, t.drained)},                       // the capture queue's last packets
            {"stop_ms", ms(t.drained, t.collected)},                       // the first-frame wait, the capture's stop
            {"to_recogniser_ms", ms(t.collected, t.recognitionStarted)},   // the hand-over, the speech check
            {"to_cleanup_ms", ms(t.recognitionEnded, t.cleanupStarted)},   // the overlay's refresh
            {"cleanup_ms", ms(t.cleanupStarted, t.cleanupEnded) - normalisation},
            {"normalisation_ms", normalisation},
            {"to_delivery_ms", ms(t.cleanupEnded, t.deliveryStarted)},     // the coordinator, the plan
            {"delivery_ms", ms(t.deliveryStarted, t.delivered)},
        };
        double accounted = 0;
        for (const auto& [name, value] : stages) {
            state.counters[name] = value;
            accounted += value;
        }
        state.counters["recogniser_ms"] = recogniser;
        state.counters["overhead_ms"] = overhead;
        state.counters["unaccounted_ms"] = overhead - accounted;
        state.counters["drain_decode_ms"] = 1000 * capture.drainDecodingSeconds;
        state.counters["drain_ring_write_ms"] = 1000 * capture.drainRingWritingSeconds;
        state.counters["drained_frames"] = static_cast<double>(capture.drainedFrames);
        const double frames = static_cast<double>(std::max<std::int64_t>(capture.decodedFrames, 1));
        state.counters["decode_per_frame_us"] = 1e6 * capture.decodingSeconds / frames;
        state.counters["ring_write_per_frame_us"] = 1e6 * capture.ringWritingSeconds / frames;
        state.counters["remote_to_release_ms"] = t.released ? 1000 * (*t.released - sent) : 0.0;
        state.counters["typed_to_stored_ms"] = ms(t.delivered, t.stored);
    }
}
BENCHMARK(BM_FromReleaseToTypedText)->ArgName("request")->Arg(1)->Arg(2)->Arg(4)->Iterations(1)->Unit(benchmark::kSecond);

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
