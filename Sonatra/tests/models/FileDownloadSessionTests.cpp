/*
 * Runs download sessions against a fake HTTP server and checks what reaches the partial file,
 * which progress reports come out and how the transfer ends. The fixture holds the clock, folder,
 * server and list of reports that a test's session works with. A test prepares the server's
 * answer, makes a session for a byte offset and starts it with a request whose range should match
 * that offset. Some answers are held partway, so a test can look at the disk in the middle of a
 * transfer before it sends the rest, cancels, drops the session or breaks the connection.
 */
#include <sonatra/models/FileDownloadSession.h>

#include <sonatra/transport/TransportError.h>
#include <sonatra/models/SonatraModelDownloadError.h>
#include <sonatra/testing/DownloadTesting.h>
#include <sonatra/testing/FakeHttpServer.h>

#include <platform/testing/ManualScheduler.h>
#include <platform/testing/Testing.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace sonatra {
namespace {

using testing::FakeHttpReply;

// One call of the progress handler, kept as a value so a whole report can be compared at once.
// Speed is compared exactly, so whole reports are compared only where it is expected to be 0; a
// measured speed is checked on its own.
struct Report {
    std::int64_t bytes;
    std::int64_t expected;
    double speed;
    friend bool operator==(const Report&, const Report&) = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Report. Without it a failed comparison would print raw bytes.
void PrintTo(const Report& r, std::ostream* os) { *os << "(" << r.bytes << ", " << r.expected << ", " << r.speed << ")"; }

class FileDownloadSessionIntegrationTest : public ::testing::Test {
protected:
    // Declared before the scope that refers to it: members are built in order and destroyed in
    // reverse, so the clock outlives its use as the shared scheduler.
    platform::testing::ManualScheduler clock;
    platform::testing::ScopedSharedScheduler shared{clock};
    platform::testing::TemporaryDirectory folder;
    testing::FakeHttpServer server;
    // Built from folder, so it must stay below it.
    std::filesystem::path partial = folder / "model.bin.partial";
    std::vector<Report> reports;
    // The full file. The totals and offsets in the tests are worked out from these 3000 bytes.
    base::Bytes original = testing::patternedBytes(3000);

