/*
 * Tests the support code around local Whisper models: deciding whether a folder holds a complete
 * model, choosing variant and language names, converting audio, and downloading. The folder checks
 * work on real files in temporary directories. The download tests replace the package with a
 * scripted one that answers each request in turn, so they can check which source was asked, in
 * which order, and when the loop stops.
 */
#include <sonatra/models/CoreWhisperModelSupport.h>
#include <sonatra/models/HuggingFaceDownloadEndpoints.h>
#include <sonatra/models/SonatraModelDownloadError.h>
#include <sonatra/testing/FakeCoreWhisperPackage.h>

#include <keelbase/catalogue/TranscriptionProviderCatalog.h>
#include <mirelunestorage/SonatraSettingsPersistence.h>

#include <platform/testing/InMemoryDefaults.h>
#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

#include <base/JsonCoding.h>

#include <deque>
#include <fstream>

namespace sonatra {
namespace {

namespace fs = std::filesystem;
namespace support = CoreWhisperModelSupport;
using Key = mirelunestorage::SonatraSettingsPersistence::Key;

// A folder counts as installed when its model.json can be read, names a file directly inside the
// folder, and gives that file's exact size. Both shorter and longer files fail.
TEST(CoreWhisperModelSupportTest, RecognisesCompleteModelFolders) {
    struct Case {
        const char* name;
        std::string record;  // empty: none
        std::uintmax_t fileSize;
        bool installed;
    };
    // The digest has the right length but does not match the file's contents, so the first case
    // shows that the verdict here rests on name and size.
    const std::string digest(64, 'a');
    const auto record = [&](const std::string& file, std::int64_t size) {
        return base::writeJson(base::Json{{"file", file}, {"size", size}, {"sha256", digest}});
    };
    const Case cases[] = {
        {"the file whole beside its record", record("ggml-base.bin", 5), 5, true},
        {"a file cut short", record("ggml-base.bin", 6), 5, false},
        {"a file longer than recorded", record("ggml-base.bin", 4), 5, false},
        {"no record", "", 5, false},
        {"an unreadable record", "{\"file\": ", 5, false},
        {"a record naming another file", record("ggml-small.bin", 5), 5, false},
        {"a record naming a file outside the folder", record("../ggml-base.bin", 5), 5, false},
        {"a record naming the folder itself", record(".", 5), 5, false},
    };
    for (const auto& c : cases) {
        platform::testing::TemporaryDirectory top;
        // The model folder lies one level down, so a record with "../" still points inside this
        // case's own temporary directory.
        const fs::path folder = top / "model";
        fs::create_directories(folder);
        std::ofstream(folder / "ggml-base.bin").close();
        // Growing the empty file fills it with zero bytes, which gives the wanted size without
        // writing any content.
        fs::resize_file(folder / "ggml-base.bin", c.fileSize);
        // This decoy has five bytes, exactly the size the climbing record states, so that case can
        // fail on its path alone.
        std::ofstream(top / "ggml-base.bin") << "12345";  // what a record that climbs out would find
        if (!c.record.empty()) std::ofstream(folder / "model.json") << c.record;
        EXPECT_EQ(support::isModelInstalled(folder), c.installed) << c.name;
    }
}

// An unset variant falls back to the model's id, but one set to an empty text is used as it
// stands. Languages keep the part before the hyphen, so "zh-Hant" becomes "zh"; "auto" and empty
// text mean no fixed language.
TEST(CoreWhisperModelSupportTest, NamesVariantsAndLanguages) {
    keelbase::LocalTranscriptionModelDescriptor d;
    d.id = "whisper-base";
    EXPECT_EQ(support::variant(d), "whisper-base");
    d.coreWhisperModelVariant = "";
    EXPECT_EQ(support::variant(d), "");
    const std::pair<std::optional<std::string>, std::optional<std::string>> languages[] = {
        {"zh-Hant", "zh"}, {"zh-Hans", "zh"}, {"yue", "yue"}, {"auto", std::nullopt}, {"", std::nullopt}, {std::nullopt, std::nullopt}};
    for (const auto& [input, expected] : languages) EXPECT_EQ(support::coreWhisperLanguage(input), expected);
}

// Samples are signed 16-bit, low byte first, divided by 32768: 00 80 is -32768 and gives -1.0, FF
// 7F is 32767, and 00 40 is 16384 and gives 0.5. The odd byte 0x12 is dropped at the end of its
// frame; joined to the next frame it would shift every later sample.
TEST(CoreWhisperModelSupportTest, ConvertsFramesToFloats) {
    const std::vector<PCMFrame> frames{{{0x00, 0x80, 0xFF, 0x7F, 0x12}, 16000, 1, 2}, {{0x00, 0x40}, 16000, 1, 1}};
    EXPECT_EQ(support::pcmFramesToFloatArray(frames), (std::vector<float>{-1.0f, 32767.0f / 32768.0f, 0.5f}));
    EXPECT_TRUE(support::pcmFramesToFloatArray({}).empty());
}

// Answers each download from a script and records what it was asked.
class ScriptedCoreWhisperPackage final : public testing::FakeCoreWhisperPackage {
public:
    std::vector<ModelDownload> requests;
    // Used from the front, one for each download. There must be an answer for every call, as
    // front() on an empty deque is undefined.
    std::deque<std::function<fs::path()>> answers;

