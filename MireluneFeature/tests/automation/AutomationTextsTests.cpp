#include <mirelunefeature/automation/CUADriverStatusMapping.h>
#include <mirelunefeature/automation/DashboardAutomation.h>

#include <platform/testing/Testing.h>

#include <base/JsonCoding.h>
#include <base/Text.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace mirelunefeature {
namespace {

using keelbase::AIAutomationMethod;
using Method = AIAutomationMethod;

TEST(AutomationRoutingTest, RoutesAutoByTheBrowserKeywordsFirstThenTheTerminalOnes) {
    struct Case {
        Method method;
        std::string text;
        Method expected;
    };
    const Case cases[] = {
        {Method::auto_, "search for flights in Safari", Method::browserUse},
        {Method::auto_, "rename these files", Method::scriptAutomation},
        {Method::auto_, "open Mail", Method::computerUse},
        {Method::auto_, "put the tablet to sleep", Method::browserUse},  // "tab"
        {Method::auto_, "show my profile", Method::scriptAutomation},    // "file"
        {Method::auto_, "rename the report at https://example.com", Method::browserUse},
        {Method::auto_, "RUN COMMAND LS", Method::scriptAutomation},
        {Method::auto_, "", Method::computerUse},
        {Method::computerUse, "open the website", Method::computerUse},
        {Method::browserUse, "rename these files", Method::browserUse},
        {Method::scriptAutomation, "open Mail", Method::scriptAutomation},
    };
    for (const Case& c : cases) EXPECT_EQ(DashboardAutomation::routeAIAutomationMethod(c.method, c.text), c.expected) << c.text;
}

// Each case: the model's answer, the fallback, the instruction.
struct NormalizationCase {
    std::string output;
    std::string fallback;
    std::string expected;
};

const std::vector<NormalizationCase>& normalizationCases() {
    static const std::vector<NormalizationCase> cases = {
        {"```json\n{\"instruction\": \"  \", \"text\": \"  Open Mail and reply  \"}\n```", "fallback", "Open Mail and reply"},
        {"\"\"", "spoken request", "spoken request"},
        {"\"x'", "fallback", "\"x'"},
        {"'Open Finder'", "fallback", "Open Finder"},
        {"\"\"Twice quoted\"\"", "fallback", "\"Twice quoted\""},
        {"\u200bOpen\u200d Notes\ufeff", "fallback", "Open Notes"},
        {"[\"Open Notes\"]", "fallback", "[\"Open Notes\"]"},
        {"{\"instruction\": 3, \"result\": true}", "fallback", "{\"instruction\": 3, \"result\": true}"},
        {"{\"optimizedInstruction\": \"Send it\", \"text\": \"other\"}", "fallback", "Send it"},
        {"{\"instruction\": \"\"}", "fallback", "{\"instruction\": \"\"}"},
        {"```TEXT\n Close the window \n```", "fallback", "Close the window"},
        {"```python\nprint(1)\n```", "fallback", "python\nprint(1)"},
        {"```\nunclosed fence", "fallback", "```\nunclosed fence"},
        {"Plain answer", "fallback", "Plain answer"},
        {"   \n ", "the fallback", "the fallback"},
    };
    return cases;
}

TEST(AutomationInstructionTextTest, NormalizesModelAnswersIntoOneInstruction) {
    for (const auto& c : normalizationCases()) {
        EXPECT_EQ(DashboardAutomation::normalizedAutomationInstructionOutput(c.output, c.fallback), c.expected) << c.output;
    }
}

TEST(AutomationInstructionTextTest, AnAnswerNestedPastTheReadersGuardStaysAsItCame) {
    // An object `depth` levels deep naming the instruction "Open Notes".
    const auto nested = [](std::size_t depth) {
        return "{\"instruction\": \"Open Notes\", \"rest\": " + std::string(depth - 1, '[') + std::string(depth - 1, ']') + "}";
    };
    const std::string cases[][2] = {
        {nested(512), "Open Notes"},
        {nested(513), nested(513)},
        {nested(10'000'000), nested(10'000'000)},  // 20 MB of brackets
    };
    for (const auto& [output, expected] : cases) {
        // Compared, not printed: a failure would write out 20 MB.
        EXPECT_TRUE(DashboardAutomation::normalizedAutomationInstructionOutput(output, "fallback") == expected) << output.size() << " bytes";
    }
}

TEST(AutomationInstructionTextIntegrationTest, APythonReadingOfTheRulesAgreesOnEveryCase) {
    platform::testing::TemporaryDirectory folder;
    base::Json pairs = base::Json::array();
    base::Json expected = base::Json::array();
    for (const auto& c : normalizationCases()) {
        pairs.push_back({c.output, c.fallback});
        expected.push_back(c.expected);
    }
    const auto casesFile = folder.path() / "cases.json";
    std::ofstream(casesFile) << pairs.dump();
    const auto result = platform::testing::runCommand(
        "python3 " + platform::testing::fixturePath("normalize-automation-instruction.py").string() + " " + casesFile.string());
    ASSERT_EQ(result.exitStatus, 0) << result.output;
    EXPECT_EQ(base::Json::parse(result.output), expected);
}

sonatra::SonatraAutomationProposal proposalOf(std::string recognized, std::string cleaned, std::string instruction,
                                              std::optional<std::string> provider = std::nullopt,
                                              std::optional<std::string> model = std::nullopt) {
    sonatra::SonatraAutomationProposal proposal;
    proposal.recognizedText = std::move(recognized);
    proposal.cleanedText = std::move(cleaned);
    proposal.proposedInstruction = std::move(instruction);
    proposal.providerID = std::move(provider);
    proposal.modelID = std::move(model);
    return proposal;
}

TEST(AutomationProgressTextTest, TheInitialTextHasTheVoiceInstructionAndModelSections) {
    struct Case {
        std::string name;
        sonatra::SonatraAutomationProposal proposal;
        std::string expected;
    };
    const Case cases[] = {
        {"cleaned equals transcript", proposalOf(" open mail ", "open mail", "open mail"),
         "## Voice input\nTranscription:\nopen mail\n\n## Instruction\nopen mail"},
        {"cleaned differs, optimised", proposalOf("uh open mail", "open mail", "Open Mail."),
         "## Voice input\nTranscription:\nuh open mail\n\nDeterministic cleanup:\nopen mail\n\n## Optimized instruction\nOpen Mail."},
        {"all empty", proposalOf(" ", "", "\n"), ""},
        {"a secret spoken", proposalOf("send with Bearer abcdefghijklmnop1234", "", ""),
         "## Voice input\nTranscription:\nsend with Bearer [REDACTED]"},
    };
    for (const Case& c : cases) EXPECT_EQ(DashboardAutomation::initialAutomationProgressDetail(c.proposal), c.expected) << c.name;

    const auto withModel = proposalOf("", "", "", "ollama", "llama3");
    const std::string text = DashboardAutomation::initialAutomationProgressDetail(withModel);
    EXPECT_TRUE(text.starts_with("## Selected model\n")) << text;
    EXPECT_EQ(text, "## Selected model\n" + base::trimmed(*withModel.selectedModelProviderSummary()));
}

TEST(AutomationProgressTextTest, ReportsShowTheOutputThenTheErrorsMasked) {
    struct Case {
        std::string out, err;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"", "  \n", std::nullopt},
        {" step one \n", "", "step one"},
        {"done", " disk full ", "done\nError: disk full"},
        {"", "boom", "Error: boom"},
        {"curl -H 'Authorization: Bearer sk-live-0123456789abcdef'", "", "curl -H 'Authorization: Bearer [REDACTED]'"},
    };
    for (const Case& c : cases) {
        const sonatra::AutomationExecutionProgress progress{base::UUID::random(), Method::scriptAutomation, c.out, c.err};
        EXPECT_EQ(DashboardAutomation::automationProgressDetail(progress), c.expected) << c.out << c.err;
    }
}

