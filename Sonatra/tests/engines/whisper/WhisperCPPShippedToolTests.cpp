/*
 * Runs the real whisper-cli that ships with the program: where the locator finds it, whether an
 * installed tree has it in the right place, and whether it transcribes a recording. The paths are
 * worked out from the running executable's folder, so the installed-tree test copies this program
 * into the new tree and runs the first test from there. Transcription uses a generated model with
 * random weights, so the tests look at whether a run ends in text or in the expected error, and
 * not at the words.
 */
#include "engines/local/LocalEngineTestSupport.h"

#include <sonatra/audio/AudioWAVDecoder.h>
#include <sonatra/engines/whisper/FoundationSonatraProcessRunner.h>
#include <sonatra/engines/whisper/WhisperCPPExecutableLocator.h>
#include <sonatra/engines/whisper/WhisperCPPTranscriptionEngineFactory.h>

#include <platform/ExecutableFile.h>
#include <platform/testing/Sanitizers.h>
#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace sonatra {
namespace {

namespace fs = std::filesystem;
using keelbase::TranscriptionProviderOptionValue;
using platform::testing::TemporaryDirectory;
using platform::testing::executableDirectory;
using platform::testing::runCommand;
using platform::testing::shellQuoted;

// What the build and `cmake --install` put beside the executables' folder.
fs::path shippedCopyBesideTheExecutables() { return (executableDirectory() / ".." / "libexec" / "mirelune" / "whisper-cli").lexically_normal(); }

// The human recording, converted by sox to a WAV file of the given rate and channels, as frames.
std::vector<PCMFrame> recordedSpeech(const fs::path& folder, int rate, int channels) {
    // Rate and channels are part of the name, so conversions to different formats can share a
    // folder.
    const fs::path wav = folder / ("goforward-" + std::to_string(rate) + "-" + std::to_string(channels) + ".wav");
    // The raw file has no header, so its format has to be given before its name; the options after
    // the name describe the output.
    const auto converted = runCommand("sox -t raw -r 16000 -e signed -b 16 -c 1 /usr/share/pocketsphinx/test/data/goforward.raw -r " +
                                      std::to_string(rate) + " -c " + std::to_string(channels) + " " + shellQuoted(wav));
    // Throws because googletest's ASSERT macros cannot be used in a function that returns a value.
    if (converted.exitStatus != 0) throw std::runtime_error("sox failed: " + converted.output);
    std::ifstream file(wav, std::ios::binary);
    // The parentheses around the first iterator keep this from being read as a function
    // declaration.
    const base::Bytes bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return AudioWAVDecoder::decode(bytes, 320);
}

// The shipped tool is built only in the trees without sanitizers; scripts/test runs these there.
class WhisperCPPShippedToolIntegrationTest : public ::testing::Test {
protected:
    // A skip in SetUp() also keeps the test body from running.
    void SetUp() override {
#ifdef MIRELUNE_UNDER_SANITIZER
        GTEST_SKIP() << "whisper-cli is built only in the trees without sanitizers";
#endif
        platform::testing::ensureApplication();
    }
};

TEST_F(WhisperCPPShippedToolIntegrationTest, FindsTheCopyBesideTheProgram) {
    ASSERT_TRUE(platform::isExecutableFile(shippedCopyBesideTheExecutables().string()));
    TemporaryDirectory other;
    std::ofstream(other / "whisper-cli") << "#!/bin/sh\n";
    // A newly written file is not executable. Without this the locator could pass over the decoy
    // for that reason, and the test would not show the order of the search.
    fs::permissions(other / "whisper-cli", fs::perms::owner_all);
    const platform::testing::ScopedEnvironment path("PATH", other.path().string() + ":/usr/bin:/bin");

    const auto found = WhisperCPPExecutableLocator::standard().executableURL();
    ASSERT_TRUE(found);
    // Both sides are normalised, since a path through "bin/.." and the direct one name the same
    // file but do not compare equal.
    EXPECT_EQ(found->lexically_normal(), shippedCopyBesideTheExecutables()) << "the shipped copy comes before PATH";
    EXPECT_EQ(WhisperCPPExecutableLocator::standard(other / "whisper-cli").executableURL(), other / "whisper-cli")
        << "a tool the caller names comes first";
}

TEST_F(WhisperCPPShippedToolIntegrationTest, FindsTheCopyInAnInstalledTree) {
    TemporaryDirectory prefix;
    const auto installed = runCommand("cmake --install " + shellQuoted(executableDirectory().parent_path()) + " --prefix " + shellQuoted(prefix.path()) +
                                      " --component WhisperCPP");
    ASSERT_EQ(installed.exitStatus, 0) << installed.output;

    // The same check, run by a copy of this program in the installed tree's bin folder.
    const fs::path program = prefix / "bin" / "SonatraTests";
    fs::create_directories(program.parent_path());
    fs::copy_file(fs::read_symlink("/proc/self/exe"), program);
    const auto checked = runCommand(shellQuoted(program) + " --gtest_filter=WhisperCPPShippedToolIntegrationTest.FindsTheCopyBesideTheProgram");
    EXPECT_EQ(checked.exitStatus, 0) << checked.output;
    // The exit status is 0 as well when the filter matches nothing or the test is skipped, so the
    // output must say that one test passed.
    EXPECT_NE(checked.output.find("[  PASSED  ] 1 test."), std::string::npos) << checked.output;
}

TEST_F(WhisperCPPShippedToolIntegrationTest, TranscribesARecordingWithARandomModel) {
    TemporaryDirectory work;
    const fs::path model = work / "ggml-tiny-random.bin";
    const auto written = runCommand("/usr/bin/python3 " + shellQuoted(platform::testing::fixturePath("whisper/write-random-model.py")) + " " + shellQuoted(model));
    ASSERT_EQ(written.exitStatus, 0) << written.output;
    const fs::path truncated = work / "ggml-truncated.bin";
    fs::copy_file(model, truncated);
    // Cutting the file in half leaves its beginning intact, so the tool starts reading the model
    // and fails partway.
    fs::resize_file(truncated, fs::file_size(model) / 2);  // inside the tensors

    struct Case {
        std::string name;
        fs::path model;
        int rate;
        int channels;
        std::optional<std::string> language;
        bool translate;
        std::string failure;  // the error's last line; empty: the run ends with text
    };
    const std::string unloadable = "error: failed to initialize whisper context";
    const Case cases[] = {
        {"16 kHz mono, English", model, 16000, 1, "en", false, ""},
        {"automatic language", model, 16000, 1, "auto", false, ""},
        {"Chinese into English", model, 16000, 1, "zh-Hant", true, ""},
        {"44.1 kHz stereo: the tool converts it", model, 44100, 2, "en", false, ""},
        {"8 kHz mono: the tool converts it", model, 8000, 1, "en", false, ""},
        {"no model file", work / "absent.bin", 16000, 1, "en", false, unloadable},
        {"a truncated model", truncated, 16000, 1, "en", false, unloadable},
    };
    // The factory's temporary folder is `work`, which is where the check at the end of the loop
    // looks for leftovers.
    WhisperCPPTranscriptionEngineFactory factory(std::nullopt, std::make_shared<FoundationSonatraProcessRunner>(), work.path());
    for (const auto& c : cases) {
        // Outside the try block, as is the conversion by sox: loading must succeed even for the
        // absent model, and only the transcription may fail.
        auto engine = platform::testing::run(factory.loadEngine(testing::localModel("tiny"), c.model));
        LocalTranscriptionRequest request;
        request.modelID = "tiny";
        request.modelURL = c.model;
        request.audioFrames = recordedSpeech(work.path(), c.rate, c.channels);
        request.languageRoute.providerLanguage = c.language;
        if (c.translate) request.providerOptions["translate_to_english"] = TranscriptionProviderOptionValue::boolean(true);
        try {
            const auto result = platform::testing::run(engine->transcribe(request));
            // Reached only when the run succeeded, so a case that expected an error fails here.
            EXPECT_EQ(c.failure, "") << c.name;
            EXPECT_FALSE(result.text.empty()) << c.name;
            EXPECT_EQ(result.providerDiagnostics, "whisper.cpp") << c.name;
            // "auto" is reported as no language. A named one comes back as it was requested, so
            // "zh-Hant" stays even when the text is translated into English.
            EXPECT_EQ(result.language, c.language == "auto" ? std::nullopt : c.language) << c.name;
        } catch (const std::exception& error) {
            // Before its error the tool names the CPU module it loaded.
            const std::string text = error.what();
            // The test for an empty `failure` makes an error in a case that should succeed count
            // as a failure. The newline before the expected text ensures that it is the whole last
            // line and not just the end of one.
            EXPECT_TRUE(!c.failure.empty() && text.starts_with("whisper.cpp transcription failed with exit status 3: load_backend: ") &&
                        text.ends_with("\n" + c.failure))
                << c.name << ": " << text;
        }
        // Runs after successes and errors alike, so both must clear away the engine's temporary
        // files.
        for (const auto& entry : fs::directory_iterator(work.path())) {
            EXPECT_FALSE(entry.path().filename().string().starts_with("Mirelune-Whisper-")) << c.name;
        }
    }
}

}  // namespace
}  // namespace sonatra
