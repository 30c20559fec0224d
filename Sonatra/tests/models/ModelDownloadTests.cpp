/*
 * Runs whole model downloads against servers on loopback addresses and checks both the files left
 * in the models folder and the requests that were made. A test may first lay down a partial file
 * and its resume record, then starts downloadModel on a manager over the fixture's folder.
 * Lighttpd answers ranges and validators as a real server does, the fake server can hold and break
 * a body at a chosen byte, and the recording client answers without a network. The hub addresses
 * must point at the server in use before a download starts, so tests that replace the server set
 * them again.
 */
#include "models/DirectDownloadResume.h"

#include <sonatra/transport/URLSessionSonatraHTTPClient.h>
#include <sonatra/transport/TransportError.h>
#include <sonatra/models/HuggingFaceDownloadEndpoints.h>
#include <sonatra/models/SonatraModelDownloadError.h>
#include <sonatra/models/TranscriptionModelManager.h>
#include <sonatra/testing/DownloadTesting.h>
#include <sonatra/testing/FakeHttpServer.h>
#include <sonatra/testing/LighttpdServer.h>

#include <mirelunestorage/SonatraSettingsPersistence.h>

#include <platform/testing/InMemoryDefaults.h>
#include <platform/testing/Testing.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <base/ByteCountFormatter.h>

#include <gtest/gtest.h>

#include <cerrno>

#include <fstream>
#include <iterator>

namespace sonatra {
namespace {

namespace fs = std::filesystem;
using keelbase::LocalTranscriptionArtifactFormat;
using keelbase::LocalTranscriptionEngineType;
using keelbase::LocalTranscriptionModelDescriptor;
using keelbase::LocalTranscriptionModelState;
using testing::FakeHttpReply;
using testing::failureOf;
using Key = mirelunestorage::SonatraSettingsPersistence::Key;

// sha256sum prints the digest before the file name, and a SHA-256 in hex is 64 characters long.
std::string sha256(const fs::path& path) {
    const auto result = platform::testing::runCommand("sha256sum '" + path.string() + "'");
    return result.output.substr(0, 64);
}

class ModelDownloadIntegrationTest : public ::testing::Test {
protected:
    void SetUp() override { platform::testing::ensureApplication(); }

