/*
 * Runs the Hugging Face and ModelScope model downloaders against fake hubs and checks the
 * installed files, the requests each server saw, the progress and the errors. The fixture points
 * the hub addresses at the fakes and keeps settings and keychain in memory; a test registers
 * repositories, starts a download into the destination and then inspects disk and request logs.
 * Unfinished files live beside the destination, in ".huggingface" or in a staging folder, and the
 * tests expect these to be gone after success, failure and cancellation alike. The last test needs
 * no server and checks which folders count as an installed model.
 */
#include <sonatra/transport/TransportError.h>
#include <sonatra/transport/URLSessionSonatraHTTPClient.h>
#include <sonatra/models/HuggingFaceMLXModelDownloader.h>
#include <sonatra/models/ModelScopeMLXModelDownloader.h>
#include <sonatra/models/SonatraModelDownloadError.h>
#include <sonatra/models/TranscriptionModelManager.h>
#include <sonatra/testing/DownloadTesting.h>
#include <sonatra/testing/FakeModelHubs.h>

#include <mirelunestorage/SonatraSettingsPersistence.h>

#include <base/RawValues.h>

#include <platform/testing/InMemoryDefaults.h>
#include <platform/testing/InMemoryKeychain.h>
#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

namespace sonatra {
namespace {

namespace fs = std::filesystem;
using keelbase::LocalTranscriptionArtifactFormat;
using keelbase::LocalTranscriptionEngineType;
using keelbase::LocalTranscriptionModelDescriptor;
using testing::errorOf;
using testing::FakeHttpReply;
using testing::HubRepositoryFile;
using testing::ModelScopeRepositoryFile;
using Key = mirelunestorage::SonatraSettingsPersistence::Key;

base::Bytes text(std::string_view value) { return base::Bytes(value.begin(), value.end()); }

// Relative paths of the regular files, sorted because directory iteration has no fixed order. A
// missing folder gives an empty list, where the iterator would throw; folders themselves are not
// listed.
std::vector<std::string> filesUnder(const fs::path& folder) {
    std::vector<std::string> files;
    if (!fs::exists(folder)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) files.push_back(entry.path().lexically_relative(folder).string());
    std::sort(files.begin(), files.end());
    return files;
}

// One entry per request in the order received, with nullopt where the header was absent, so a
// request without a token still shows up.
std::vector<std::optional<std::string>> authorizations(const testing::FakeHttpServer& server) {
    std::vector<std::optional<std::string>> values;
    for (const auto& request : server.requests()) values.push_back(request.header("Authorization"));
    return values;
}

class MLXRepositoryDownloadIntegrationTest : public ::testing::Test {
protected:
    // The current keychain is global state, so it is set for each test and cleared again, or a
    // later test would see this one's items.
    void SetUp() override { platform::Keychain::setCurrent(keychain); }
    void TearDown() override { platform::Keychain::setCurrent(nullptr); }