    // The handler captures the fixture and appends to reports, so the list grows across sessions
    // unless a test clears it. The offset is only given to the session here; the matching Range
    // header comes from request().
    std::unique_ptr<FileDownloadSession> session(std::int64_t offset) {
        return std::make_unique<FileDownloadSession>(partial, offset, [this](std::int64_t b, std::int64_t e, double s) {
            reports.push_back({b, e, s});
        });
    }
    // Offset 1000 gives "bytes=1000-", an open range to the end of the file. Offset 0 sends no
    // Range header at all.
    URLRequest request(std::int64_t offset) {
        URLRequest r{.url = server.url("/model.bin")};
        if (offset > 0) r.setValue("bytes=" + std::to_string(offset) + "-", "Range");
        return r;
    }
};

TEST_F(FileDownloadSessionIntegrationTest, AppendsOrRestartsByTheAnswer) {
    struct Row {
        const char* name;
        std::size_t offset;
        std::function<FakeHttpReply(const testing::RecordedRequest&, const base::Bytes&)> reply;
        // The first report shows which way the session went: it starts at the old offset when
        // appending and at 0 when restarting.
        Report first;
        base::Bytes expectedFile;
    };
    const auto withoutLength = [](FakeHttpReply reply) {
        reply.withoutLength = true;
        return reply;
    };
    // The second number of a report is the offset used plus the announced length: 1000 + 2000 =
    // 3000 for an accepted resume, 0 + 3000 for a restart. With no length announced only the
    // offset is left, hence 1000 in the last row and 0 in the one before.
    const Row rows[] = {
        {"resume accepted", 1000, FakeHttpReply::ranged, {1000, 3000, 0}, original},
        {"range ignored", 1000, [](auto&, const base::Bytes& r) { return FakeHttpReply::bytes(200, r); }, {0, 3000, 0}, original},
        {"offset 0 with 206", 0, [](auto&, const base::Bytes& r) { return FakeHttpReply::bytes(206, r); }, {0, 3000, 0}, original},
        {"resumed, range from 0", 1000, [](auto&, const base::Bytes& r) {
             // The server answers 206 but sends the file from byte 0 although 1000 was asked for.
             // Appending would give 4000 bytes, so the session has to start the file over.
             auto reply = FakeHttpReply::bytes(206, r);
             reply.headers.push_back({"Content-Range", "bytes 0-2999/3000"});
             return reply;
         }, {0, 3000, 0}, original},
        {"unknown length, whole", 0, [&](auto&, const base::Bytes& r) { return withoutLength(FakeHttpReply::bytes(200, r)); }, {0, 0, 0}, original},
        {"unknown length, resumed", 1000, [&](auto& q, const base::Bytes& r) { return withoutLength(FakeHttpReply::ranged(q, r)); }, {1000, 1000, 0}, original},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        reports.clear();
        // Rows at offset 0 write no file of their own, so the 3000 bytes left by the row before
        // must go first.
        std::filesystem::remove(partial);
        // The kept part is a true prefix of the file, so 1000 old bytes plus 2000 appended ones
        // equal the original again.
        if (row.offset > 0) testing::writeFile(partial, base::Bytes(original.begin(), original.begin() + static_cast<std::ptrdiff_t>(row.offset)));
        server.setHandler([&](const testing::RecordedRequest& q) { return row.reply(q, original); });
        auto download = session(static_cast<std::int64_t>(row.offset));
        const URLResponse response = platform::testing::run(download->start(request(static_cast<std::int64_t>(row.offset))));
        ASSERT_FALSE(reports.empty());
        EXPECT_EQ(reports.front(), row.first);
        // Holds for the rows without a length too: the last report counts the bytes received, not
        // the announced total.
        EXPECT_EQ(reports.back().bytes, 3000);
        EXPECT_EQ(testing::fileBytes(partial), row.expectedFile);
        EXPECT_TRUE(response.statusCode == 200 || response.statusCode == 206);
        // A compressed body would make lengths and range offsets count encoded bytes instead of
        // bytes of the file.
        EXPECT_EQ(server.requests().back().header("Accept-Encoding"), "identity");
    }
}

TEST_F(FileDownloadSessionIntegrationTest, RefusedStatusLeavesThePartialFileAlone) {
    // Were the error page taken for content, its 7 bytes would be appended to these 500.
    testing::writeFile(partial, testing::patternedBytes(500));
    server.enqueue(FakeHttpReply::text(404, "missing"));
    auto download = session(500);
    try {
        platform::testing::run(download->start(request(500)));
        FAIL() << "no error";
    } catch (const SonatraModelDownloadError& error) {
        EXPECT_EQ(error, SonatraModelDownloadError::httpStatus(404));
    }
    EXPECT_EQ(testing::fileBytes(partial), testing::patternedBytes(500));
}

// Each hop is an exchange of its own: the head handler sees every hop once, with its own address
// and headers, and the answer whose body is written carries none of a hop's headers (a hop's
// "Content-Length: 0" would have made the whole file look too long). The range goes on each hop.
TEST_F(FileDownloadSessionIntegrationTest, RedirectsAreFollowedHopByHopEachHeadItsOwn) {
    // A second server, so that the last hop leads to another origin while the first two stay on
    // this one.
    testing::FakeHttpServer hub;
    hub.enqueue([&] {
        auto hop = FakeHttpReply::redirect(302, hub.url("/cdn/model.bin").absoluteString());
        hop.headers.push_back({"X-Linked-Etag", "\"first hop\""});
        return hop;
    }());
    hub.enqueue(FakeHttpReply::redirect(307, server.url("/model.bin").absoluteString()));
    server.enqueue(FakeHttpReply::bytes(200, original));
    std::vector<URLResponse> heads;
    // No progress handler is given here, so the session also has to work with an empty one.
    FileDownloadSession download(partial, 0, {}, [&](const URLResponse& head) { heads.push_back(head); });
    URLRequest start{.url = hub.url("/model.bin")};
    // Set by hand because request() sends no range at offset 0, and this test needs one to follow
    // across the hops.
    start.setValue("bytes=0-", "Range");
    const URLResponse answer = platform::testing::run(download.start(start));

    EXPECT_EQ(testing::fileBytes(partial), original);
    EXPECT_EQ(answer.statusCode, 200);
    EXPECT_EQ(answer.expectedContentLength, 3000);
    EXPECT_EQ(answer.value("X-Linked-Etag"), std::nullopt);
    // Stops the test here on a wrong count, since the loop below uses the same index for both
    // lists.
    ASSERT_EQ(heads.size(), 3u);
    const std::vector<std::pair<std::string, int>> seen{{hub.url("/model.bin").absoluteString(), 302},
                                                        {hub.url("/cdn/model.bin").absoluteString(), 307},
                                                        {server.url("/model.bin").absoluteString(), 200}};
    for (std::size_t index = 0; index < heads.size(); ++index) {
        EXPECT_EQ(heads[index].url.absoluteString(), seen[index].first);
        EXPECT_EQ(heads[index].statusCode, seen[index].second);
    }
    EXPECT_EQ(heads[0].value("X-Linked-Etag"), "\"first hop\"");
    EXPECT_EQ(heads[1].value("X-Linked-Etag"), std::nullopt);
    EXPECT_EQ(heads[2].value("Content-Length"), "3000");
    ASSERT_EQ(hub.requests().size(), 2u);
    EXPECT_EQ(hub.requests()[1].header("Range"), "bytes=0-");
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].header("Range"), "bytes=0-");
}

