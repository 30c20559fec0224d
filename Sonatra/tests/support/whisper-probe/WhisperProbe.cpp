// Loads a model folder through the program's Whisper engine package and transcribes a recording
// with the engine's usual decoding settings, in a process of its own: a model file that ends the
// process ends this one, and the test that started it sees the signal instead of dying of it.
// Prints one line, "refused: ", "failed: " or "transcribed: " and what followed; exits 0 for
// each of them, 2 when it is used wrongly.
#include <sonatra/audio/AudioWAVDecoder.h>
#include <sonatra/engines/corewhisper/CoreWhisperTranscriptionEngine.h>
#include <sonatra/engines/corewhisper/CoreWhisperTranscriptionError.h>
#include <sonatra/engines/packages/EnginePackages.h>
#include <sonatra/models/CoreWhisperModelSupport.h>

#include <base/FileContents.h>

#include <platform/testing/Testing.h>

#include <cstdio>
#include <exception>
#include <string>

namespace {

std::string transcribed(const std::filesystem::path& folder, const std::filesystem::path& wav) {
    using namespace sonatra;
    const auto package = EnginePackages::process().coreWhisper;
    if (!package) throw std::runtime_error("this build has no Whisper engine package");
    const auto pipeline = platform::testing::run(package->makePipeline({.modelFolder = folder, .load = true, .prewarm = true}));
    LocalTranscriptionRequest request;
    request.languageRoute.providerLanguage = "en";
    const CoreWhisperTranscriptionEngine engine("openai-whisper-tiny", package, nullptr);
    const auto samples = CoreWhisperModelSupport::pcmFramesToFloatArray(AudioWAVDecoder::decode(base::readFile(wav), 320));
    std::string text;
    for (const auto& segment : platform::testing::run(pipeline->transcribe(samples, engine.decodingOptions(request), {})))
        text += (text.empty() ? "" : " ") + segment.text;
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: mirelune-whisper-probe <model folder> <16 kHz WAV file>\n");
        return 2;
    }
    platform::testing::ensureApplication();
    try {
        std::printf("transcribed: %s\n", transcribed(argv[1], argv[2]).c_str());
    } catch (const sonatra::CoreWhisperTranscriptionError& error) {
        std::printf("refused: %s\n", error.what());
    } catch (const std::exception& error) {
        std::printf("failed: %s\n", error.what());
    }
    return 0;
}