keelbase::AutomationExecutionResult resultOf(Method method, int exitCode, std::string out, std::string err = "") {
    keelbase::AutomationExecutionResult result;
    result.method = method;
    result.exitCode = exitCode;
    result.stdout = std::move(out);
    result.stderr = std::move(err);
    return result;
}

TEST(AutomationResultTextTest, TheDetailIsCutAtSevenHundredCharactersAfterMasking) {
    const std::string exact(700, 'a');
    EXPECT_EQ(DashboardAutomation::automationResultDetail(resultOf(Method::scriptAutomation, 0, exact)), exact);
    EXPECT_EQ(DashboardAutomation::automationResultDetail(resultOf(Method::scriptAutomation, 0, exact + "b")), exact + "...");
    // An emoji is one character, however many bytes it takes.
    const std::string emoji = "\xF0\x9F\x98\x80";
    std::string emojis;
    for (int i = 0; i < 700; ++i) emojis += emoji;
    EXPECT_EQ(DashboardAutomation::automationResultDetail(resultOf(Method::scriptAutomation, 0, emojis)), emojis);
    EXPECT_EQ(DashboardAutomation::automationResultDetail(resultOf(Method::scriptAutomation, 0, emojis + "x")), emojis + "...");
    // The cut text is trimmed before the ellipsis.
    EXPECT_EQ(DashboardAutomation::truncatedAutomationResultDetail("ab  cd", 4), "ab...");
    EXPECT_EQ(DashboardAutomation::automationResultDetail(resultOf(Method::scriptAutomation, 0, "", "")), std::nullopt);

    // A key across character 700 is masked whole, not cut in half.
    const std::string key = "sk-proj-" + std::string(40, 'Z');
    const std::string straddling = std::string(680, 'a') + " api_key=" + key + " tail";
    const auto detail = DashboardAutomation::automationResultDetail(resultOf(Method::scriptAutomation, 0, straddling));
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->find("ZZZZ"), std::string::npos) << *detail;
    EXPECT_NE(detail->find("[REDACTED]"), std::string::npos) << *detail;
}