// A redirect that cannot be followed fails, and the file keeps what it held.
TEST_F(FileDownloadSessionIntegrationTest, ARedirectThatIsNotFollowedFailsWithNothingWritten) {
    testing::writeFile(partial, testing::patternedBytes(500));
    // Without a Location there is nowhere to go: the hop's status is the failure.
    server.enqueue(FakeHttpReply::text(302, "moved, but not said where"));
    try {
        // The temporary session lives until the end of the full expression, so it is still there
        // while run() waits for the task.
        platform::testing::run(session(500)->start(request(500)));
        // Not FAIL(), which would return from the test and skip the second half.
        ADD_FAILURE() << "no error";
    } catch (const SonatraModelDownloadError& error) {
        EXPECT_EQ(error, SonatraModelDownloadError::httpStatus(302));
    }
    // A hop back to itself ends after as many hops as a browser follows.
    server.setHandler([&](const testing::RecordedRequest&) { return FakeHttpReply::redirect(302, server.url("/model.bin").absoluteString()); });
    try {
        platform::testing::run(session(500)->start(request(500)));
        ADD_FAILURE() << "no error";
    } catch (const TransportError& error) {
        EXPECT_EQ(error.message(), "The request was redirected too many times.");
    }
    // One request for the answer without a Location, then 21 for the loop: the first one and 20
    // followed redirects. The 21st redirect is the one refused.
    EXPECT_EQ(server.requests().size(), 1u + 21u);
    EXPECT_EQ(testing::fileBytes(partial), testing::patternedBytes(500));
}

// The clock moves only by hand. Reports fall at 0, 0.25 and 0.55 s and at completion, while the
// bytes arriving at 0.1 s give none.
TEST_F(FileDownloadSessionIntegrationTest, ThrottlesReportsAndSamplesSpeedOverHalfSeconds) {
    FakeHttpReply reply = FakeHttpReply::bytes(200, original);
    // Only the head goes out at first, so the first report comes before any byte of the body.
    reply.heldAfter = 0;
    server.enqueue(reply);
    auto download = session(0);
    auto task = download->start(request(0));
    testing::spinUntil([&] { return reports.size() == 1; });
    // Time has to move before the bytes are sent, because the session reads the clock when they
    // arrive. Handling the pending events afterwards gives a surplus report the chance to show up.
    const auto sendAndSettle = [&](double seconds, std::size_t bytes, std::size_t reportCount) {
        clock.advance(platform::Duration(seconds));
        server.sendHeld(bytes);
        testing::spinUntil([&] { return reports.size() == reportCount && std::filesystem::file_size(partial) > 0; });
        platform::testing::processEvents();
    };
    sendAndSettle(0.1, 1000, 1);  // within 0.2 s of the first report: none
    // The wait above is already met by the first byte on disk, as the report count does not change
    // in that step; this one waits for the whole 1000.
    testing::spinUntil([&] { return std::filesystem::file_size(partial) == 1000; });
    EXPECT_EQ(reports.size(), 1u);
    sendAndSettle(0.15, 1000, 2);
    EXPECT_EQ(reports.back(), (Report{2000, 3000, 0}));  // 0.25 s is no full sample yet
    sendAndSettle(0.3, 500, 3);
    EXPECT_EQ(reports.back().bytes, 2500);
    // No sample was taken at 0.25 s, so this one spans the whole time since the start: 0.1 + 0.15
    // + 0.3 = 0.55 s for 2500 bytes, about 4545 bytes per second.
    EXPECT_DOUBLE_EQ(reports.back().speed, 2500 / 0.55);
    server.sendHeld();  // within 0.2 s again, but the completion always reports
    platform::testing::run(std::move(task));
    EXPECT_EQ(reports.back().bytes, 3000);
    EXPECT_EQ(reports.size(), 4u);
}

TEST_F(FileDownloadSessionIntegrationTest, CancellationKeepsTheBytesReceived) {
    FakeHttpReply reply = FakeHttpReply::bytes(200, original);
    reply.heldAfter = 1200;
    server.enqueue(reply);
    base::CancellationToken token;
    auto download = session(0);
    auto task = download->start(request(0), token);
    // Cancelling only once all the bytes sent are on disk makes the kept size exact. These bytes
    // are what a later session can resume from.
    testing::spinUntil([&] { return std::filesystem::file_size(partial) == 1200; });
    token.cancel();
    EXPECT_THROW(platform::testing::run(std::move(task)), base::CancellationError);
    EXPECT_EQ(testing::fileBytes(partial), base::Bytes(original.begin(), original.begin() + 1200));
}

