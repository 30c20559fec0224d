// Simplified to Traditional on about a mebibyte of text, side by side with the command-line tool
// of Debian's opencc package on the same text and the same dictionaries (compiled into the tool's
// own format by its opencc_dict). Each pair is timed apart: the first load of the mode, the
// steady conversion, and the two together. The tool's figures leave out its process start (a run
// of `opencc --version`); its load is a run on an empty input, its conversion what a run on the
// text takes beyond that. And texts of many mebibytes, each converted from file to file in a
// process of its own, whose peak memory is the figure.
#include <hanzary/OpenCC.h>

#include "../src/DictionaryText.h"
#include "../src/ResourceFile.h"

#include <base/Resources.h>
#include <platform/ChildProcess.h>
#include <platform/ExecutableFile.h>
#include <platform/testing/Testing.h>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using hanzary::OpenCC;
using hanzary::OpenCCMode;
using Clock = std::chrono::steady_clock;

fs::path dataRoot() {
    const auto root = base::Resources::directory("Hanzary");
    if (!root) throw std::runtime_error("Hanzary's resources are not built");
    return *root;
}

// About a mebibyte of Simplified text: the phrase keys of s2t, joined by full-width commas.
std::string simplifiedText() {
    static constexpr std::size_t size = 1 << 20;
    const std::string phrases = hanzary::readUtf8File(dataRoot() / "dictionary/STPhrases.txt");
    std::string text;
    while (text.size() < size)
        hanzary::forEachDictionaryLine(phrases, [&](std::string_view key, std::string_view) {
            if (text.size() >= size) return;
            text += key;
            text += "，";
        });
    return text;
}

void writeFile(const fs::path& path, std::string_view contents) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    if (!file.flush()) throw std::runtime_error("cannot write " + path.string());
}

// The program's absolute path, from PATH.
std::string onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string_view folders = path ? path : "";
    while (!folders.empty()) {
        const auto colon = folders.find(':');
        const std::string candidate = std::string(folders.substr(0, colon)) + "/" + program;
        if (platform::isExecutableFile(candidate)) return candidate;
        folders = colon == std::string_view::npos ? std::string_view() : folders.substr(colon + 1);
    }
    throw std::runtime_error(program + " is missing: scripts/install-deps installs Debian's opencc package");
}

// Runs a program to its end; its wall time. What it writes to standard output goes to `output`.
std::chrono::duration<double> run(const std::string& program, const std::vector<std::string>& arguments, std::string* output = nullptr) {
    std::promise<int> exited;
    const auto started = Clock::now();
    const auto collect = [output](platform::ChildProcess::Stream stream, std::string_view bytes) {
        if (output && stream == platform::ChildProcess::Stream::standardOutput) output->append(bytes);
    };
    const auto child = platform::ChildProcess::start({.path = program, .arguments = arguments, .input = platform::ChildProcess::Input::null},
                                                     {.output = collect, .exit = [&](int code) { exited.set_value(code); }});
    const int code = exited.get_future().get();
    const auto elapsed = Clock::now() - started;
    if (code != 0) throw std::runtime_error(program + " failed with " + std::to_string(code));
    return elapsed;
}

void collectFiles(const nlohmann::json& dict, std::set<std::string>& files) {
    if (dict.contains("file")) files.insert(dict["file"].get<std::string>());
    if (dict.contains("dicts"))
        for (const auto& member : dict["dicts"]) collectFiles(member, files);
}

