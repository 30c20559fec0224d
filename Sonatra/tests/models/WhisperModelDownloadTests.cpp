/*
 * Runs the manager's Whisper downloads over HTTP against a fake hub: complete installs, an
 * interrupted download that resumes, and a file whose digest does not match. The fixture points
 * the hub base URLs at its own server, and store builds a manager whose package passes downloads
 * on to downloadWhisperModel. The tests then compare the installed bytes, the snapshot and the
 * requests the servers received. The hub must have its repository before a download starts.
 */
#include "models/WhisperModelDownload.h"
#include "models/WhisperModelRecord.h"

#include <sonatra/models/CoreWhisperModelSupport.h>
#include <sonatra/models/SonatraModelDownloadError.h>
#include <sonatra/models/TranscriptionModelManager.h>
#include <sonatra/testing/DownloadTesting.h>
#include <sonatra/testing/FakeCoreWhisperPackage.h>
#include <sonatra/testing/FakeModelHubs.h>
#include <sonatra/transport/URLSessionSonatraHTTPClient.h>

#include <keelbase/catalogue/TranscriptionProviderCatalog.h>

#include <platform/testing/InMemoryDefaults.h>
#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

namespace sonatra {
namespace {

namespace fs = std::filesystem;
using keelbase::LocalTranscriptionModelDescriptor;
using keelbase::LocalTranscriptionModelState;

// The package's scripted transcriptions with the system's own model download.
class WhisperDownloadingPackage final : public testing::FakeCoreWhisperPackage {
public:
    // The arguments are moved onward, so the handler and the token that reach the download are the
    // ones given by the caller.
    QCoro::Task<fs::path> downloadModel(ModelDownload request, FractionHandler progress, base::CancellationToken token) override {
        auto downloading = downloadWhisperModel(std::move(request), std::move(progress), std::move(token));
        co_return co_await std::move(downloading);
    }
};

// Looks up a real catalogue row, so the tests use the ids and file names the catalogue offers. It
// returns a copy, and an id that has gone from the catalogue throws with its name in the message.
LocalTranscriptionModelDescriptor catalogueRow(const std::string& id) {
    for (const auto& row : keelbase::TranscriptionProviderCatalog::expandedProviders())
        if (const auto* model = row.backend.localModel(); model && model->id == id) return *model;
    throw std::runtime_error("no catalogue row " + id);
}

const std::string repository = "ggerganov/whisper.cpp";

class WhisperModelDownloadIntegrationTest : public ::testing::Test {
protected:
    void SetUp() override { platform::testing::ensureApplication(); }

    testing::FakeHuggingFaceHub hub;
    // Has to follow hub, whose URL it takes. The other two base URLs are loopback addresses for
    // which the fixture starts no server.
    testing::ScopedHubBaseURLs hubs{{hub.url(), *base::URL::parse("http://127.0.0.2:9"), *base::URL::parse("http://127.0.0.3:9")}};
    platform::testing::TemporaryDirectory folder;
    fs::path root = folder / "Models";
    std::unique_ptr<platform::UserDefaults> defaults = platform::testing::inMemoryDefaults();
    std::vector<LocalTranscriptionModelState> reports;

