/*
 * Checks how the driver's two kinds of report, the doctor's JSON and plain status text, become one
 * status value. JSON that is not an object yields no status at all, whereas text yields one in
 * every case here, if need be an error that carries the text. The tables fix which statement wins
 * when a report makes several, and that secrets do not reach the error text. Both parsers are
 * handed the binary path and the time, so the tests start no process.
 */
#include <sonatra/automation/clients/CUADriverStatusParser.h>

#include <gtest/gtest.h>

namespace sonatra {
namespace {

using keelbase::CUADriverReadiness;
using keelbase::CUADriverStatus;
using keelbase::CUAPermissionState;
using P = CUAPermissionState;
using Readiness = CUADriverReadiness;

// The time is passed in and must come back as lastCheckedAt, which keeps the comparison exact.
const base::Date now = base::Date::fromUnixSeconds(1'800'000'000);

// The first rows set the order of precedence: "installed": false wins over "ready": true, and a
// "ready" of "yes" wins over a denied permission, which is still reported as missing. Permissions
// may stand at the top level or under "permissions".
TEST(CUADriverStatusParserTest, DoctorReportDecidesReadinessPermissionsAndVersion) {
    struct Case {
        std::string name, report;
        Readiness readiness;
        P accessibility, screenRecording;
        std::optional<std::string> version, daemonState, lastError;
    };
    // The daemon row needs the j delimiter because its text contains a parenthesis followed by a
    // quote, which would end a plain raw string. A version that is a number is not taken, while a
    // null status is kept as the text "null". An empty object still counts as a running daemon.
    const Case cases[] = {
        {"installed false beats ready", R"({"installed": false, "ready": true})", Readiness::notInstalled, P::unknown, P::unknown},
        {"ready before permissions", R"({"ready": "yes", "accessibility": "denied"})", Readiness::ready, P::missing, P::unknown},
        {"nested screenRecording false", R"({"permissions": {"screenRecording": false}})", Readiness::permissionsMissing, P::unknown,
         P::missing},
        {"daemon sentence", R"j({"daemon": "Daemon Running (pid 4121)", "version": "1.2.0"})j", Readiness::daemonRunning, P::unknown,
         P::unknown, "1.2.0", "Daemon Running (pid 4121)"},
        {"daemon not running", R"({"daemon": "not running"})", Readiness::daemonStopped, P::unknown, P::unknown, std::nullopt,
         "not running"},
        {"only an error", R"({"error": "boom Authorization: Bearer sk-secret123"})", Readiness::error, P::unknown, P::unknown,
         std::nullopt, std::nullopt, "boom Authorization: Bearer <redacted>"},
        {"numeric version", R"({"version": 2, "status": null, "accessibility_permission": "OK"})", Readiness::daemonRunning, P::granted,
         P::unknown, std::nullopt, "null"},
        {"empty object", "{}", Readiness::daemonRunning, P::unknown, P::unknown},
    };
    for (const auto& c : cases) {
        const auto status = CUADriverStatusParser::parseDoctorJSON(c.report, "/usr/bin/cua-driver", now);
        // Stops here when there is no status, since the lines below dereference it.
        ASSERT_TRUE(status) << c.name;
        EXPECT_EQ(status->readiness, c.readiness) << c.name;
        EXPECT_EQ(status->accessibilityPermission, c.accessibility) << c.name;
        EXPECT_EQ(status->screenRecordingPermission, c.screenRecording) << c.name;
        EXPECT_EQ(status->version, c.version) << c.name;
        EXPECT_EQ(status->daemonState, c.daemonState) << c.name;
        EXPECT_EQ(status->lastError.has_value(), c.lastError.has_value()) << c.name;
        // The secret must be gone from the error; how the rest reads is not compared here.
        if (c.lastError) {
            EXPECT_EQ(status->lastError->find("sk-secret123"), std::string::npos) << c.name;
        }
        EXPECT_EQ(status->lastCheckedAt, now);
    }
}

TEST(CUADriverStatusParserTest, DoctorReportThatIsNoObjectGivesNothingAndPathsFallBack) {
    // Empty input, an array, a bare string and broken JSON are treated alike: no status and no
    // exception.
    for (const std::string report : {"", "[1]", "\"ready\"", "{broken"}) {
        EXPECT_EQ(CUADriverStatusParser::parseDoctorJSON(report, std::nullopt, now), std::nullopt) << report;
    }
    // Without a path from the caller the report's own is used, and "binary_path" goes before
    // "path".
    EXPECT_EQ(CUADriverStatusParser::parseDoctorJSON(R"({"path": "/p"})", std::nullopt, now)->binaryPath, "/p");
    EXPECT_EQ(CUADriverStatusParser::parseDoctorJSON(R"({"binary_path": "/b", "path": "/p"})", std::nullopt, now)->binaryPath, "/b");
}

// A word such as "missing" applies to the permission named on its own line, so granted
// accessibility and missing screen recording can stand in one text.
TEST(CUADriverStatusParserTest, TextIsJudgedLineByLineForPermissionsAndWithoutNegations) {
    struct Case {
        std::string name, text;
        Readiness readiness;
        P accessibility = P::unknown, screenRecording = P::unknown;
        std::optional<std::string> version = std::nullopt, daemonState = std::nullopt;
    };
    // "not running" contains "running" and must still mean stopped, just as "not ready" must not
    // count as ready. A version is read after "version:", including a suffix such as "-beta.2",
    // but a bare "v1.4" gives none. The daemon state is the parser's own word, "running" or
    // "stopped", not the sentence it was found in.
    const Case cases[] = {
        {"two-line permissions", "Accessibility: granted\nScreen Recording: missing", Readiness::permissionsMissing, P::granted,
         P::missing},
        {"command not found", "sh: cua-driver: command not found", Readiness::notInstalled},
        {"not running", "The daemon is not running", Readiness::daemonStopped, P::unknown, P::unknown, std::nullopt, "stopped"},
        {"not ready", "driver not ready", Readiness::error},
        {"running", "daemon running, version: 2.3.1-beta.2", Readiness::daemonRunning, P::unknown, P::unknown, "2.3.1-beta.2",
         "running"},
        {"ready", "Ready. accessibility ok", Readiness::ready, P::granted},
        {"bare v", "cua-driver v1.4 stopped", Readiness::daemonStopped, P::unknown, P::unknown, std::nullopt, "stopped"},
        {"not installed", "cua-driver is not installed", Readiness::notInstalled},
    };
    for (const auto& c : cases) {
        const auto status = CUADriverStatusParser::parseText(c.text, "/bin/cua-driver", now);
        EXPECT_EQ(status.readiness, c.readiness) << c.name;
        EXPECT_EQ(status.accessibilityPermission, c.accessibility) << c.name;
        EXPECT_EQ(status.screenRecordingPermission, c.screenRecording) << c.name;
        EXPECT_EQ(status.version, c.version) << c.name;
        EXPECT_EQ(status.daemonState, c.daemonState) << c.name;
        EXPECT_EQ(status.binaryPath, "/bin/cua-driver");
        // The error text goes with the error readiness alone; a missing program or a stopped
        // daemon is an ordinary finding and has none.
        EXPECT_EQ(status.lastError.has_value(), c.readiness == Readiness::error) << c.name;
    }
}

// Text without a known phrase is kept as the error so that a user can read it, with the bearer
// token taken out and the words around it left.
TEST(CUADriverStatusParserTest, UnmatchedTextIsAnErrorWithTheRedactedText) {
    const auto status = CUADriverStatusParser::parseText("weird Authorization: Bearer sk-abcdef123456", std::nullopt, now);
    EXPECT_EQ(status.readiness, Readiness::error);
    ASSERT_TRUE(status.lastError);
    EXPECT_EQ(status.lastError->find("sk-abcdef123456"), std::string::npos);
    EXPECT_NE(status.lastError->find("weird"), std::string::npos);
}

}  // namespace
}  // namespace sonatra
