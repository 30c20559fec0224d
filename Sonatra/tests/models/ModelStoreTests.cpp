/*
 * Checks that the model manager derives each model's state from the files under one root folder:
 * what is installed, how far a partial download got, which leftovers a snapshot removes, what a
 * deletion takes away, and that a snapshot survives JSON. The tests lay out files by hand, mostly
 * through sparseFile, then question the fixture's manager, whose four made-up descriptors supply
 * the ids and file names those layouts must match. Nothing is downloaded here.
 */
#include <sonatra/transport/URLSessionSonatraHTTPClient.h>
#include <sonatra/models/TranscriptionModelManager.h>

#include <base/JsonCoding.h>

#include <platform/testing/InMemoryDefaults.h>
#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

#include <fstream>

namespace sonatra {
namespace {

namespace fs = std::filesystem;
using keelbase::LocalTranscriptionArtifactFormat;
using keelbase::LocalTranscriptionEngineType;
using keelbase::LocalTranscriptionModelDescriptor;

LocalTranscriptionModelDescriptor storedModel(std::string id, LocalTranscriptionArtifactFormat format, LocalTranscriptionEngineType engine,
                                        bool isDirectory = false) {
    LocalTranscriptionModelDescriptor d;
    d.id = id;
    // A directory model is stored under its bare id, as in root/core, and a single file gets the
    // suffix, as in root/whisper-small.bin. The tests spell these paths out, so both must change
    // together.
    d.filename = id + (isDirectory ? "" : ".bin");
    // The expected progress values rest on this estimate: 50,000,000 bytes of 100 MB is 0.5, with
    // a megabyte taken as 1,000,000 bytes.
    d.sizeMB = 100;
    d.isDirectory = isDirectory;
    d.engineType = engine;
    d.artifactFormat = format;
    return d;
}

// Sets a file's length without writing its data, so a partial of 150 MB takes next to no disk.
void sparseFile(const fs::path& path, std::int64_t size) {
    fs::create_directories(path.parent_path());
    const auto result = platform::testing::runCommand("truncate -s " + std::to_string(size) + " '" + path.string() + "'");
    // A failed ASSERT returns from this helper only; the calling test carries on.
    ASSERT_EQ(result.exitStatus, 0) << result.output;
}

class TranscriptionModelStoreIntegrationTest : public ::testing::Test {
protected:
    void SetUp() override { platform::testing::ensureApplication(); }

    platform::testing::TemporaryDirectory folder;
    // Declaration order matters: root is built from folder, and manager from root, descriptors and
    // defaults, so these must come before it. Naming the folder does not create it.
    fs::path root = folder / "Models";
    std::unique_ptr<platform::UserDefaults> defaults = platform::testing::inMemoryDefaults();
    std::vector<LocalTranscriptionModelDescriptor> descriptors{
        storedModel("whisper-small", LocalTranscriptionArtifactFormat::whisperCppModel, LocalTranscriptionEngineType::whisperCpp),
        storedModel("system", LocalTranscriptionArtifactFormat::systemSpeech, LocalTranscriptionEngineType::appleSpeech),
        storedModel("core", LocalTranscriptionArtifactFormat::coreWhisperManaged, LocalTranscriptionEngineType::coreWhisper, true),
        storedModel("mlx", LocalTranscriptionArtifactFormat::mlxCheckpointDirectory, LocalTranscriptionEngineType::senseVoice, true),
    };
    TranscriptionModelManager manager{root, descriptors, std::make_shared<URLSessionSonatraHTTPClient>(), nullptr, nullptr, *defaults};