    // The request is recorded before the answer runs, so an attempt that throws is counted too.
    // The progress handler may be empty, hence the check before calling it.
    QCoro::Task<fs::path> downloadModel(ModelDownload request, FractionHandler progress, base::CancellationToken) override {
        requests.push_back(request);
        if (progress) progress(0.5);
        // Taken off the queue before it is called, so an answer that throws is used up and the
        // next attempt gets the following one.
        auto answer = std::move(answers.front());
        answers.pop_front();
        co_return answer();
    }
};

// With "modelScope" chosen, the mirror is asked first and the default hub second. The first answer
// throws an ordinary error, which moves the loop on, and the second answer's folder is the result.
TEST(CoreWhisperModelSupportTest, DownloadTriesTheHubSourcesInTurn) {
    platform::testing::ensureApplication();
    auto defaults = platform::testing::inMemoryDefaults();
    defaults->setString(std::string(Key::modelDownloadSource), "modelScope");
    keelbase::LocalTranscriptionModelDescriptor d;
    d.id = "whisper-base";
    auto package = std::make_shared<ScriptedCoreWhisperPackage>();
    package->answers.push_back([]() -> fs::path { throw base::Error("mirror down"); });
    package->answers.push_back([] { return fs::path("/models/whisper-base"); });
    std::vector<double> fractions;
    const auto folder = platform::testing::run(
        support::download(package, d, "/models", [&](double f) { fractions.push_back(f); }, *defaults));
    EXPECT_EQ(folder, fs::path("/models/whisper-base"));
    ASSERT_EQ(package->requests.size(), 2u);
    EXPECT_EQ(package->requests[0].endpoint, HuggingFaceDownloadEndpoints::mirrorHubBaseURL().absoluteString());
    EXPECT_EQ(package->requests[1].endpoint, HuggingFaceDownloadEndpoints::defaultHubBaseURL().absoluteString());
    // Apart from the endpoint, both attempts must ask for the same thing.
    for (const auto& request : package->requests) {
        EXPECT_EQ(request.variant, "whisper-base");
        EXPECT_EQ(request.downloadBase, fs::path("/models"));
        EXPECT_EQ(request.repository, keelbase::TranscriptionProviderCatalog::coreWhisperModelRepository());
        EXPECT_EQ(request.token, std::nullopt);
        EXPECT_FALSE(request.useBackgroundSession);
    }
    // Each attempt reports its own 0.5, and the fractions reach the caller unscaled, so progress
    // may repeat or start over when the source changes.
    EXPECT_EQ(fractions, (std::vector<double>{0.5, 0.5}));
}

// A cancellation must end the download, not count as a failed source. One request shows that the
// second source was never tried, although the same setting offers two.
TEST(CoreWhisperModelSupportTest, CancellationStopsTheLoopAndNoPackageFailsAtOnce) {
    platform::testing::ensureApplication();
    auto defaults = platform::testing::inMemoryDefaults();
    defaults->setString(std::string(Key::modelDownloadSource), "modelScope");
    keelbase::LocalTranscriptionModelDescriptor d;
    d.id = "whisper-base";
    auto package = std::make_shared<ScriptedCoreWhisperPackage>();
    package->answers.push_back([]() -> fs::path { throw base::CancellationError(); });
    EXPECT_THROW(platform::testing::run(support::download(package, d, "/models", {}, *defaults)), base::CancellationError);
    EXPECT_EQ(package->requests.size(), 1u);
    try {
        // A null package is an accepted argument: it gives a readable error, compared word for
        // word here.
        platform::testing::run(support::download(nullptr, d, "/models", {}, *defaults));
        FAIL() << "no error";
    } catch (const base::Error& error) {
        EXPECT_STREQ(error.what(), "Whisper models cannot be downloaded in this build: it has no Whisper engine.");
    }
}

}  // namespace
}  // namespace sonatra