    // Each fake has an address of its own, so the servers are separate origins and a test can tell
    // which source was asked.
    testing::FakeHuggingFaceHub hub{"127.0.0.1"};
    testing::FakeHuggingFaceHub mirror{"127.0.0.2"};
    testing::FakeModelScopeHub modelScope{"127.0.0.3"};
    // Needs the addresses of the three fakes, so it has to be declared after them.
    testing::ScopedHubBaseURLs hubs{{hub.url(), mirror.url(), modelScope.url()}};
    // Takes any token of the person running the tests out of the environment, since it would be
    // sent to the hub and change the results. Tests that want a token set the variable again in
    // their own scope.
    platform::testing::ScopedEnvironment tokenVariable{"HF_TOKEN", std::nullopt};
    std::shared_ptr<platform::testing::InMemoryKeychain> keychain = std::make_shared<platform::testing::InMemoryKeychain>();
    platform::testing::TemporaryDirectory folder;
    fs::path root = folder / "Models";
    fs::path destination = root / "model";
    // Must match the name the ModelScope downloader gives its work folder: the destination's name
    // plus this suffix, in the same parent.
    fs::path staging = root / "model.modelscope-staging";
    std::unique_ptr<platform::UserDefaults> defaults = platform::testing::inMemoryDefaults();
    // Built from the settings before a test changes them. The tests choose a source afterwards and
    // expect it to count, so the setting has to be read when a download starts, not here.
    HuggingFaceMLXModelDownloader downloader{*defaults};
    std::vector<DownloadProgress> reports;
    base::Bytes config = text(R"({"model_type":"asr"})");
    // Large enough to be held halfway through, which the streaming tests do at 300,000 bytes.
    base::Bytes weights = testing::patternedBytes(600'000, 7);

    // The id and the repository differ on purpose: some errors carry "mlx-model" and others
    // "owner/model", so a test can tell which one was used. A nullopt repository stands for a
    // model that names none.
    LocalTranscriptionModelDescriptor descriptor(LocalTranscriptionEngineType type = LocalTranscriptionEngineType::qwen3ASR,
                                                 std::optional<std::string> repository = "owner/model") {
        LocalTranscriptionModelDescriptor d;
        d.id = "mlx-model";
        d.filename = "model";
        d.isDirectory = true;
        d.sizeMB = 2;
        d.engineType = type;
        d.artifactFormat = LocalTranscriptionArtifactFormat::mlxCheckpointDirectory;
        d.mlxRepositoryID = std::move(repository);
        return d;
    }
    // Three of the five are to be installed; README.md and .gitattributes are to be left out. The
    // digest test changes the weights by index, so they have to stay second.
    std::vector<HubRepositoryFile> hubFiles() {
        return {{"config.json", config}, {"model.safetensors", weights, true}, {"README.md", text("# model")},
                {".gitattributes", text("*.safetensors filter=lfs")}, {"sub/extra.json", text("{}")}};
    }
    // The weights have to stay second here as well, since tests mark that entry as missing or give
    // it a wrong digest.
    std::vector<ModelScopeRepositoryFile> scopeFiles() {
        return {{"config.json", config}, {"model.safetensors", weights}, {"README.md", text("# model")}};
    }
    MLXModelDownloading::ProgressHandler recording() {
        return [this](const DownloadProgress& progress) { reports.push_back(progress); };
    }
    void chooseModelScope() { defaults->setString(std::string(Key::modelDownloadSource), "modelScope"); }
    // One file has the name of a new one but other content, and one has a name no repository here
    // contains. Together they tell a replaced folder from a merged one and from an untouched one.
    void installOldCopy() {
        testing::writeFile(destination / "config.json", text("old"));
        testing::writeFile(destination / "old.safetensors", testing::patternedBytes(10));
    }
};

TEST_F(MLXRepositoryDownloadIntegrationTest, HubDownloadReplacesTheDestinationWithTheChosenFiles) {
    hub.useStorageHost();
    hub.addRepository("owner/model", hubFiles());
    installOldCopy();
    // Success has to swap the whole folder: old.safetensors must be gone and config.json must hold
    // the new content.
    platform::testing::run(downloader.downloadModel(descriptor(), destination, recording()));

    EXPECT_EQ(filesUnder(destination), (std::vector<std::string>{"config.json", "model.safetensors", "sub/extra.json"}));
    EXPECT_EQ(testing::fileBytes(destination / "model.safetensors"), weights);
    EXPECT_EQ(testing::fileBytes(destination / "config.json"), config);
    EXPECT_FALSE(fs::exists(root / ".huggingface"));
    // The listing came in pages, the later ones asked for by their cursor.
    const auto& requests = hub.server().requests();
    ASSERT_GE(requests.size(), 3u);
    EXPECT_EQ(requests[0].target, "/api/models/owner/model/tree/main?recursive=true");
    EXPECT_EQ(requests[1].target, "/api/models/owner/model/tree/main?recursive=true&cursor=2");
    // With the storage host in use, a single file, and none of the listings, is fetched from
    // there.
    EXPECT_EQ(hub.storage()->requests().size(), 1u);
    for (const auto& request : requests) {
        // Only file downloads have "/resolve/" in their path; the listing requests are skipped.
        if (request.target.find("/resolve/") == std::string::npos) continue;
        EXPECT_EQ(request.header("Accept-Encoding"), "identity");
    }

    // Only the chosen files count: 20 bytes of config.json, 600,000 of weights and 2 of
    // sub/extra.json make 600,022.
    const std::int64_t total = static_cast<std::int64_t>(config.size() + weights.size() + 2);
    ASSERT_GE(reports.size(), 3u);
    EXPECT_EQ(reports.front(), (DownloadProgress{total, 0, "file"}));
    EXPECT_EQ(reports.back(), (DownloadProgress{total, total, "file"}));
    // Progress is summed over files, so moving on to the next file must not make it fall back.
    for (std::size_t i = 1; i < reports.size(); ++i) EXPECT_GE(reports[i].completedUnitCount, reports[i - 1].completedUnitCount);
}

TEST_F(MLXRepositoryDownloadIntegrationTest, SourceLoopTriesModelScopeThenTheMirrorThenTheHub) {
    chooseModelScope();
    // Only the hub gets a prepared answer. The other two have no such repository and fail by
    // themselves, so the 503 shows that the error of the last source is the one passed on.
    hub.server().enqueue(FakeHttpReply::text(503, "busy"));
    const auto error = errorOf<SonatraModelDownloadError>(downloader.downloadModel(descriptor(), destination, {}));
    EXPECT_EQ(error, SonatraModelDownloadError::httpStatus(503));
    // One request for each source: a failed listing is not tried again before the loop moves on.
    EXPECT_EQ(modelScope.server().requests().size(), 1u);
    EXPECT_EQ(mirror.server().requests().size(), 1u);
    EXPECT_EQ(hub.server().requests().size(), 1u);
    EXPECT_FALSE(fs::exists(root / ".huggingface"));
    EXPECT_FALSE(fs::exists(staging));
}

TEST_F(MLXRepositoryDownloadIntegrationTest, CancellationDuringTheMirrorTriesNoFurtherSource) {
    // ModelScope has no repository here, so it fails first and the loop is at the mirror when the
    // cancellation comes.
    chooseModelScope();
    mirror.addRepository("owner/model", hubFiles());
    mirror.holdFile("model.safetensors", 1000);
    base::CancellationToken token;
    auto download = downloader.downloadModel(descriptor(), destination, {}, token);
    // The file appears in the work folder, under the destination's name, once the first 1000 bytes
    // are there. Cancelling earlier could hit the listing instead.
    testing::spinUntil([&] { return fs::exists(root / ".huggingface/model/model.safetensors"); });
    token.cancel();
    EXPECT_NE(errorOf<base::CancellationError>(std::move(download)), std::nullopt);
    // A cancellation must leave the loop and not count as one more failed source, or the hub would
    // be asked next.
    EXPECT_TRUE(hub.server().requests().empty());
    EXPECT_FALSE(fs::exists(root / ".huggingface"));
    EXPECT_FALSE(fs::exists(destination));
}

TEST_F(MLXRepositoryDownloadIntegrationTest, CancellationWhileAModelScopeFileStreamsRemovesTheStaging) {
    chooseModelScope();
    modelScope.addRepository("owner/model", scopeFiles());
    modelScope.holdFile("model.safetensors", 300'000);
    base::CancellationToken token;
    auto download = downloader.downloadModel(descriptor(), destination, {}, token);
    // The existence check has to come first, because file_size throws for a missing file. Waiting
    // for some bytes makes sure that the cancellation falls within the transfer.
    testing::spinUntil([&] { return fs::exists(staging / "model.safetensors.partial") && fs::file_size(staging / "model.safetensors.partial") > 0; });
    token.cancel();
    EXPECT_NE(errorOf<base::CancellationError>(std::move(download)), std::nullopt);
    EXPECT_FALSE(fs::exists(staging));
    EXPECT_TRUE(mirror.server().requests().empty());
    EXPECT_TRUE(hub.server().requests().empty());
}

TEST_F(MLXRepositoryDownloadIntegrationTest, TheTokenGoesOnlyToTheDefaultHubsOrigin) {
    // Starting from ModelScope sends one download through all the sources: ModelScope and the
    // mirror fail for want of the repository, and the hub succeeds.
    chooseModelScope();
    platform::testing::ScopedEnvironment variable("HF_TOKEN", "hf_user");
    hub.useStorageHost();
    hub.addRepository("owner/model", hubFiles());
    platform::testing::run(downloader.downloadModel(descriptor(), destination, {}));

    EXPECT_EQ(filesUnder(destination).size(), 3u);
    for (const auto& value : authorizations(hub.server())) EXPECT_EQ(value, "Bearer hf_user");
    // The storage host is reached from the hub but is another origin, so the token must not
    // follow. The check for requests keeps the inner loop from passing on an empty list.
    for (const auto* server : {&mirror.server(), &modelScope.server(), hub.storage()}) {
        EXPECT_FALSE(server->requests().empty());
        for (const auto& value : authorizations(*server)) EXPECT_EQ(value, std::nullopt);
    }
}

// A variable that is set wins over the keychain item; the item is used only when the variable is
// absent. With neither, the request goes out without the header.
TEST_F(MLXRepositoryDownloadIntegrationTest, TheTokenIsTheVariableElseTheKeychainItem) {
    struct Row {
        const char* name;
        std::optional<std::string> variable;
        std::optional<std::string> keychainItem;
        std::optional<std::string> sent;
    };
    const Row rows[] = {
        {"variable", "hf_variable", "hf_keychain", "Bearer hf_variable"},
        {"empty variable", "", "hf_keychain", std::nullopt},
        {"keychain", std::nullopt, "hf_keychain", "Bearer hf_keychain"},
        {"neither", std::nullopt, std::nullopt, std::nullopt},
    };
    hub.addRepository("owner/model", hubFiles());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A nullopt takes the variable out of the environment, so the row really tests the absent
        // case.
        platform::testing::ScopedEnvironment variable("HF_TOKEN", row.variable);
        // The keychain is shared by the rows, so the item of the row before has to be removed
        // first.
        keychain->remove("com.mirelune.sonatra", "HF_TOKEN");
        if (row.keychainItem) keychain->write("com.mirelune.sonatra", "HF_TOKEN", text(*row.keychainItem));
        // The request log keeps growing over the rows, so its length now is the index of this
        // row's first request.
        const std::size_t before = hub.server().requests().size();
        platform::testing::run(downloader.downloadModel(descriptor(), destination, {}));
        ASSERT_GT(hub.server().requests().size(), before);
        EXPECT_EQ(hub.server().requests()[before].header("Authorization"), row.sent);
    }
}

// Three downloads in turn: a redirect within the hub, one to a scheme that is not the web's, and a
// chain that is too long.
TEST_F(MLXRepositoryDownloadIntegrationTest, RedirectsOnTheHubKeepTheTokenUpToTenWebHops) {
    platform::testing::ScopedEnvironment variable("HF_TOKEN", "hf_user");
    hub.addRepository("owner/model", hubFiles());
    const std::string listing = "/api/models/owner/model/tree/main?recursive=true";
    hub.server().enqueue(FakeHttpReply::redirect(307, listing));  // relative, as the hub answers for a renamed repository
    platform::testing::run(downloader.downloadModel(descriptor(), destination, {}));
    const auto& requests = hub.server().requests();
    ASSERT_GE(requests.size(), 2u);
    // The relative address is resolved against the hub, so the origin is unchanged and the token
    // is sent again.
    EXPECT_EQ(requests[1].target, listing);
    EXPECT_EQ(requests[1].header("Authorization"), "Bearer hf_user");

    const std::size_t before = requests.size();
    hub.server().enqueue(FakeHttpReply::redirect(302, "file:///etc/hostname"));
    // The file address is not opened. The redirect's own status becomes the failure, and the
    // single added request shows that nothing else was tried.
    EXPECT_EQ(errorOf<SonatraModelDownloadError>(downloader.downloadModel(descriptor(), destination, {})),
              SonatraModelDownloadError::httpStatus(302));
    EXPECT_EQ(hub.server().requests().size(), before + 1);

    // Eleven redirects in a row, each back to the listing. If all of them were followed, the
    // twelfth request would reach the registered repository and the download would succeed.
    for (int hop = 0; hop < 11; ++hop) hub.server().enqueue(FakeHttpReply::redirect(302, listing));
    try {
        platform::testing::run(downloader.downloadModel(descriptor(), destination, {}));
        FAIL() << "no error";
    } catch (const TransportError& error) {
        EXPECT_STREQ(error.what(), "Too many redirects.");
    }
}

TEST_F(MLXRepositoryDownloadIntegrationTest, MalformedRepositoryIDsFailBeforeAnyRequest) {
    hub.addRepository("a/b", hubFiles());
    // The shortest form, one character on each side of the slash, must pass; this also gives a
    // request count to compare with below.
    platform::testing::run(downloader.downloadModel(descriptor(LocalTranscriptionEngineType::qwen3ASR, "a/b"), destination, {}));
    EXPECT_TRUE(fs::exists(destination / "model.safetensors"));
    const std::size_t requests = hub.server().requests().size();
    // Among these are a third part, a parent folder, a double dash, a leading dash and a trailing
    // dot. Each has to be refused before the ID becomes part of an address or a path.
    for (const char* id : {"a/b/c", "../x", "a--b/c", "-a/b", "a/b.", ""}) {
        SCOPED_TRACE(id);
        const auto error = errorOf<SonatraModelDownloadError>(downloader.downloadModel(descriptor(LocalTranscriptionEngineType::qwen3ASR, id), destination, {}));
        EXPECT_EQ(error, SonatraModelDownloadError::invalidRepositoryID(id));
        EXPECT_FALSE(fs::exists(root / ".huggingface"));
    }
    // The same count as before the loop, so none of the refused IDs caused a request.
    EXPECT_EQ(hub.server().requests().size(), requests);
    // With no repository ID to show, the error names the model by the descriptor's id.
    EXPECT_EQ(errorOf<SonatraModelDownloadError>(downloader.downloadModel(descriptor(LocalTranscriptionEngineType::qwen3ASR, std::nullopt), destination, {})),
              SonatraModelDownloadError::missingRepositoryID("mlx-model"));
}

TEST_F(MLXRepositoryDownloadIntegrationTest, ModelScopeTakesTheFilesTheEngineNeeds) {
    struct Row {
        LocalTranscriptionEngineType engineType;
        std::vector<std::string> requested;
    };
    // In the order of the listing, which is the order the files are asked for. SenseVoice adds
    // am.mvn and tokenizer.model to the common four, Cohere only tokenizer.model.
    const Row rows[] = {
        {LocalTranscriptionEngineType::qwen3ASR, {"config.json", "vocab.txt", "model.safetensors", "prompt.wav"}},
        {LocalTranscriptionEngineType::senseVoice, {"config.json", "vocab.txt", "model.safetensors", "prompt.wav", "am.mvn", "tokenizer.model"}},
        {LocalTranscriptionEngineType::cohere, {"config.json", "vocab.txt", "model.safetensors", "prompt.wav", "tokenizer.model"}},
    };
    // Besides the wanted files there are entries no engine should fetch, such as a hidden file, a
    // README and a folder.
    modelScope.addRepository("owner/model", {{".hidden.json", text("{}")},
                                             {"README.md", text("# model")},
                                             {"config.json", config},
                                             {"vocab.txt", text("a b")},
                                             {"model.safetensors", weights},
                                             {"prompt.wav", text("RIFF")},
                                             {"am.mvn", text("mvn")},
                                             {"tokenizer.model", text("spm")},
                                             {"sub", {}, "tree"},
                                             {"", text("nameless")}});
    for (const Row& row : rows) {
        SCOPED_TRACE(base::rawValue(row.engineType));
        // The fake records files over all rows, so this row's part starts at the present length.
        const std::size_t before = modelScope.requestedFiles().size();
        platform::testing::run(ModelScopeMLXModelDownloader().downloadModel(descriptor(row.engineType), destination, {}));
        const auto requested = modelScope.requestedFiles();
        EXPECT_EQ(std::vector<std::string>(requested.begin() + static_cast<std::ptrdiff_t>(before), requested.end()), row.requested);
        // filesUnder() sorts, so the expected names have to be sorted too.
        auto expected = row.requested;
        std::sort(expected.begin(), expected.end());
        // The rows share the destination, so this also shows that each download replaces the last:
        // am.mvn from the SenseVoice row must be gone after the Cohere row.
        EXPECT_EQ(filesUnder(destination), expected);
        EXPECT_FALSE(fs::exists(staging));
    }
}

TEST_F(MLXRepositoryDownloadIntegrationTest, ModelScopeCountsTheDescriptorsSizeAndKeepsFilesInsideTheModel) {
    // The last entry would land at root/x.json, outside the model's folder, if its path were
    // simply joined on.
    modelScope.addRepository("owner/model", {{"config.json", config, "blob", 0},
                                             {"model.safetensors", weights, "blob", 0},
                                             {"sub/extra.safetensors", testing::patternedBytes(5000), "blob", 0},
                                             {"../x.json", text("{}"), "blob", 0}});
    auto d = descriptor();
    // Far below the real amount: the three files hold 20 + 600,000 + 5000 = 605,020 bytes.
    d.downloadSizeBytes = 100'000;
    platform::testing::run(ModelScopeMLXModelDownloader().downloadModel(d, destination, recording()));

    EXPECT_EQ(filesUnder(destination), (std::vector<std::string>{"config.json", "model.safetensors", "sub/extra.safetensors"}));
    EXPECT_EQ(testing::fileBytes(destination / "model.safetensors"), weights);
    EXPECT_FALSE(fs::exists(root / "x.json"));
    EXPECT_EQ(modelScope.requestedFiles(), (std::vector<std::string>{"config.json", "model.safetensors", "sub/extra.safetensors"}));
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.front(), (DownloadProgress{100'000, 0, "file"}));
    // The bytes received pass the total early on, so the count has to be capped at 100,000 or
    // progress would go beyond 100 percent.
    for (const auto& report : reports) EXPECT_LE(report.completedUnitCount, 100'000);
    EXPECT_EQ(reports.back(), (DownloadProgress{100'000, 100'000, "file"}));
}

TEST_F(MLXRepositoryDownloadIntegrationTest, ModelScopeFailuresLeaveTheDestinationAsItWas) {
    struct Row {
        const char* name;
        LocalTranscriptionEngineType engineType;
        std::vector<ModelScopeRepositoryFile> files;
        std::optional<std::string> listing;  // replaces the fake's answer to the listing
        SonatraModelDownloadError expected;
    };
    // The weights stay in the listing but their download is answered with 404, so the failure
    // comes after the listing was accepted.
    std::vector<ModelScopeRepositoryFile> missingWeights = scopeFiles();
    missingWeights[1].missing = true;
    // Two kinds of failure that are not plain statuses. Without am.mvn the SenseVoice files arrive
    // but do not make a complete model, and the error carries the model's id. A listing with no
    // success, no data or nothing to take is blamed on the repository, although its status was
    // 200.
    const Row rows[] = {
        {"file not found", LocalTranscriptionEngineType::qwen3ASR, missingWeights, std::nullopt, SonatraModelDownloadError::httpStatus(404)},
        {"no am.mvn", LocalTranscriptionEngineType::senseVoice, scopeFiles(), std::nullopt,
         SonatraModelDownloadError::archiveExtractionFailed("mlx-model")},
        {"no success", LocalTranscriptionEngineType::qwen3ASR, scopeFiles(), R"({"Code":200,"Success":false,"Data":{"Files":[]}})",
         SonatraModelDownloadError::invalidRepositoryID("owner/model")},
        {"no data", LocalTranscriptionEngineType::qwen3ASR, scopeFiles(), R"({"Code":200,"Success":true})",
         SonatraModelDownloadError::invalidRepositoryID("owner/model")},
        {"nothing chosen", LocalTranscriptionEngineType::qwen3ASR, {{"README.md", text("# model")}}, std::nullopt,
         SonatraModelDownloadError::invalidRepositoryID("owner/model")},
    };
    // Installed once for all rows, so each row also builds on the one before having left the old
    // copy alone.
    installOldCopy();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        modelScope.addRepository("owner/model", row.files);
        // The queued answer goes out before the registered repository is consulted, so it takes
        // the place of the listing.
        if (row.listing) modelScope.server().enqueue(FakeHttpReply::json(200, *row.listing));
        const auto error = errorOf<SonatraModelDownloadError>(ModelScopeMLXModelDownloader().downloadModel(descriptor(row.engineType), destination, {}));
        EXPECT_EQ(error, row.expected);
        EXPECT_FALSE(fs::exists(staging));
        EXPECT_EQ(filesUnder(destination), (std::vector<std::string>{"config.json", "old.safetensors"}));
        EXPECT_EQ(testing::fileBytes(destination / "config.json"), text("old"));
    }
}

TEST_F(MLXRepositoryDownloadIntegrationTest, AModelScopeFileCutShortFailsAndLeavesNothing) {
    modelScope.addRepository("owner/model", scopeFiles());
    modelScope.holdFile("model.safetensors", 300'000);
    installOldCopy();
    // The downloader is a temporary and gone after this statement while the transfer still runs,
    // so the task has to carry all it needs itself.
    auto download = ModelScopeMLXModelDownloader().downloadModel(descriptor(), destination, {});
    testing::spinUntil([&] { return fs::exists(staging / "model.safetensors.partial") && fs::file_size(staging / "model.safetensors.partial") > 0; });
    // Half of the 600,000 bytes were sent. The break has to count as a transport failure, and the
    // half file must not be moved into the destination.
    modelScope.server().breakHeld();
    EXPECT_NE(errorOf<TransportError>(std::move(download)), std::nullopt);
    EXPECT_FALSE(fs::exists(staging));
    EXPECT_EQ(testing::fileBytes(destination / "config.json"), text("old"));
}

TEST_F(MLXRepositoryDownloadIntegrationTest, AFileUnlikeItsListedDigestFailsThatSource) {
    chooseModelScope();
    auto corruptScope = scopeFiles();
    // No digest of the real weights, so the transfer itself succeeds and only the comparison
    // afterwards can fail.
    corruptScope[1].listedDigest = std::string(64, 'a');
    modelScope.addRepository("owner/model", corruptScope);
    auto corruptHub = hubFiles();
    corruptHub[1].listedDigest = std::string(64, 'b');
    mirror.addRepository("owner/model", corruptHub);
    // The hub, last in the loop, is the one source whose digest is right, so the download as a
    // whole succeeds.
    hub.addRepository("owner/model", hubFiles());
    platform::testing::run(downloader.downloadModel(descriptor(), destination, {}));
    EXPECT_EQ(testing::fileBytes(destination / "model.safetensors"), weights);
    // Both files were fetched from ModelScope, so it was given up after the weights arrived and
    // not at the listing.
    EXPECT_EQ(modelScope.requestedFiles(), (std::vector<std::string>{"config.json", "model.safetensors"}));
    EXPECT_GE(mirror.server().requests().size(), 4u);  // listing pages and files

    defaults->setString(std::string(Key::modelDownloadSource), "huggingFaceMirror");
    // The first half installed a good copy, which would hide whether the failed download below
    // leaves anything behind.
    fs::remove_all(destination);
    // With the mirror chosen the hub is not a fallback: it still has a good copy, yet the mirror's
    // failure is the result.
    EXPECT_EQ(errorOf<SonatraModelDownloadError>(downloader.downloadModel(descriptor(), destination, {})),
              SonatraModelDownloadError::archiveExtractionFailed("mlx-model"));
    EXPECT_FALSE(fs::exists(destination));
    EXPECT_FALSE(fs::exists(root / ".huggingface"));
}

TEST_F(MLXRepositoryDownloadIntegrationTest, TwoHubDownloadsAtOnceEachKeepTheirOwnFiles) {
    hub.addRepository("owner/one", hubFiles());
    hub.addRepository("owner/two", {{"config.json", text("{}")}, {"model.safetensors", testing::patternedBytes(4000, 2), true}});
    // The hold applies to one request: the first download stops after 1000 bytes, while the second
    // fetches a file of the same name and finishes before anything is released.
    hub.holdFile("model.safetensors", 1000);
    auto first = downloader.downloadModel(descriptor(LocalTranscriptionEngineType::qwen3ASR, "owner/one"), root / "one", {});
    testing::spinUntil([&] { return fs::exists(root / ".huggingface/one/model.safetensors"); });
    platform::testing::run(downloader.downloadModel(descriptor(LocalTranscriptionEngineType::qwen3ASR, "owner/two"), root / "two", {}));
    // Both downloads share ".huggingface" and differ only by the subfolder named after the
    // destination; the descriptors have the same id. The second, on finishing, may remove its own
    // subfolder but not the shared parent.
    EXPECT_TRUE(fs::exists(root / ".huggingface/one/model.safetensors"));
    hub.server().sendHeld();
    platform::testing::run(std::move(first));
    EXPECT_EQ(testing::fileBytes(root / "one/model.safetensors"), weights);
    EXPECT_EQ(testing::fileBytes(root / "two/model.safetensors"), testing::patternedBytes(4000, 2));
    // The parent goes when the last download using it is done.
    EXPECT_FALSE(fs::exists(root / ".huggingface"));
}

// Covers the joint between the two: the manager hands the repository download to the downloader
// and turns the outcome into model states.
TEST_F(MLXRepositoryDownloadIntegrationTest, TheManagerInstallsARepositoryThroughTheDownloader) {
    hub.addRepository("owner/model", hubFiles());
    const auto d = descriptor();
    TranscriptionModelManager manager(root, {d}, std::make_shared<URLSessionSonatraHTTPClient>(),
                                      std::make_shared<HuggingFaceMLXModelDownloader>(*defaults), nullptr, *defaults);
    std::vector<keelbase::LocalTranscriptionModelState> states;
    const auto state = platform::testing::run(manager.downloadModel(d.id, [&](const auto& s) { states.push_back(s); }));
    EXPECT_TRUE(state.isDownloaded);
    // Asked apart from the returned state, so that the manager must also recognise the model from
    // what is on disk.
    EXPECT_TRUE(manager.isModelInstalled(d));
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states.back().downloadProgress, 1.0);
}

// A model needs config.json and weights that are not empty at the top level of its folder.
// SenseVoice also needs am.mvn, and Cohere tokenizer.model.
TEST(MLXModelDownloadSupportIntegrationTest, ACompleteModelHasConfigurationAndTopLevelWeights) {
    struct Row {
        const char* name;
        LocalTranscriptionEngineType engineType;
        std::vector<std::pair<std::string, std::size_t>> files;
        bool installed;
    };
    const Row rows[] = {
        {"complete", LocalTranscriptionEngineType::qwen3ASR, {{"config.json", 2}, {"model.safetensors", 8}}, true},
        {"zero-byte weights", LocalTranscriptionEngineType::qwen3ASR, {{"config.json", 2}, {"model.safetensors", 0}}, false},
        {"weights only in a subfolder", LocalTranscriptionEngineType::qwen3ASR, {{"config.json", 2}, {"sub/model.safetensors", 8}}, false},
        {"no configuration", LocalTranscriptionEngineType::qwen3ASR, {{"model.safetensors", 8}}, false},
        {"senseVoice without am.mvn", LocalTranscriptionEngineType::senseVoice, {{"config.json", 2}, {"model.safetensors", 8}}, false},
        {"senseVoice", LocalTranscriptionEngineType::senseVoice, {{"config.json", 2}, {"model.safetensors", 8}, {"am.mvn", 1}}, true},
        {"cohere without a model file", LocalTranscriptionEngineType::cohere, {{"config.json", 2}, {"model.safetensors", 8}}, false},
        {"cohere", LocalTranscriptionEngineType::cohere, {{"config.json", 2}, {"model.safetensors", 8}, {"tokenizer.model", 1}}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new folder for each row, so a file left by one row cannot complete the next.
        platform::testing::TemporaryDirectory folder;
        // The contents are only a pattern, so config.json is not valid JSON here. The check has to
        // go by names, places and sizes and not by parsing.
        for (const auto& [name, size] : row.files) testing::writeFile(folder / name, testing::patternedBytes(size));
        LocalTranscriptionModelDescriptor d;
        d.engineType = row.engineType;
        EXPECT_EQ(MLXModelDownloadSupport::isModelInstalled(d, folder.path()), row.installed);
    }
}

}  // namespace
}  // namespace sonatra
