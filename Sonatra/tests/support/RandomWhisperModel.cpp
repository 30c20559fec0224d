#include <sonatra/testing/RandomWhisperModel.h>

#include <base/Json.h>
#include <base/JsonCoding.h>
#include <base/Text.h>

#include <platform/testing/Testing.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace sonatra::testing {
namespace {

constexpr const char* modelFileName = "ggml-tiny.bin";

// The record beside the folder's model file, which is then installed.
void writeModelRecord(const std::filesystem::path& folder) {
    const std::filesystem::path model = folder / modelFileName;
    const auto digest = platform::testing::runCommand("sha256sum '" + model.string() + "'");
    const base::Json record{{"file", modelFileName},
                            {"size", static_cast<std::int64_t>(std::filesystem::file_size(model))},
                            {"sha256", digest.output.substr(0, 64)}};
    std::ofstream(folder / "model.json") << base::writeJson(record);
}

template <class Number>
void appendNumber(std::string& bytes, Number value) {
    bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}

void appendMagic(std::string& bytes) { appendNumber<std::uint32_t>(bytes, 0x67676d6c); }

}  // namespace

std::filesystem::path writeRandomWhisperModelFolder(const std::filesystem::path& folder, WhisperModelShape shape) {
    std::filesystem::create_directories(folder);
    const std::filesystem::path model = folder / modelFileName;
    const auto script = platform::testing::sourceRoot() / "Sonatra/tests/fixtures/whisper/write-random-model.py";
    const std::string shapeArgument = shape == WhisperModelShape::tiny ? " --shape tiny" : "";
    const auto written = platform::testing::runCommand("/usr/bin/python3 '" + script.string() + "'" + shapeArgument + " '" + model.string() + "'");
    if (written.exitStatus != 0) throw std::runtime_error("the random model could not be written: " + written.output);
    writeModelRecord(folder);
    return model;
}

std::filesystem::path writeWhisperModelFolder(const std::filesystem::path& folder, const std::string& bytes) {
    std::filesystem::create_directories(folder);
    std::ofstream(folder / modelFileName, std::ios::binary) << bytes;
    writeModelRecord(folder);
    return folder / modelFileName;
}

std::string whisperModelWithNegativeHeader() {
    std::string bytes;
    appendMagic(bytes);
    for (std::int32_t number = -1; number >= -11; --number) appendNumber(bytes, number);
    bytes.resize(4096, '\0');
    return bytes;
}

std::string whisperModelWithHugeVocabulary() {
    std::string bytes;
    appendMagic(bytes);
    for (const std::int32_t number : {51865, 1500, 16, 2, 1, 448, 16, 2, 1, 80, 1}) appendNumber(bytes, number);
    appendNumber<std::int32_t>(bytes, 80);
    appendNumber<std::int32_t>(bytes, 201);
    bytes.resize(bytes.size() + 80 * 201 * sizeof(float), '\0');
    appendNumber<std::int32_t>(bytes, 0x7fffffff);
    bytes.resize(64 * 1024, '\xff');
    return bytes;
}

std::string shippedToolTranscript(const std::filesystem::path& model, const std::filesystem::path& wav, const std::string& launcher) {
    const auto tool = (platform::testing::executableDirectory() / ".." / "libexec" / "mirelune" / "whisper-cli").lexically_normal();
    // Its log goes to standard error, its text alone to standard output.
    const auto ran = platform::testing::runCommand("{ " + launcher + "'" + tool.string() + "' -m '" + model.string() + "' -f '" + wav.string() +
                                                   "' -l en -bs 1 -tp 0 -tpi 0.2 -et 2.4 -lpt -1.0 -nth 0.4 -nt -np 2>/dev/null; }");
    if (ran.exitStatus != 0) throw std::runtime_error("whisper-cli failed: " + ran.output);
    std::string text;
    std::istringstream output(ran.output);
    for (std::string line; std::getline(output, line);)
        if (const std::string trimmed = base::trimmed(line); !trimmed.empty()) text += (text.empty() ? "" : " ") + trimmed;
    return text;
}

}  // namespace sonatra::testing