// The tool's data for s2t, made from Hanzary's: each text dictionary of the chain compiled, and
// the chain's configuration with the segmentation the tool asks for (by the chain's first
// dictionary, whose longest matches it cuts the text into), in a folder of its own.
class Peer {
public:
    Peer() : opencc_(onPath("opencc")), folder_(fs::temp_directory_path() / ("hanzary-bench-" + std::to_string(::getpid()))) {
        fs::create_directories(folder_);
        const auto config = nlohmann::json::parse(hanzary::readUtf8File(dataRoot() / "config/s2t.json"));
        std::set<std::string> files;
        for (const auto& step : config["conversion_chain"]) collectFiles(step["dict"], files);
        const std::string compiler = onPath("opencc_dict");
        for (const auto& file : files) {
            const std::string name = file.substr(0, file.find(".ocd2"));
            run(compiler, {"-i", (dataRoot() / "dictionary" / (name + ".txt")).string(), "-o", (folder_ / file).string(), "-f", "text", "-t", "ocd2"});
        }
        nlohmann::json peerConfig = {{"name", config["name"]},
                                     {"segmentation", {{"type", "mmseg"}, {"dict", config["conversion_chain"][0]["dict"]}}},
                                     {"conversion_chain", config["conversion_chain"]}};
        writeFile(config_ = folder_ / "s2t.json", peerConfig.dump());
        writeFile(empty_ = folder_ / "empty.txt", "");
        writeFile(text_ = folder_ / "text.txt", simplifiedText());
    }
    ~Peer() {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    std::chrono::duration<double> start() const { return run(opencc_, {"--version"}); }
    std::chrono::duration<double> convert(const fs::path& input) const {
        return run(opencc_, {"-c", config_.string(), "-i", input.string(), "-o", (folder_ / "out.txt").string()});
    }
    const fs::path& empty() const { return empty_; }
    const fs::path& text() const { return text_; }
    std::string output() const { return hanzary::readUtf8File(folder_ / "out.txt"); }

private:
    std::string opencc_;
    fs::path folder_, config_, empty_, text_;
};

const Peer& peer() {
    static const Peer made;
    return made;
}

const std::string& text() {
    static const std::string made = simplifiedText();
    return made;
}

// The first transcript after start: finding and reading s2t's configuration and dictionaries.
void BM_FirstLoad_Hanzary(benchmark::State& state) {
    const auto root = dataRoot();
    for (auto _ : state) {
        OpenCC service(root);
        benchmark::DoNotOptimize(service.convert("头", OpenCCMode::s2t));
    }
}
BENCHMARK(BM_FirstLoad_Hanzary)->Unit(benchmark::kMillisecond);

void BM_FirstLoad_OpenCCTool(benchmark::State& state) {
    for (auto _ : state) state.SetIterationTime((peer().convert(peer().empty()) - peer().start()).count());
}
BENCHMARK(BM_FirstLoad_OpenCCTool)->UseManualTime()->Unit(benchmark::kMillisecond);

// Conversion once the converter is built.
void BM_Convert_Hanzary(benchmark::State& state) {
    benchmark::DoNotOptimize(OpenCC::shared().convert("头", OpenCCMode::s2t));
    std::string converted;
    for (auto _ : state) benchmark::DoNotOptimize(converted = OpenCC::shared().convert(text(), OpenCCMode::s2t));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text().size()));
    peer().convert(peer().text());
    state.counters["same as the tool"] = converted == peer().output() ? 1 : 0;
}
BENCHMARK(BM_Convert_Hanzary)->Unit(benchmark::kMillisecond);

void BM_Convert_OpenCCTool(benchmark::State& state) {
    for (auto _ : state) state.SetIterationTime((peer().convert(peer().text()) - peer().convert(peer().empty())).count());
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text().size()));
}
BENCHMARK(BM_Convert_OpenCCTool)->UseManualTime()->Unit(benchmark::kMillisecond);

// Both: what a process that converts one text spends beyond its start.
void BM_LoadAndConvert_Hanzary(benchmark::State& state) {
    const auto root = dataRoot();
    for (auto _ : state) {
        OpenCC service(root);
        benchmark::DoNotOptimize(service.convert(text(), OpenCCMode::s2t));
    }
}
BENCHMARK(BM_LoadAndConvert_Hanzary)->Unit(benchmark::kMillisecond);

void BM_LoadAndConvert_OpenCCTool(benchmark::State& state) {
    for (auto _ : state) state.SetIterationTime((peer().convert(peer().text()) - peer().start()).count());
}
BENCHMARK(BM_LoadAndConvert_OpenCCTool)->UseManualTime()->Unit(benchmark::kMillisecond);

// Whether the file holds `block` `count` times over, read a block at a time.
bool holdsRepeated(const fs::path& path, const std::string& block, std::int64_t count) {
    std::ifstream file(path, std::ios::binary);
    std::string read(block.size(), '\0');
    for (std::int64_t i = 0; i < count; ++i)
        if (!file.read(read.data(), static_cast<std::streamsize>(read.size())) || read != block) return false;
    return file.peek() == std::ifstream::traits_type::eof();
}

// As many mebibytes as the argument, a line of the text each, converted from file to file by
// hanzary-convert-file, which loads the mode first: its peak resident memory (VmHWM) and its time
// per mebibyte, start and load included.
void BM_ConvertLargeText(benchmark::State& state) {
    const std::int64_t lines = state.range(0);
    const fs::path folder = fs::temp_directory_path() / ("hanzary-large-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string line = text() + "\n";
    {
        std::ofstream input(folder / "in.txt", std::ios::binary | std::ios::trunc);
        for (std::int64_t i = 0; i < lines; ++i) input.write(line.data(), static_cast<std::streamsize>(line.size()));
        if (!input.flush()) throw std::runtime_error("cannot write the large text");
    }
    const std::string program = (platform::testing::executableDirectory() / "hanzary-convert-file").string();
    const std::vector<std::string> arguments = {dataRoot().string(), (folder / "in.txt").string(), (folder / "out.txt").string()};
    double peakKilobytes = 0;
    std::chrono::duration<double, std::milli> spent{};
    for (auto _ : state) {
        std::string printed;
        spent += run(program, arguments, &printed);
        peakKilobytes = std::max(peakKilobytes, std::stod(printed));
    }
    state.counters["peak_mb"] = peakKilobytes / 1024;
    state.counters["ms_per_mb"] = spent.count() / static_cast<double>(state.iterations() * lines);
    state.counters["same as whole"] = holdsRepeated(folder / "out.txt", OpenCC::shared().convert(line, OpenCCMode::s2t), lines) ? 1 : 0;
    state.SetBytesProcessed(state.iterations() * lines * static_cast<std::int64_t>(line.size()));
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}
BENCHMARK(BM_ConvertLargeText)->Arg(1)->Arg(10)->Arg(100)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