TEST(AutomationResultTextTest, TheSummaryTellsSuccessOrTheExitCode) {
    const auto finished = DashboardAutomation::automationResultDisplay(resultOf(Method::computerUse, 0, "ok"));
    EXPECT_EQ(finished, (DashboardAutomation::ResultDisplay{"Computer Use finished", "ok"}));
    const auto exited = DashboardAutomation::automationResultDisplay(resultOf(Method::scriptAutomation, 2, "", "no such file"));
    EXPECT_EQ(exited, (DashboardAutomation::ResultDisplay{"Script Automation exited with code 2", "Error: no such file"}));
}

TEST(CUADriverStatusMappingTest, MapsEachReadinessAndCopiesTheDriverFields) {
    using keelbase::AutomationDependencyReadiness;
    using keelbase::CUADriverReadiness;
    const std::pair<AutomationDependencyReadiness, CUADriverReadiness> table[] = {
        {AutomationDependencyReadiness::unknown, CUADriverReadiness::daemonStopped},
        {AutomationDependencyReadiness::notInstalled, CUADriverReadiness::notInstalled},
        {AutomationDependencyReadiness::needsPermissions, CUADriverReadiness::permissionsMissing},
        {AutomationDependencyReadiness::needsSetup, CUADriverReadiness::daemonStopped},
        {AutomationDependencyReadiness::extensionMissing, CUADriverReadiness::daemonStopped},
        {AutomationDependencyReadiness::browserDisconnected, CUADriverReadiness::daemonStopped},
        {AutomationDependencyReadiness::ready, CUADriverReadiness::ready},
        {AutomationDependencyReadiness::error, CUADriverReadiness::error},
    };
    for (const auto& [dependency, driver] : table) EXPECT_EQ(cuaDriverReadiness(dependency), driver);

    keelbase::AutomationDependencyStatus status;
    status.readiness = AutomationDependencyReadiness::needsPermissions;
    status.version = "2.0.1";
    status.binaryPath = "/usr/local/bin/open-computer-use";
    status.accessibilityPermission = keelbase::CUAPermissionState::missing;
    status.screenRecordingPermission = keelbase::CUAPermissionState::granted;
    status.extensionStatus = "installed";
    status.lastCheckedAt = base::Date{1'800'000'000};
    status.lastError = "Accessibility missing";
    keelbase::CUADriverStatus expected;
    expected.readiness = CUADriverReadiness::permissionsMissing;
    expected.version = status.version;
    expected.binaryPath = status.binaryPath;
    expected.accessibilityPermission = status.accessibilityPermission;
    expected.screenRecordingPermission = status.screenRecordingPermission;
    expected.lastCheckedAt = status.lastCheckedAt;
    expected.lastError = status.lastError;
    EXPECT_EQ(cuaDriverStatus(status), expected);
}

}  // namespace
}  // namespace mirelunefeature