    keelbase::LocalTranscriptionModelState stateOf(const std::string& id) {
        // Takes a new snapshot on every call, so files changed since the last one count. An id
        // outside descriptors makes at() throw.
        return platform::testing::run(manager.snapshot()).states.at(id);
    }
};

TEST_F(TranscriptionModelStoreIntegrationTest, StateComesFromWhatIsOnDisk) {
    struct Row {
        const char* name;
        std::function<void()> arrange;
        std::string id;
        bool installed;
        std::int64_t partial;
        // Empty means that no progress is reported, which is not the same as 0.0; a partial of
        // zero bytes expects empty.
        std::optional<double> progress;
    };
    // In the second row 150,000,000 of 100,000,000 bytes would give 1.5, so the expected 1.0 shows
    // that progress is capped.
    const Row rows[] = {
        {"half a partial", [&] { sparseFile(root / "whisper-small.bin.partial", 50'000'000); }, "whisper-small", false, 50'000'000, 0.5},
        {"partial beyond the estimate", [&] { sparseFile(root / "whisper-small.bin.partial", 150'000'000); }, "whisper-small", false, 150'000'000, 1.0},
        {"empty partial", [&] { sparseFile(root / "whisper-small.bin.partial", 0); }, "whisper-small", false, 0, std::nullopt},
        {"single file", [&] { sparseFile(root / "whisper-small.bin", 10); }, "whisper-small", true, 0, std::nullopt},
        {"system speech", [] {}, "system", true, 0, std::nullopt},
        {"whisper file cut short",
         [&] {
             sparseFile(root / "core/ggml-base.bin", 10);
             // The record states 11 bytes but the file has 10, so the model must not count as
             // installed. The weights are laid down first because that call creates the folder,
             // which ofstream would not do.
             std::ofstream(root / "core/model.json") << R"({"file": "ggml-base.bin", "size": 11, "sha256": ""})";
         },
         "core", false, 0, std::nullopt},
        {"whisper file whole",
         [&] {
             sparseFile(root / "core/ggml-base.bin", 11);
             std::ofstream(root / "core/model.json") << R"({"file": "ggml-base.bin", "size": 11, "sha256": ""})";
         },
         "core", true, 0, std::nullopt},
        {"mlx complete",
         [&] {
             sparseFile(root / "mlx/config.json", 2);
             sparseFile(root / "mlx/model.safetensors", 100);
             sparseFile(root / "mlx/am.mvn", 10);
         },
         "mlx", true, 0, std::nullopt},
        {"mlx without am.mvn",
         [&] {
             // Differs from the complete row by am.mvn alone, so that file decides the result.
             sparseFile(root / "mlx/config.json", 2);
             sparseFile(root / "mlx/model.safetensors", 100);
         },
         "mlx", false, 0, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // All rows share one manager and one root, so one row's files would otherwise count for
        // the next. A root that does not exist yet is no error for remove_all.
        fs::remove_all(root);
        row.arrange();
        const auto state = stateOf(row.id);
        EXPECT_EQ(state.isDownloaded, row.installed);
        EXPECT_FALSE(state.isDownloading);
        EXPECT_EQ(state.partialSize, row.partial);
        EXPECT_EQ(state.downloadProgress, row.progress);
        // A path is expected for models that are not installed too; only system speech has no
        // place on disk.
        EXPECT_EQ(state.downloadPath.has_value(), row.id != "system");
    }
}

TEST_F(TranscriptionModelStoreIntegrationTest, SnapshotClearsInterruptedAndObsoleteLeftovers) {
    fs::create_directories(root / "whisper-small.bin.extracting/inner");
    for (const std::string name : {"sense-voice-int8", "parakeet-tdt-0.6b-v2-int8", "parakeet-tdt-0.6b-v3-int8", "cohere-int8"}) {
        fs::create_directories(root / name);
        sparseFile(root / (name + ".partial"), 5);
        fs::create_directories(root / (name + ".extracting"));
    }
    // This partial belongs to a model in descriptors and must survive, while the partials above
    // belong to ids the manager was not given.
    sparseFile(root / "whisper-small.bin.partial", 5);
    platform::testing::run(manager.snapshot());
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(root)) left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"whisper-small.bin.partial"});
}

TEST_F(TranscriptionModelStoreIntegrationTest, DeletesAndLocatesModels) {
    // Neither an unknown id nor a model with no files may make deletion throw.
    platform::testing::run(manager.deleteModel("no-such-model"));
    platform::testing::run(manager.deleteModel("whisper-small"));
    EXPECT_EQ(manager.finalURL("no-such-model"), std::nullopt);
    // The location follows from the descriptor alone; no file exists there yet.
    EXPECT_EQ(manager.finalURL("whisper-small"), root / "whisper-small.bin");
    sparseFile(root / "whisper-small.bin", 3);
    sparseFile(root / "whisper-small.bin.partial", 3);
    fs::create_directories(root / "whisper-small.bin.extracting");
    platform::testing::run(manager.deleteModel("whisper-small"));
    // Deletion has to take the model, its partial and its extraction folder, but leave root
    // itself, since is_empty throws on a missing path.
    EXPECT_TRUE(fs::is_empty(root));
}

TEST_F(TranscriptionModelStoreIntegrationTest, SnapshotRoundTripsThroughJSON) {
    sparseFile(root / "whisper-small.bin.partial", 50'000'000);
    const auto snapshot = platform::testing::run(manager.snapshot());
    const base::Json json = snapshot;
    EXPECT_TRUE(json.contains("rootDirectory"));
    EXPECT_TRUE(json.contains("states"));
    // Compares whole snapshots, so a field that equality covers but the conversion drops would
    // show here once it holds something other than its default.
    EXPECT_EQ(json.get<LocalTranscriptionModelManagerSnapshot>(), snapshot);
}

}  // namespace
}  // namespace sonatra