    std::unique_ptr<testing::LighttpdServer> lighttpd = std::make_unique<testing::LighttpdServer>();
    // Reads the port from lighttpd, which must therefore be declared above. Hub and mirror share
    // that port and differ in their loopback address, because rewriting an address for the mirror
    // changes the host and keeps the port.
    testing::ScopedHubBaseURLs hubs{{*base::URL::parse("http://127.0.0.1:" + std::to_string(lighttpd->port())),
                     *base::URL::parse("http://127.0.0.2:" + std::to_string(lighttpd->port())), *base::URL::parse("http://127.0.0.3")}};
    platform::testing::TemporaryDirectory folder;
    fs::path root = folder / "Models";
    std::unique_ptr<platform::UserDefaults> defaults = platform::testing::inMemoryDefaults();
    base::Bytes original = testing::patternedBytes(200'000);
    std::vector<LocalTranscriptionModelState> reports;

    LocalTranscriptionModelDescriptor direct(const base::URL& url, std::string filename = "model.bin", bool isDirectory = false) {
        LocalTranscriptionModelDescriptor d;
        d.id = "direct";
        d.filename = std::move(filename);
        d.downloadURL = url;
        // Serves as the total when an answer gives no length: 250'000 received bytes then report a
        // progress of 0.25.
        d.sizeMB = 1;
        d.isDirectory = isDirectory;
        d.engineType = LocalTranscriptionEngineType::whisperCpp;
        d.artifactFormat = LocalTranscriptionArtifactFormat::whisperCppModel;
        return d;
    }
    std::unique_ptr<TranscriptionModelManager> manager(const LocalTranscriptionModelDescriptor& d,
                                                       std::shared_ptr<SonatraHTTPClient> client = std::make_shared<URLSessionSonatraHTTPClient>()) {
        // Root and defaults are the fixture's, so a second manager finds the partial file and
        // record that a first one left.
        return std::make_unique<TranscriptionModelManager>(root, std::vector{d}, std::move(client), nullptr, nullptr, *defaults);
    }
    TranscriptionModelManager::ProgressHandler recording() {
        return [this](const LocalTranscriptionModelState& state) { reports.push_back(state); };
    }
    void serve(const std::string& name, const base::Bytes& bytes) { testing::writeFile(lighttpd->documentRoot() / name, bytes); }
    // The server's validator of a served file, as its answers give it.
    std::string etagOf(const base::URL& url) {
        URLSessionSonatraHTTPClient client;
        // This request appears in the server's access log too, so tests that call etagOf find one
        // entry more than the download itself makes.
        const auto head = platform::testing::run(client.data(URLRequest{url, "HEAD"}));
        return head.response.value("ETag").value_or("");
    }
    // What an earlier download kept beside its partial file.
    void keepResumeRecord(const std::string& validator, std::optional<std::string> digest = std::nullopt) {
        fs::create_directories(root);
        // The record's name is the partial file's name plus ".resume". The validator is stored
        // with its quotes, as the ETag header gives it.
        DirectDownloadResume{validator, std::move(digest)}.write(root / "model.bin.partial.resume");
    }
};

TEST_F(ModelDownloadIntegrationTest, ResumesFromThePartialFileWithARange) {
    serve("model.bin", original);
    // The first 1000 bytes of the served file itself, so that kept and fetched bytes together give
    // the original.
    testing::writeFile(root / "model.bin.partial", base::Bytes(original.begin(), original.begin() + 1000));
    keepResumeRecord(etagOf(lighttpd->url("/model.bin")));
    auto store = manager(direct(lighttpd->url("/model.bin")));
    const auto state = platform::testing::run(store->downloadModel("direct", recording()));
    EXPECT_TRUE(state.isDownloaded);
    EXPECT_EQ(sha256(root / "model.bin"), sha256(lighttpd->documentRoot() / "model.bin"));
    EXPECT_FALSE(fs::exists(root / "model.bin.partial"));
    EXPECT_FALSE(fs::exists(root / "model.bin.partial.resume"));
    ASSERT_FALSE(reports.empty());
    // The first report already counts the kept bytes, before new ones are added.
    EXPECT_EQ(reports.front().partialSize, 1000);
    auto log = lighttpd->accessLog(2);
    ASSERT_EQ(log.size(), 2u);  // the HEAD that read the validator, then the download
    log.erase(log.begin());
    EXPECT_EQ(log[0].status, 206);
    // Bytes 0 to 999 are on disk, so the request starts at 1000 and leaves the end open.
    EXPECT_EQ(log[0].range, "bytes=1000-");
}

TEST_F(ModelDownloadIntegrationTest, RestartsOnceWithoutARangeAfter416) {
    serve("model.bin", original);
    // The partial file is longer than the served 200'000 bytes, so a range from 300'000 on cannot
    // be met. The validator has to match, or the server would ignore the range and send the whole
    // file at once.
    testing::writeFile(root / "model.bin.partial", testing::patternedBytes(300'000, 9));
    keepResumeRecord(etagOf(lighttpd->url("/model.bin")));
    auto store = manager(direct(lighttpd->url("/model.bin")));
    platform::testing::run(store->downloadModel("direct"));
    EXPECT_EQ(testing::fileBytes(root / "model.bin"), original);
    const auto log = lighttpd->accessLog(3);
    // The HEAD from etagOf, the refused range and the restart; a second restart would add a fourth
    // entry.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[1].status, 416);
    EXPECT_EQ(log[2].status, 200);
    // The log writes "-" for a request without a Range header.
    EXPECT_EQ(log[2].range, "-");
}

TEST_F(ModelDownloadIntegrationTest, RefusedAddressFailsAndLeavesThePartialAlone) {
    testing::writeFile(root / "model.bin.partial", testing::patternedBytes(500));
    keepResumeRecord("\"7\"");
    auto store = manager(direct(lighttpd->url("/missing.bin")));
    try {
        // Rethrowing is how the type inside an exception pointer is examined; an error of another
        // type is not caught here and fails the test.
        std::rethrow_exception(failureOf(store->downloadModel("direct")));
    } catch (const SonatraModelDownloadError& error) {
        EXPECT_EQ(error, SonatraModelDownloadError::httpStatus(404));
    }
    // The body of the 404 answer must not end up in the partial file, which a later download may
    // still continue.
    EXPECT_EQ(testing::fileBytes(root / "model.bin.partial"), testing::patternedBytes(500));
    EXPECT_FALSE(store->isDownloadingActive("direct"));
}

TEST_F(ModelDownloadIntegrationTest, SecondCallJoinsTheRunningDownload) {
    serve("model.bin", original);
    auto store = manager(direct(lighttpd->url("/model.bin")));
    std::vector<LocalTranscriptionModelState> secondReports;
    auto first = store->downloadModel("direct", recording());
    // The download counts as running as soon as downloadModel returns its task, before anything
    // waits for it; the second call depends on that to find it.
    EXPECT_TRUE(store->isDownloadingActive("direct"));
    auto second = store->downloadModel("direct", [&](const LocalTranscriptionModelState& s) { secondReports.push_back(s); });
    const auto secondState = platform::testing::run(std::move(second));
    const auto firstState = platform::testing::run(std::move(first));
    EXPECT_EQ(firstState.modelID, "direct");
    EXPECT_EQ(firstState, secondState);
    EXPECT_FALSE(reports.empty());
    // A joining caller gets the same final state, but its progress handler is not called.
    EXPECT_TRUE(secondReports.empty());
    EXPECT_EQ(lighttpd->accessLog(1).size(), 1u);
}

// The mirror's validator means nothing to the hub, which sends the file whole.
TEST_F(ModelDownloadIntegrationTest, ModelScopeChoiceTriesTheMirrorThenTheHub) {
    serve("model.bin", original);
    defaults->setString(std::string(Key::modelDownloadSource), "modelScope");
    testing::FakeHttpServer mirror("127.0.0.2", lighttpd->port());
    FakeHttpReply partialReply = FakeHttpReply::bytes(200, original);
    partialReply.headers.push_back({"ETag", "\"mirror-1\""});
    // Holds the body back from its first byte, so the test decides how much arrives before the
    // connection breaks.
    partialReply.heldAfter = 0;
    mirror.enqueue(partialReply);
    auto store = manager(direct(lighttpd->url("/model.bin")));
    auto download = store->downloadModel("direct");
    testing::spinUntil([&] { return mirror.requests().size() == 1; });
    mirror.sendHeld(4000);
    // Breaking the connection before these bytes are on disk would leave the size of the partial
    // file, and so the next range, to chance.
    testing::spinUntil([&] { return fs::exists(root / "model.bin.partial") && fs::file_size(root / "model.bin.partial") == 4000; });
    mirror.breakHeld();
    platform::testing::run(std::move(download));
    EXPECT_EQ(testing::fileBytes(root / "model.bin"), original);
    const auto log = lighttpd->accessLog(1);
    ASSERT_EQ(log.size(), 1u);
    // The hub is asked from byte 4000 on but answers 200 with the whole file. The 4000 bytes must
    // then be dropped; appending to them would give 204'000 bytes instead of 200'000.
    EXPECT_EQ(log[0].range, "bytes=4000-");
    EXPECT_EQ(log[0].status, 200);
}

TEST_F(ModelDownloadIntegrationTest, AnotherHostWithTheDefaultHubIsOneCandidate) {
    testing::FakeHttpServer elsewhere("127.0.0.4");
    elsewhere.enqueue(FakeHttpReply::text(500, "down"));
    defaults->setString(std::string(Key::modelDownloadSource), "huggingFace");
    auto store = manager(direct(elsewhere.url("/model.bin")));
    EXPECT_NE(failureOf(store->downloadModel("direct")), nullptr);
    EXPECT_EQ(elsewhere.requests().size(), 1u);
    // The model's address is on a host that is not the hub, so its failure does not lead to a
    // request there.
    EXPECT_TRUE(lighttpd->accessLog(0).empty());
}

TEST_F(ModelDownloadIntegrationTest, CancellationKeepsThePartialForTheNextDownload) {
    lighttpd = std::make_unique<testing::LighttpdServer>(64);
    // The fixture's addresses still name the port of the server that was just replaced.
    HuggingFaceDownloadEndpoints::overrideBaseURLs(HuggingFaceDownloadEndpoints::BaseURLs{
        lighttpd->url("/"), lighttpd->url("/"), lighttpd->url("/")});
    serve("model.bin", original);
    auto store = manager(direct(lighttpd->url("/model.bin")));
    auto download = store->downloadModel("direct", [&](const LocalTranscriptionModelState& state) {
        reports.push_back(state);
        // Cancels from inside the progress handler once bytes have arrived; a report with 0 bytes
        // is passed over, since a partial file is wanted.
        if (state.partialSize > 0) store->cancelDownload("direct");
    });
    EXPECT_THROW(platform::testing::run(std::move(download)), base::CancellationError);
    EXPECT_FALSE(store->isDownloadingActive("direct"));
    // How much arrives before the cancellation varies from run to run, so the size is read here
    // and the expected range is built from it.
    const auto kept = fs::file_size(root / "model.bin.partial");
    EXPECT_GT(kept, 0u);
    auto fast = std::make_unique<testing::LighttpdServer>();
    testing::writeFile(fast->documentRoot() / "model.bin", original);
    // A new manager has no memory of the first download, so what it continues comes from the files
    // under root.
    auto again = manager(direct(fast->url("/model.bin")));
    platform::testing::run(again->downloadModel("direct"));
    EXPECT_EQ(sha256(root / "model.bin"), sha256(fast->documentRoot() / "model.bin"));
    // The range is compared but not the status; the digest above shows that the file is whole in
    // either case.
    EXPECT_EQ(fast->accessLog(1).at(0).range, "bytes=" + std::to_string(kept) + "-");
}

TEST_F(ModelDownloadIntegrationTest, EarlyCloseInstallsNothing) {
    testing::FakeHttpServer server;
    FakeHttpReply reply = FakeHttpReply::bytes(200, original);
    reply.heldAfter = 0;
    server.enqueue(reply);
    // An older installed model, which must stay untouched until a complete file can take its
    // place.
    testing::writeFile(root / "model.bin", testing::patternedBytes(10, 1));
    auto store = manager(direct(server.url("/model.bin")));
    auto download = store->downloadModel("direct");
    testing::spinUntil([&] { return server.requests().size() == 1; });
    server.sendHeld(5000);
    // Waits until the 5000 bytes are written, so that the size checked after the break is certain.
    testing::spinUntil([&] { return fs::exists(root / "model.bin.partial") && fs::file_size(root / "model.bin.partial") == 5000; });
    server.breakHeld();
    EXPECT_NE(failureOf(std::move(download)), nullptr);
    EXPECT_EQ(testing::fileBytes(root / "model.bin"), testing::patternedBytes(10, 1));
    EXPECT_EQ(fs::file_size(root / "model.bin.partial"), 5000u);
}

TEST_F(ModelDownloadIntegrationTest, CorruptArchiveLeavesTheInstalledModelAsItWas) {
    // Plain patterned bytes under an archive name: the download succeeds and the unpacking fails,
    // which is the step under test.
    serve("model.tar.gz", testing::patternedBytes(4000));
    testing::writeFile(root / "model/weights.bin", testing::patternedBytes(64, 5));
    auto store = manager(direct(lighttpd->url("/model.tar.gz"), "model", true));
    try {
        std::rethrow_exception(failureOf(store->downloadModel("direct")));
    } catch (const SonatraModelDownloadError& error) {
        EXPECT_EQ(error.kind(), SonatraModelDownloadError::Case::archiveExtractionFailed);
    }
    EXPECT_EQ(testing::fileBytes(root / "model/weights.bin"), testing::patternedBytes(64, 5));
    EXPECT_FALSE(fs::exists(root / "model.extracting"));
    EXPECT_TRUE(fs::exists(root / "model.partial"));
}

TEST_F(ModelDownloadIntegrationTest, FullDiskInstallsNothingAndKeepsTheInstalledModel) {
    serve("model.bin", original);
    testing::writeFile(root / "model.bin", testing::patternedBytes(10, 1));
    // Writes to /dev/full fail with ENOSPC on Linux. Opening the partial file follows the link, so
    // the first write that reaches the device fails as on a full disk.
    fs::create_symlink("/dev/full", root / "model.bin.partial");
    auto store = manager(direct(lighttpd->url("/model.bin")));
    const auto failure = failureOf(store->downloadModel("direct"));
    ASSERT_NE(failure, nullptr);
    try {
        std::rethrow_exception(failure);
    } catch (const base::Error& error) {
        EXPECT_STREQ(error.what(), "No space left on device");
    }
    EXPECT_EQ(testing::fileBytes(root / "model.bin"), testing::patternedBytes(10, 1));
    EXPECT_TRUE(fs::is_symlink(root / "model.bin.partial"));
    EXPECT_FALSE(store->isDownloadingActive("direct"));
}

// Answers every request from a fixed body, as a client other than the streaming one would.
class RecordingHTTPClient final : public SonatraHTTPClient {
public:
    HTTPResult result;
    std::vector<URLRequest> requests;
    QCoro::Task<HTTPResult> data(const URLRequest& request, base::CancellationToken) override {
        // Recorded in order, before the answer. Returning the member copies it, so a repeated
        // request gets the same result again.
        requests.push_back(request);
        co_return result;
    }
};

TEST_F(ModelDownloadIntegrationTest, WholeBodyClientReportsByTheProgressTable) {
    struct Row {
        const char* name;
        std::size_t partial;
        int status;
        std::optional<std::int64_t> length;
        std::size_t body;
        std::int64_t reportedBytes;
        std::optional<double> progress;
        std::optional<std::string> contentRange = std::nullopt;
    };
    // The length is that of the body sent, not of the file: "resumed" adds 3000 to the kept 1000
    // and reports 4000 of 4000. With "range ignored" the 200 replaces the kept bytes, giving 2000.
    // "resumed from 0" is a 206 whose Content-Range starts at 0, so it also replaces them; adding
    // would give 3000.
    const Row rows[] = {
        {"whole body with length", 0, 200, 4000, 4000, 4000, 1.0},
        {"whole body without length", 0, 200, std::nullopt, 250'000, 250'000, 0.25},
        {"resumed", 1000, 206, 3000, 3000, 4000, 1.0, "bytes 1000-3999/4000"},
        {"range ignored", 1000, 200, 2000, 2000, 2000, 1.0},
        {"resumed from 0", 1000, 206, 2000, 2000, 2000, 1.0, "bytes 0-1999/2000"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(root);
        reports.clear();
        // A size of 0 stands for no partial file at all, not for an empty one.
        if (row.partial) {
            testing::writeFile(root / "model.bin.partial", testing::patternedBytes(row.partial));
            keepResumeRecord("\"v1\"");
        }
        auto client = std::make_shared<RecordingHTTPClient>();
        client->result.body = testing::patternedBytes(row.body, 4);
        client->result.response.statusCode = row.status;
        client->result.response.expectedContentLength = row.length;
        if (row.contentRange) client->result.response.headers.push_back({"Content-Range", *row.contentRange});
        auto store = manager(direct(*base::URL::parse("https://models.example/model.bin")), client);
        platform::testing::run(store->downloadModel("direct", recording()));
        // One report before the request, with the kept bytes, and one after the body, which this
        // client delivers in a single piece.
        ASSERT_EQ(reports.size(), 2u);
        EXPECT_EQ(reports[0].partialSize, static_cast<std::int64_t>(row.partial));
        EXPECT_EQ(reports[1].partialSize, row.reportedBytes);
        EXPECT_EQ(reports[1].downloadProgress, row.progress);
        EXPECT_EQ(reports[1].downloadSpeed, std::nullopt);
        EXPECT_EQ(static_cast<std::int64_t>(fs::file_size(root / "model.bin")), row.reportedBytes);
        EXPECT_EQ(client->requests.at(0).value("Range"),
                  row.partial ? std::optional("bytes=" + std::to_string(row.partial) + "-") : std::nullopt);
        // If-Range carries the kept validator, so that a changed file is sent whole instead of
        // from the middle. Without a partial file neither header is sent.
        EXPECT_EQ(client->requests.at(0).value("If-Range"), row.partial ? std::optional<std::string>("\"v1\"") : std::nullopt);
    }
}

TEST_F(ModelDownloadIntegrationTest, ADownloadLargerThanTheFreeSpaceFailsBeforeItStarts) {
    auto d = direct(*base::URL::parse("https://models.example/model.bin"));
    d.downloadSizeBytes = std::int64_t{1} << 60;  // an exbibyte: no disk here holds it
    auto client = std::make_shared<RecordingHTTPClient>();
    auto store = manager(d, client);
    try {
        platform::testing::run(store->downloadModel("direct", recording()));
        ADD_FAILURE() << "no error";
    } catch (const base::Error& error) {
        EXPECT_EQ(error.code(), ENOSPC);
        // The free space differs between machines, so the start and the end of the message are
        // compared and the amount between them is left out.
        EXPECT_TRUE(error.message().starts_with("There is not enough free space for the model: " +
                                                base::formatByteCount(std::int64_t{1} << 60) + " needed, "))
            << error.message();
        EXPECT_TRUE(error.message().ends_with(" free.")) << error.message();
    }
    // The check comes before the request: nothing is sent and no partial file is created.
    EXPECT_TRUE(client->requests.empty());
    EXPECT_FALSE(fs::exists(root / "model.bin.partial"));
}

// Bytes of an earlier version of the file, or bytes nothing vouches for, are never taken as the
// start of the file the server has now.
TEST_F(ModelDownloadIntegrationTest, OnlyBytesTheServerStillVouchesForAreResumed) {
    const base::Bytes earlier = testing::patternedBytes(180'000, 5);  // another size: the server's validator shows it
    struct Row {
        const char* name;
        bool keepsRecord;
        bool changesOnTheServer;
        int status;
        const char* range;
    } rows[] = {
        {"same file, its validator kept", true, false, 206, "bytes=60000-"},
        {"the file changed on the server since", true, true, 200, "bytes=60000-"},
        {"no validator kept", false, false, 200, "-"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(root);
        // A new server for each row starts with an empty log, so the entries below belong to this
        // row.
        lighttpd = std::make_unique<testing::LighttpdServer>();
        testing::ScopedHubBaseURLs onlyThisServer{{lighttpd->url("/"), lighttpd->url("/"), lighttpd->url("/")}};
        // In the changed row the earlier file is served first, so that the validator read next is
        // the one an older download would have kept.
        serve("model.bin", row.changesOnTheServer ? earlier : original);
        const std::string validator = etagOf(lighttpd->url("/model.bin"));
        // Without a record the partial file holds bytes of the earlier version while the server
        // has the original, so resuming by mistake would show in the final contents.
        const base::Bytes& partial = row.changesOnTheServer || !row.keepsRecord ? earlier : original;
        testing::writeFile(root / "model.bin.partial", base::Bytes(partial.begin(), partial.begin() + 60'000));
        if (row.keepsRecord) keepResumeRecord(validator);
        if (row.changesOnTheServer) {
            // Removing the file first makes the next one a new file instead of an overwritten one.
            fs::remove(lighttpd->documentRoot() / "model.bin");
            serve("model.bin", original);  // another file, so another validator
        }
        auto store = manager(direct(lighttpd->url("/model.bin")));
        platform::testing::run(store->downloadModel("direct"));
        EXPECT_EQ(testing::fileBytes(root / "model.bin"), original);
        const auto log = lighttpd->accessLog(2);
        ASSERT_EQ(log.size(), 2u);
        EXPECT_EQ(log[1].status, row.status);
        // In the changed row the range is still requested; the validator sent along no longer
        // matches, so the answer is 200 with the whole file.
        EXPECT_EQ(log[1].range, row.range);
    }
}

// The hub names the file's SHA-256 on its hop to the file store; a file that is not it is never
// installed, and resumed bytes that spoil it are fetched once more from the start.
TEST_F(ModelDownloadIntegrationTest, TheHubsDigestIsCheckedBeforeTheFileIsInstalled) {
    serve("model.bin", original);
    const std::string digest = sha256(lighttpd->documentRoot() / "model.bin");
    // Has the length and characters of a SHA-256 in hex, but is not the digest of the served file.
    const std::string otherDigest(64, 'a');
    struct Row {
        const char* name;
        std::string hopDigest;
        std::size_t damagedPartial;  // bytes of a partial file whose record holds the right digest
        bool installed;
        std::size_t downloads;
    } rows[] = {
        {"the digest matches", digest, 0, true, 1},
        {"the digest names another file", otherDigest, 0, false, 1},
        {"damaged resumed bytes", digest, 50'000, true, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(root);
        testing::FakeHttpServer hub("127.0.0.4");
        // Answers each request alike, because the damaged row passes through the hub a second time
        // when it starts over.
        hub.setHandler([&](const testing::RecordedRequest&) {
            FakeHttpReply hop = FakeHttpReply::redirect(302, lighttpd->url("/model.bin").absoluteString());
            hop.headers.push_back({"X-Linked-Etag", "\"" + row.hopDigest + "\""});
            return hop;
        });
        testing::ScopedHubBaseURLs onlyThisHub{{hub.url("/"), hub.url("/"), hub.url("/")}};
        // The rows share one lighttpd and its log keeps growing, so a row counts from the entries
        // already there.
        const std::size_t before = lighttpd->accessLog(0).size();
        if (row.damagedPartial) {
            // The record's validator is the right one, so the server agrees to resume at 50'000.
            // The damage shows when the digest of the joined file is compared, and the second
            // download then starts from nothing.
            testing::writeFile(root / "model.bin.partial", testing::patternedBytes(row.damagedPartial, 9));
            keepResumeRecord(etagOf(lighttpd->url("/model.bin")), digest);
        }
        auto store = manager(direct(hub.url("/model.bin")));
        const auto failure = failureOf(store->downloadModel("direct"));
        EXPECT_EQ(fs::exists(root / "model.bin"), row.installed);
        if (row.installed) {
            EXPECT_EQ(failure, nullptr) << testing::failureMessage(failure);
            EXPECT_EQ(testing::fileBytes(root / "model.bin"), original);
        } else {
            try {
                std::rethrow_exception(failure);
            } catch (const SonatraModelDownloadError& error) {
                // A wrong digest is reported as this case with the model's id as payload. A
                // download that began at byte 0 is not repeated, hence the single entry for this
                // row.
                EXPECT_EQ(error, SonatraModelDownloadError::archiveExtractionFailed("direct"));
            }
        }
        // Holds for the failed row as well: bytes with a wrong digest must not be left for a later
        // download to continue.
        EXPECT_FALSE(fs::exists(root / "model.bin.partial"));
        EXPECT_FALSE(fs::exists(root / "model.bin.partial.resume"));
        // etagOf sends its HEAD after the count was taken, so the damaged row has 1 + 2 new
        // entries in the log and the others have 1.
        const std::size_t heads = row.damagedPartial ? 1 : 0;
        const auto log = lighttpd->accessLog(before + heads + row.downloads);
        EXPECT_EQ(log.size() - before - heads, row.downloads);
    }
}

}  // namespace
}  // namespace sonatra