    // Builds a manager over the fixture's root and defaults. Tests keep it in a local variable, so
    // it is gone before the fixture members it was given.
    std::unique_ptr<TranscriptionModelManager> store(std::vector<LocalTranscriptionModelDescriptor> rows) {
        return std::make_unique<TranscriptionModelManager>(root, std::move(rows), std::make_shared<URLSessionSonatraHTTPClient>(), nullptr,
                                                           std::make_shared<WhisperDownloadingPackage>(), *defaults);
    }
    // The handler captures the fixture and appends to reports, so it must not be called after the
    // test has ended.
    TranscriptionModelManager::ProgressHandler recording() {
        return [this](const LocalTranscriptionModelState& state) { reports.push_back(state); };
    }
    // Lists the paths in the order of the hub's request log, so back() is the latest request.
    // Requests to the separate storage host are kept in another log.
    std::vector<std::string> requestedPaths() {
        std::vector<std::string> paths;
        for (const auto& request : hub.server().requests()) paths.push_back(request.path());
        return paths;
    }
};

TEST_F(WhisperModelDownloadIntegrationTest, EachRowFetchesItsVariantsFileIntoACompleteFolder) {
    const std::pair<const char*, const char*> rows[] = {
        {"openai-whisper-tiny", "ggml-tiny.bin"},
        {"openai-whisper-base", "ggml-base.bin"},
        {"openai-whisper-small", "ggml-small.bin"},
        {"openai-whisper-medium", "ggml-medium.bin"},
        {"openai-whisper-large-v3-turbo", "ggml-large-v3-turbo.bin"},
        {"openai-whisper-large-v3", "ggml-large-v3.bin"},
    };
    std::vector<testing::HubRepositoryFile> files;
    std::vector<LocalTranscriptionModelDescriptor> descriptors;
    // Gives each file its own seed, from 1 for tiny to 6 for large-v3, so that one variant's bytes
    // can be told from another's. files, descriptors and rows stay aligned by index, which the
    // loop below relies on.
    for (int seed = 0; const auto& [id, file] : rows) {
        files.push_back({file, testing::patternedBytes(5000, ++seed)});
        descriptors.push_back(catalogueRow(id));
    }
    hub.addRepository(repository, files);
    auto models = store(descriptors);
    for (std::size_t i = 0; i < descriptors.size(); ++i) {
        SCOPED_TRACE(descriptors[i].id);
        const auto state = platform::testing::run(models->downloadModel(descriptors[i].id, recording()));
        EXPECT_TRUE(state.isDownloaded);
        const fs::path installed = root / descriptors[i].filename;
        EXPECT_EQ(state.downloadPath, installed.string());
        // The descriptor's filename is a folder here, with the variant's weights inside it under
        // their ggml name.
        EXPECT_EQ(testing::fileBytes(installed / rows[i].second), files[i].bytes);
        // The record beside the weights must hold their name, their size of 5000 bytes and the
        // SHA-256 of what the hub served.
        EXPECT_EQ(WhisperModelRecord::read(installed),
                  (WhisperModelRecord{rows[i].second, 5000, testing::sha256Hex(files[i].bytes)}));
        EXPECT_EQ(requestedPaths().back(), "/" + repository + "/resolve/main/" + rows[i].second);
    }
    // Without this the loop below would also pass if no progress had been reported.
    EXPECT_FALSE(reports.empty());
    for (const auto& report : reports) EXPECT_LE(report.downloadProgress.value_or(0), 1.0);
}

TEST_F(WhisperModelDownloadIntegrationTest, AnInterruptedDownloadResumesAndIsCheckedAgainstTheHubsDigest) {
    const base::Bytes weights = testing::patternedBytes(400'000);
    hub.useStorageHost();
    hub.addRepository(repository, {{"ggml-tiny.bin", weights, true}});
    // Stops the file at 150,000 of its 400,000 bytes, which gives the test a fixed point at which
    // to cancel.
    hub.holdFile("ggml-tiny.bin", 150'000);
    const auto tiny = catalogueRow("openai-whisper-tiny");
    auto models = store({tiny});
    const fs::path partial = root / (tiny.filename + ".partial");

    auto first = models->downloadModel(tiny.id, recording());
    testing::spinUntil([&] {
        // The partial may not exist at first. This overload then reports failure through its
        // return value, which is not 150,000, instead of throwing, so the wait goes on.
        std::error_code ignored;
        return fs::file_size(partial, ignored) == 150'000;
    });
    models->cancelDownload(tiny.id);
    // The cancelled task has to end with CancellationError, and it is run to its end before the
    // snapshot and the second download.
    EXPECT_THROW(platform::testing::run(std::move(first)), base::CancellationError);
    const auto interrupted = platform::testing::run(models->snapshot()).states.at(tiny.id);
    EXPECT_FALSE(interrupted.isDownloaded);
    EXPECT_EQ(interrupted.partialSize, 150'000) << "the store reports the partial download";

    const auto state = platform::testing::run(models->downloadModel(tiny.id, recording()));
    EXPECT_TRUE(state.isDownloaded);
    EXPECT_EQ(testing::fileBytes(root / tiny.filename / "ggml-tiny.bin"), weights);
    // The finished download must not leave its partial behind beside the installed folder.
    EXPECT_FALSE(fs::exists(partial));
    const auto& resumed = hub.storage()->requests().back();
    // Byte positions count from zero, so the 150,000 bytes on disk are 0 to 149999 and the request
    // asks for the remaining 250,000.
    EXPECT_EQ(resumed.header("Range"), "bytes=150000-");
    // If-Range makes the server send the rest only if the file still has this entity tag, here the
    // quoted SHA-256, and the whole file otherwise. This keeps bytes of two different files from
    // being joined.
    EXPECT_EQ(resumed.header("If-Range"), "\"" + testing::sha256Hex(weights) + "\"");
}

TEST_F(WhisperModelDownloadIntegrationTest, AFileThatIsNotTheOneTheHubNamesIsRefused) {
    hub.useStorageHost();
    // The last value replaces the file's true digest with 64 letters e, the length of a SHA-256 in
    // hex, so a complete transfer still fails the check.
    hub.addRepository(repository, {{"ggml-base.bin", testing::patternedBytes(10'000), true, std::string(64, 'e')}});
    const auto base = catalogueRow("openai-whisper-base");
    auto models = store({base});
    const auto error = testing::errorOf<SonatraModelDownloadError>(models->downloadModel(base.id, recording()));
    // Stops the test here if nothing was thrown, because the next line dereferences error.
    ASSERT_TRUE(error);
    // A digest mismatch is reported under this kind although no archive is involved.
    EXPECT_EQ(error->kind(), SonatraModelDownloadError::Case::archiveExtractionFailed);
    const auto after = platform::testing::run(models->snapshot()).states.at(base.id);
    EXPECT_FALSE(after.isDownloaded);
    // Had the partial stayed, a later attempt could resume from bytes already known to be wrong.
    EXPECT_EQ(after.partialSize, 0) << "the damaged bytes are gone";
    EXPECT_FALSE(fs::exists(root / base.filename));
}

}  // namespace
}  // namespace sonatra
