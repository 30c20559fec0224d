// Five dictations through the system recogniser, each awaited before the next as a user dictates,
// against pocketsphinx's batch tool decoding the same five recordings with the same model in one
// process of its own, both in the same iteration so that the ratio holds on a busy machine. Each
// side starts with nothing loaded; ours includes freeing what it loaded.
#include <platform/SystemSpeechRecognizer.h>
#include <platform/testing/BenchmarkRuns.h>
#include <platform/testing/Testing.h>

#include <QEventLoop>

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace {

namespace fs = std::filesystem;
using platform::SystemSpeechRecognizer;

const fs::path recordings = "/usr/share/pocketsphinx/test/data/librivox";
const fs::path model = "/usr/share/pocketsphinx/model/en-us";

std::vector<std::string> recordingNames() {
    std::ifstream list(recordings / "fileids");
    std::vector<std::string> names;
    for (std::string name; std::getline(list, name);)
        if (!name.empty()) names.push_back(name);
    if (names.size() != 5) throw std::runtime_error("pocketsphinx-testdata's five librivox recordings are not installed");
    return names;
}

std::string recognised(SystemSpeechRecognizer& recognizer, const fs::path& file) {
    QEventLoop loop;
    std::optional<SystemSpeechRecognizer::Callback> outcome;
    recognizer.recognitionTask(file, [&](const SystemSpeechRecognizer::Callback& callback) {
        if (outcome) return;
        outcome = callback;
        loop.quit();
    });
    if (!outcome) loop.exec();
    if (const auto* failure = std::get_if<std::exception_ptr>(&*outcome)) std::rethrow_exception(*failure);
    return std::get<SystemSpeechRecognizer::Result>(*outcome).formattedString;
}

std::vector<std::string> throughTheRecognizer(const std::vector<std::string>& names) {
    const auto backend = platform::SystemSpeechRecognizerBackend::pocketsphinx();
    const auto recognizer = backend->recognizer("en_US");
    std::vector<std::string> texts;
    for (const auto& name : names) texts.push_back(recognised(*recognizer, recordings / (name + ".wav")));
    return texts;
}

// The batch tool's hypotheses, one a line as "text (name score)".
std::vector<std::string> throughTheBatchTool(const fs::path& hypotheses) {
    using platform::testing::shellQuoted;
    const auto ran = platform::testing::runCommand(
        "pocketsphinx_batch -hmm " + shellQuoted((model / "en-us").string()) + " -lm " + shellQuoted((model / "en-us.lm.bin").string()) +
        " -dict " + shellQuoted((model / "cmudict-en-us.dict").string()) + " -ctl " + shellQuoted((recordings / "fileids").string()) +
        " -cepdir " + shellQuoted(recordings.string()) + " -cepext .wav -adcin yes -adchdr 44 -hyp " + shellQuoted(hypotheses.string()) +
        " -logfn /dev/null");
    if (ran.exitStatus != 0) throw std::runtime_error("pocketsphinx_batch failed (is the pocketsphinx package installed?): " + ran.output);
    std::ifstream in(hypotheses);
    std::vector<std::string> texts;
    for (std::string line; std::getline(in, line);) texts.push_back(line.substr(0, line.rfind(" (")));
    return texts;
}

double secondsOf(const auto& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_SystemRecognizerAgainstBatchTool(benchmark::State& state) {
    platform::testing::ensureApplication();
    const platform::testing::TemporaryDirectory folder;
    const auto names = recordingNames();
    double ours = 0, batch = 0;
    for (auto _ : state) {
        std::vector<std::string> ourTexts, batchTexts;
        ours += secondsOf([&] { ourTexts = throughTheRecognizer(names); });
        batch += secondsOf([&] { batchTexts = throughTheBatchTool(folder / "hypotheses"); });
        if (ourTexts != batchTexts) throw std::runtime_error("the recogniser and the batch tool heard different words");
    }
    state.counters["ours_s"] = ours / static_cast<double>(state.iterations());
    state.counters["batch_s"] = batch / static_cast<double>(state.iterations());
    state.counters["ratio"] = ours / batch;
}
BENCHMARK(BM_SystemRecognizerAgainstBatchTool)->Unit(benchmark::kMillisecond)->Iterations(platform::testing::benchmarkRuns(5));

}  // namespace
