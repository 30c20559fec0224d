#include <sonatra/testing/RandomWhisperModel.h>

#include <base/Json.h>
#include <base/JsonCoding.h>

#include <platform/testing/Testing.h>

#include <fstream>
#include <stdexcept>

namespace sonatra::testing {

std::filesystem::path writeRandomWhisperModelFolder(const std::filesystem::path& folder, WhisperModelShape shape) {
    std::filesystem::create_directories(folder);
    const std::filesystem::path model = folder / "ggml-tiny.bin";
    const auto script = platform::testing::sourceRoot() / "Sonatra/tests/fixtures/whisper/write-random-model.py";
    const std::string shapeArgument = shape == WhisperModelShape::tiny ? " --shape tiny" : "";
    const auto written = platform::testing::runCommand("/usr/bin/python3 '" + script.string() + "'" + shapeArgument + " '" + model.string() + "'");
    if (written.exitStatus != 0) throw std::runtime_error("the random model could not be written: " + written.output);
    const auto digest = platform::testing::runCommand("sha256sum '" + model.string() + "'");
    const base::Json record{{"file", "ggml-tiny.bin"},
                            {"size", static_cast<std::int64_t>(std::filesystem::file_size(model))},
                            {"sha256", digest.output.substr(0, 64)}};
    std::ofstream(folder / "model.json") << base::writeJson(record);
    return model;
}

}  // namespace sonatra::testing
