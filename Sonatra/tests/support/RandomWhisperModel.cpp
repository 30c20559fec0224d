/*
 * Builds Whisper model files for tests and runs the whisper-cli tool on a model to get a reference
 * transcript. Well-formed models with random content come from a Python script that is given the
 * dimensions; the malformed ones are assembled here byte by byte as strings. The folder writers
 * first put the model file in place and then a model.json with its size and digest, so the record
 * has to be written last.
 */
#include <sonatra/testing/RandomWhisperModel.h>

#include <base/Json.h>
#include <base/JsonCoding.h>
#include <base/Text.h>

#include <platform/testing/Testing.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace sonatra::testing {
namespace {

constexpr const char* tinyModelFileName = "ggml-tiny.bin";

// The file a download of the variant names: "_" in the variant becomes "-".
std::string modelFileName(std::string variant) {
    std::replace(variant.begin(), variant.end(), '_', '-');
    return "ggml-" + variant + ".bin";
}

// The record beside the folder's model file, which is then installed.
void writeModelRecord(const std::filesystem::path& folder, const std::string& fileName) {
    const std::filesystem::path model = folder / fileName;
    const auto digest = platform::testing::runCommand("sha256sum '" + model.string() + "'");
    // sha256sum prints the digest before the file name; its 64 hexadecimal digits are all that is
    // kept.
    const base::Json record{{"file", fileName},
                            {"size", static_cast<std::int64_t>(std::filesystem::file_size(model))},
                            {"sha256", digest.output.substr(0, 64)}};
    std::ofstream(folder / "model.json") << base::writeJson(record);
}

// Copies the value's bytes in the host's own order, so the file layout depends on the width of
// Number; callers name the type where a literal might have another.
template <class Number>
void appendNumber(std::string& bytes, Number value) {
    bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}

void appendMagic(std::string& bytes) { appendNumber<std::uint32_t>(bytes, 0x67676d6c); }

const WhisperModelDimensions& publishedDimensions(const std::string& variant) {
    for (const auto& [published, dimensions] : WhisperModelDimensions::published())
        if (published == variant) return dimensions;
    throw std::invalid_argument("no published Whisper model " + variant);
}

}  // namespace

std::filesystem::path writeRandomWhisperModel(const std::filesystem::path& folder, const WhisperModelShape& shape) {
    // Explicit dimensions win over the variant, which then only names the file and need not be a
    // published one.
    const WhisperModelDimensions& numbers = shape.dimensions ? *shape.dimensions : publishedDimensions(shape.variant);
    std::string dimensions;
    base::forEachField<WhisperModelDimensions>([&](const auto& field) {
        dimensions += (dimensions.empty() ? "" : ",") + std::to_string(numbers.*field.member);
    });
    std::filesystem::create_directories(folder);
    const std::filesystem::path model = folder / modelFileName(shape.variant);
    const auto script = platform::testing::sourceRoot() / "Sonatra/tests/fixtures/whisper/write-random-model.py";
    // Both branches open the single quote that is closed after the model path. Paths are not
    // escaped, so they must not contain a single quote.
    const auto written = platform::testing::runCommand("/usr/bin/python3 '" + script.string() + "' --dimensions " + dimensions +
                                                       (shape.sparse ? " --sparse '" : " '") + model.string() + "'");
    if (written.exitStatus != 0) throw std::runtime_error("the random model could not be written: " + written.output);
    return model;
}

std::filesystem::path writeRandomWhisperModelFolder(const std::filesystem::path& folder, const WhisperModelShape& shape) {
    const std::filesystem::path model = writeRandomWhisperModel(folder, shape);
    writeModelRecord(folder, model.filename().string());
    return model;
}

std::filesystem::path writeWhisperModelFolder(const std::filesystem::path& folder, const std::string& bytes) {
    std::filesystem::create_directories(folder);
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // its size and digest are taken.
    std::ofstream(folder / tinyModelFileName, std::ios::binary) << bytes;
    writeModelRecord(folder, tinyModelFileName);
    return folder / tinyModelFileName;
}

std::string whisperModelWithNegativeHeader() {
    std::string bytes;
    appendMagic(bytes);
    // Eleven 32-bit numbers, -1 to -11, follow the magic: 4 + 44 = 48 bytes, with zeros up to
    // 4,096.
    for (std::int32_t number = -1; number >= -11; --number) appendNumber(bytes, number);
    bytes.resize(4096, '\0');
    return bytes;
}

std::string whisperModelWithHugeVocabulary() {
    std::string bytes;
    appendMagic(bytes);
    const WhisperModelDimensions& tiny = publishedDimensions("tiny");
    base::forEachField<WhisperModelDimensions>([&](const auto& field) { appendNumber(bytes, tiny.*field.member); });
    appendNumber<std::int32_t>(bytes, 1);  // 16-bit weights
    appendNumber<std::int32_t>(bytes, tiny.mels);
    appendNumber<std::int32_t>(bytes, 201);
    bytes.resize(bytes.size() + static_cast<std::size_t>(tiny.mels) * 201 * sizeof(float), '\0');
    // Everything before this count is plausible, so a reader gets this far before it meets
    // 2,147,483,647 entries that the file cannot hold.
    appendNumber<std::int32_t>(bytes, 0x7fffffff);
    // This resize must grow the string, or it would cut off the count. With 80 mels the zeros
    // above take 64,320 of the 65,536 bytes, leaving 1,216 for the other fields.
    bytes.resize(64 * 1024, '\xff');
    return bytes;
}

// The launcher is put directly before the quoted tool path, so a non-empty one must end with a
// space.
std::string shippedToolTranscript(const std::filesystem::path& model, const std::filesystem::path& wav, const std::string& launcher) {
    const auto tool = (platform::testing::executableDirectory() / ".." / "libexec" / "mirelune" / "whisper-cli").lexically_normal();
    // Its log goes to standard error, its text alone to standard output.
    const auto ran = platform::testing::runCommand("{ " + launcher + "'" + tool.string() + "' -m '" + model.string() + "' -f '" + wav.string() +
                                                   "' -l en -bs 1 -tp 0 -tpi 0.2 -et 2.4 -lpt -1.0 -nth 0.4 -nt -np 2>/dev/null; }");
    if (ran.exitStatus != 0) throw std::runtime_error("whisper-cli failed: " + ran.output);
    std::string text;
    std::istringstream output(ran.output);
    // Blank lines are dropped and the rest joined with one space: " Hello", "" and " world" become
    // "Hello world".
    for (std::string line; std::getline(output, line);)
        if (const std::string trimmed = base::trimmed(line); !trimmed.empty()) text += (text.empty() ? "" : " ") + trimmed;
    return text;
}

}  // namespace sonatra::testing