// The transfer outlives a session dropped midway: it ends as cancelled, and nothing of the rest
// reaches the file or the session's handlers.
TEST_F(FileDownloadSessionIntegrationTest, ASessionDroppedMidwayEndsItsTransferUntouched) {
    FakeHttpReply reply = FakeHttpReply::bytes(200, original);
    reply.heldAfter = 1200;
    server.enqueue(reply);
    auto download = session(0);
    auto task = download->start(request(0));
    testing::spinUntil([&] { return std::filesystem::file_size(partial) == 1200; });
    const auto reportsBefore = reports;
    // The task is now on its own: it has to reach an end with no session behind it, even as the
    // other 1800 bytes arrive.
    download.reset();
    server.sendHeld();
    testing::spinUntil([&] { return task.isReady(); });
    EXPECT_THROW(platform::testing::run(std::move(task)), base::CancellationError);
    EXPECT_EQ(testing::fileBytes(partial), base::Bytes(original.begin(), original.begin() + 1200));
    EXPECT_EQ(reports, reportsBefore);
}

TEST_F(FileDownloadSessionIntegrationTest, BodyEndingBeforeItsLengthFails) {
    FakeHttpReply reply = FakeHttpReply::bytes(200, original);
    reply.heldAfter = 0;
    server.enqueue(reply);
    auto download = session(0);
    auto task = download->start(request(0));
    testing::spinUntil([&] { return reports.size() == 1; });
    // The head announced 3000 bytes, so a connection that breaks after 700 is an error and not the
    // end of the file. The 700 stay on disk.
    server.sendHeld(700);
    testing::spinUntil([&] { return std::filesystem::file_size(partial) == 700; });
    server.breakHeld();
    EXPECT_THROW(platform::testing::run(std::move(task)), TransportError);
    EXPECT_EQ(std::filesystem::file_size(partial), 700u);
}

TEST_F(FileDownloadSessionIntegrationTest, FullDiskEndsTheTransfer) {
    // On Linux each write to /dev/full fails with ENOSPC, so following the link gives a full disk
    // without filling one.
    std::filesystem::create_symlink("/dev/full", partial);
    FakeHttpReply reply = FakeHttpReply::bytes(200, original);
    reply.heldAfter = 1000;  // the rest is still to come when the write fails
    server.enqueue(reply);
    auto download = session(0);
    try {
        platform::testing::run(download->start(request(0)));
        FAIL() << "no error";
    } catch (const base::Error& error) {
        EXPECT_STREQ(error.what(), "No space left on device");
    }
    // The failed write must also close the connection; otherwise the transfer would go on waiting
    // for the 2000 bytes held back.
    testing::spinUntil([&] { return server.closedConnectionCount() >= 1; });
}

TEST_F(FileDownloadSessionIntegrationTest, APartialAnswerFromAnotherOffsetIsNeverAppended) {
    // Starts too early, starts too late, gives no range, and gives the form without a start.
    // Unlike an answer from byte 0, which is taken as a restart, none of these can be joined to
    // the 1000 bytes kept.
    const std::optional<std::string> ranges[] = {"bytes 500-2999/3000", "bytes 1500-2999/3000", std::nullopt, "bytes */3000"};
    for (const auto& range : ranges) {
        SCOPED_TRACE(range.value_or("no Content-Range"));
        const auto kept = base::Bytes(original.begin(), original.begin() + 1000);
        testing::writeFile(partial, kept);
        server.setHandler([&](const testing::RecordedRequest&) {
            // The body is the same in each pass, the 2500 bytes from offset 500; only the header
            // about it changes.
            auto reply = FakeHttpReply::bytes(206, base::Bytes(original.begin() + 500, original.end()));
            if (range) reply.headers.push_back({"Content-Range", *range});
            return reply;
        });
        auto download = session(1000);
        try {
            platform::testing::run(download->start(request(1000)));
            ADD_FAILURE() << "no error";
        } catch (const SonatraModelDownloadError& error) {
            // The server said 206, so the 416 is the session's own verdict on a range that does
            // not fit.
            EXPECT_EQ(error, SonatraModelDownloadError::httpStatus(416));
        }
        EXPECT_EQ(testing::fileBytes(partial), kept);
    }
}

}  // namespace
}  // namespace sonatra
