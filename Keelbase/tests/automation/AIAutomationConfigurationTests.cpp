/*
 * Checks how the automation records are read from JSON, written back and changed through their
 * setters, and runs the generated install and terminal commands in bash. The reading tests are
 * mostly tables that pair a document with an expected result or a check, and they decode through
 * the helpers in RecordsTestSupport.h. They pin the rules for flat keys, clamped numbers, restored
 * prompts and omitted fields. The last two tests share a fixture that gives each of them its own
 * folder and temporary directory.
 */
#include <keelbase/automation/AIAutomationConfiguration.h>
#include <keelbase/automation/CUADriverInstallGuide.h>
#include <keelbase/automation/CUADriverStatus.h>

#include "RecordsTestSupport.h"

#include <platform/testing/Testing.h>

#include <base/Text.h>

#include <gtest/gtest.h>

#include <QProcess>

#include <fstream>
#include <iterator>

namespace {

using namespace keelbase;
using records_test::decodeText;
using Config = AIAutomationConfiguration;
using Method = AIAutomationMethod;

// A document that does not decode is recorded as a failure, and a default-constructed value is
// returned so that the caller's checks can run without reading an empty optional.
Config read(const std::string& json) {
    auto decoded = decodeText<Config>(json);
    EXPECT_TRUE(decoded.value) << json << " -> " << (decoded.error ? decoded.error->what() : "");
    return decoded.value.value_or(Config{});
}

TEST(AIAutomationConfigurationReadingTest, ReadsCurrentAndFlatForms) {
    struct Case {
        const char* label;
        std::string json;
        std::function<void(const Config&)> check;
    };
    // Each row carries its own check, because a document usually touches a few fields and the rest
    // follow from defaults.
    const Case cases[] = {
        {"empty object is the default", "{}", [](const Config& c) { EXPECT_EQ(c, Config::defaultConfiguration()); }},
        {"flat form",
         R"({"isEnabled":true,"providerID":"openai","modelID":" gpt-4o ","systemInstruction":"","requiresConfirmation":false,"timeoutSeconds":0})",
         [](const Config& c) {
             EXPECT_EQ(c.defaultMethod, Method::auto_);
             EXPECT_TRUE(c.computerUse.isEnabled);
             EXPECT_FALSE(c.computerUse.requiresConfirmation);
             // The flat form has a model id but no display name, so the trimmed id serves as both:
             // " gpt-4o " becomes "gpt-4o" twice.
             EXPECT_EQ(c.computerUse.model, (AIModelReference{"gpt-4o", "gpt-4o", "openai", false, std::nullopt}));
             EXPECT_EQ(c.computerUse.promptText, Config::defaultComputerUsePrompt());
             // Timeouts have a floor of one second, so the 0 in the document is raised to 1.
             EXPECT_EQ(c.computerUse.timeoutSeconds, 1);
             // The flat switch described computer use only; the other sections keep asking.
             EXPECT_EQ(c.browserUse, Config::defaultBrowserUseSection(std::nullopt));
             EXPECT_EQ(c.scriptAutomation, Config::defaultScriptAutomationSection(std::nullopt));
             // Stated outright because the line before compares with a function's result and would
             // still pass if that default changed.
             EXPECT_TRUE(c.scriptAutomation.requiresConfirmation);
             // The flat timeout reaches the script options too, unlike the flat confirmation
             // switch.
             EXPECT_EQ(c.scriptOptions.defaultTimeoutSeconds, 1);
             EXPECT_DOUBLE_EQ(c.minimumTranscriptionConfidence, 0.55);
         }},
        {"flat provider without model", R"({"providerID":"openai"})",
         [](const Config& c) { EXPECT_FALSE(c.computerUse.model); }},
        {"flat keys replace a section's model",
         R"({"computerUse":{"method":"computerUse","model":{"id":"m","displayName":"M","providerID":"p","supportsStructuredOutput":true}},"isEnabled":true})",
         [](const Config& c) { EXPECT_FALSE(c.computerUse.model); EXPECT_TRUE(c.computerUse.isEnabled); }},
        {"null section against missing section with the flat switch",
         R"({"requiresConfirmation":false,"browserUse":null})",
         [](const Config& c) {
             // The flat false lands in computer use alone. Browser use is null and script
             // automation is absent, and both end up asking for confirmation.
             EXPECT_FALSE(c.computerUse.requiresConfirmation);
             EXPECT_TRUE(c.browserUse.requiresConfirmation);
             EXPECT_TRUE(c.scriptAutomation.requiresConfirmation);
         }},
        {"confidence above one", R"({"minimumTranscriptionConfidence":1.7})",
         [](const Config& c) { EXPECT_DOUBLE_EQ(c.minimumTranscriptionConfidence, 1.0); }},
        {"confidence below zero", R"({"minimumTranscriptionConfidence":-0.2})",
         [](const Config& c) { EXPECT_DOUBLE_EQ(c.minimumTranscriptionConfidence, 0.0); }},
        {"section defaults by method",
         R"({"computerUse":{"method":"computerUse"},"browserUse":{"method":"browserUse","timeoutSeconds":-4}})",
         [](const Config& c) {
             // The default for new tabs depends on the section's method: off for computer use, on
             // for browser use.
             EXPECT_FALSE(c.computerUse.activatesNewBrowserTabs);
             EXPECT_TRUE(c.browserUse.activatesNewBrowserTabs);
             EXPECT_TRUE(c.browserUse.requiresConfirmation);
             EXPECT_EQ(c.browserUse.timeoutSeconds, 1);
             EXPECT_EQ(c.browserUse.dependencyStatus, AutomationDependencyStatus::unknown());
         }},
        {"a section under the wrong key is put back",
         R"({"browserUse":{"method":"scriptAutomation","promptText":"Do it"}})",
         [](const Config& c) { EXPECT_EQ(c.browserUse.method, Method::browserUse); EXPECT_EQ(c.browserUse.promptText, "Do it"); }},
        {"blank prompts restored, padded prompts kept",
         R"({"computerUse":{"method":"computerUse","promptText":"  \n"},"scriptAutomation":{"method":"scriptAutomation","promptText":"  run  "}})",
         [](const Config& c) {
             // A prompt of nothing but whitespace is replaced by the built-in one, while a prompt
             // with any text keeps its padding. Trimming decides the case but is not applied to
             // the stored text.
             EXPECT_EQ(c.computerUse.promptText, Config::defaultComputerUsePrompt());
             EXPECT_EQ(c.scriptAutomation.promptText, "  run  ");
         }},
        {"options from before the overlay adopt it once", R"({"scriptOptions":{"executionPresentation":"terminal"}})",
         [](const Config& c) {
             // Without the adoption flag the stored "terminal" is replaced by the overlay once,
             // and the flag is set. The next row shows that with the flag set a stored "terminal"
             // is respected, so a user can go back to it.
             EXPECT_EQ(c.scriptOptions.executionPresentation, AutomationExecutionPresentation::overlay);
             EXPECT_TRUE(c.scriptOptions.didAdoptOverlayPresentationDefault);
         }},
        {"options that adopted it keep the terminal",
         R"({"scriptOptions":{"executionPresentation":"terminal","didAdoptOverlayPresentationDefault":true}})",
         [](const Config& c) { EXPECT_EQ(c.scriptOptions.executionPresentation, AutomationExecutionPresentation::terminal); }},
    };
    for (const auto& c : cases) {
        // The checks run inside lambdas, so without the label a failure would not tell which row
        // it came from.
        SCOPED_TRACE(c.label);
        c.check(read(c.json));
    }
}

TEST(AIAutomationConfigurationReadingTest, FailsOnMalformedValues) {
    // In turn: a section without its method, a wrongly cased method, text for a bool, a wrongly
    // cased terminal name, a number for a bool, and an array where an object is needed. A section
    // holding just its method does decode in the test above, so the empty section fails for want
    // of that key.
    for (const char* json : {R"({"computerUse":{}})", R"({"defaultMethod":"Auto"})", R"({"computerUse":{"method":"computerUse","isEnabled":"yes"}})",
                             R"({"scriptOptions":{"terminalApplication":"iterm"}})", R"({"isEnabled":1})", R"([])"})
        EXPECT_FALSE(decodeText<Config>(json).value) << json;
}

TEST(AIAutomationConfigurationWritingTest, WritesTheCurrentFormOnly) {
    auto c = Config::defaultConfiguration();
    // Out of range on purpose: the field accepts 3, and the limit shows in the written document as
    // 1.0.
    c.minimumTranscriptionConfidence = 3;
    c.computerUse.model = AIModelReference{"m", "M", "p", true, 1000};
    c.computerUse.shortcut = keyvarn::ShortcutKey(12, 0x100000, {});
    const base::Json json = base::encode(c);
    std::vector<std::string> keys;
    for (const auto& [key, value] : json.items()) keys.push_back(key);
    // Comparing whole vectors pins the order of the keys as well as the absence of flat ones such
    // as isEnabled.
    EXPECT_EQ(keys, (std::vector<std::string>{"defaultMethod", "computerUse", "browserUse", "scriptAutomation", "scriptOptions",
                                              "minimumTranscriptionConfidence"}));
    EXPECT_EQ(json["minimumTranscriptionConfidence"], 1.0);
    // Only computer use was given a model, so this shows that an unset model is left out instead
    // of being written as null.
    EXPECT_FALSE(json["browserUse"].contains("model"));
    // Brought into range before the round trip, since 3 would come back as 1 and the values would
    // differ.
    c.minimumTranscriptionConfidence = 1;
    records_test::expectRoundTrip(c);
    records_test::expectRoundTrip(Config::defaultConfiguration());
}

TEST(AIAutomationConfigurationTest, SectionsAndFlatView) {
    auto c = Config::defaultConfiguration();
    const AIModelReference fallback{"fallback", "Fallback", "openai", false, std::nullopt};
    // auto_ has no section of its own and stands for computer use, for reading here and for
    // updateSection() below.
    EXPECT_EQ(c.section(Method::auto_), c.computerUse);
    EXPECT_EQ(c.section(Method::scriptAutomation), c.scriptAutomation);
    // Browser use has no model yet, so the fallback is returned. After the update through auto_,
    // computer use answers with its own model instead.
    EXPECT_EQ(c.resolvedModel(Method::browserUse, fallback), fallback);
    c.updateSection(Method::auto_, [](auto& s) { s.model = AIModelReference{"own", "Own", "groq", false, std::nullopt}; });
    EXPECT_EQ(c.resolvedModel(Method::computerUse, fallback)->id, "own");

    // Turning the flat switch off clears computer use alone, and isEnabled() still reports true
    // because browser use is on.
    c.browserUse.isEnabled = true;
    c.setIsEnabled(false);
    EXPECT_TRUE(c.isEnabled());
    EXPECT_FALSE(c.computerUse.isEnabled);

    // One setter changes two fields, and -5 is raised to 1 in both.
    c.setTimeoutSeconds(-5);
    EXPECT_EQ(c.computerUse.timeoutSeconds, 1);
    EXPECT_EQ(c.scriptOptions.defaultTimeoutSeconds, 1);
    EXPECT_EQ(c.timeoutSeconds(), 1);

    // Here the flat setter reaches all three sections, whereas the same key in a flat document
    // changes computer use alone.
    c.setRequiresConfirmation(false);
    EXPECT_FALSE(c.computerUse.requiresConfirmation);
    EXPECT_FALSE(c.browserUse.requiresConfirmation);
    EXPECT_FALSE(c.scriptAutomation.requiresConfirmation);

    // Changing the provider trims the new id and keeps the model id that was set through
    // updateSection().
    c.setProviderID(" openrouter ");
    EXPECT_EQ(c.providerID(), "openrouter");
    EXPECT_EQ(c.modelID(), "own");
    // A blank id removes the whole model, not just its id, so the provider stored with it goes
    // too.
    c.setModelID("  ");
    EXPECT_FALSE(c.computerUse.model);
    c.setSystemInstruction(" hi ");
    EXPECT_EQ(c.systemInstruction(), " hi ");
}

// False for confirmation applies to every section here, while reading a flat document keeps the
// other two asking. The last two arguments are the confidence and the timeout: 2.0 is lowered to
// 1.0 and 0 is raised to 1.
TEST(AIAutomationConfigurationTest, FlatFormConstructorKeepsTheCallersChoice) {
    const Config c(true, "openai", "gpt", "  custom  ", false, 2.0, 0);
    EXPECT_EQ(c.computerUse.promptText, "  custom  ");
    EXPECT_EQ(c.computerUse.timeoutSeconds, 1);
    EXPECT_FALSE(c.browserUse.requiresConfirmation);
    EXPECT_FALSE(c.scriptAutomation.requiresConfirmation);
    EXPECT_TRUE(c.browserUse.activatesNewBrowserTabs);
    EXPECT_FALSE(c.computerUse.activatesNewBrowserTabs);
    EXPECT_EQ(c.scriptOptions.defaultTimeoutSeconds, 1);
    EXPECT_DOUBLE_EQ(c.minimumTranscriptionConfidence, 1.0);
}

TEST(AIAutomationConfigurationTest, BuiltInPrompts) {
    // The counts are in graphemes, not bytes, and catch an accidental edit of the long texts. A
    // deliberate change of a prompt has to update its number here.
    EXPECT_EQ(base::graphemeCount(Config::defaultComputerUsePrompt()), 814u);
    EXPECT_EQ(base::graphemeCount(Config::defaultBrowserUsePrompt()), 466u);
    EXPECT_EQ(base::graphemeCount(Config::defaultScriptAutomationPrompt()), 1710u);
    const std::string& script = Config::defaultScriptAutomationPrompt();
    std::vector<std::string> lines;
    // Splits at each newline and keeps empty lines as well as the last piece. For "a\n\nb" the
    // pieces are "a", "" and "b", and a trailing newline would add one more empty line.
    for (std::size_t start = 0;;) {
        auto end = script.find('\n', start);
        lines.push_back(script.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    // An assertion that stops the test, since the lines below index into the vector.
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_TRUE(lines[1].empty());
    EXPECT_TRUE(lines[3].empty());
    EXPECT_TRUE(lines[2].starts_with("{\"title\""));
    EXPECT_FALSE(script.ends_with("\n"));
    EXPECT_EQ(Config::defaultComputerUsePrompt().find('\n'), std::string::npos);
    EXPECT_EQ(systemImageName(Method::auto_), "sparkles");
}

TEST(ScriptAutomationOptionsTest, ReadsWithDefaultsOrFails) {
    using O = ScriptAutomationOptions;
    struct Case {
        const char* json;
        // No value means that the document must fail to decode.
        std::optional<O> expected;
    };
    // Options decoded on their own leave the adoption flag false when the key is missing. The
    // reading test above sees it true because there the options are decoded as part of the whole
    // configuration.
    O fromEmpty = O::defaultOptions();
    fromEmpty.didAdoptOverlayPresentationDefault = false;
    O oneSecond = fromEmpty;
    oneSecond.defaultTimeoutSeconds = 1;
    O userDefined = fromEmpty;
    userDefined.environmentPolicy = ScriptAutomationEnvironmentPolicy::userDefined;
    userDefined.userEnvironment = {{"A", "1"}};
    userDefined.terminalApplication = ScriptAutomationTerminalApplication::iTerm;
    const Case cases[] = {
        {"{}", fromEmpty},
        {R"({"defaultTimeoutSeconds":0})", oneSecond},
        {R"({"defaultTimeoutSeconds":null})", fromEmpty},
        {R"({"environmentPolicy":"userDefined","userEnvironment":{"A":"1"},"terminalApplication":"iTerm"})", userDefined},
        {R"({"confirmationPolicy":"never"})", std::nullopt},
        {R"({"terminalApplication":"iterm"})", std::nullopt},
        {R"({"userEnvironment":{"A":1}})", std::nullopt},
        {R"({"defaultTimeoutSeconds":"60"})", std::nullopt},
    };
    // Comparing optionals covers both outcomes at once: an expected failure matches only an empty
    // result, and an expected value must be equal in full.
    for (const auto& c : cases) EXPECT_EQ(decodeText<O>(c.json).value, c.expected) << c.json;

    const O constructed(AutomationConfirmationPolicy::always, AutomationExecutionPresentation::terminal,
                        ScriptAutomationTerminalApplication::ghostty, -3, ScriptAutomationWorkingDirectoryPolicy::configuredFolder, "/srv",
                        ScriptAutomationEnvironmentPolicy::minimal, {});
    // The constructor raises -3 to 1 and sets the adoption flag without being asked, so the
    // terminal presentation chosen here is not replaced later.
    EXPECT_EQ(constructed.defaultTimeoutSeconds, 1);
    EXPECT_TRUE(constructed.didAdoptOverlayPresentationDefault);
    // Equality has to include the adoption flag, so a copy that differs in nothing else must
    // compare unequal.
    EXPECT_FALSE(constructed == [&] { auto o = constructed; o.didAdoptOverlayPresentationDefault = false; return o; }());
    records_test::expectRoundTrip(constructed);

    const base::Json written = base::encode(O::defaultOptions());
    // The two kinds of empty are written differently: an unset folder is left out, while an empty
    // environment still appears as an empty object.
    EXPECT_FALSE(written.contains("configuredWorkingDirectory"));
    EXPECT_EQ(written["userEnvironment"], base::Json::object());
    EXPECT_EQ(written["confirmationPolicy"], "always");
    EXPECT_EQ(bundleIdentifier(ScriptAutomationTerminalApplication::ghostty), "com.mitchellh.ghostty");
}

TEST(AutomationDependencyStatusTest, CodingTable) {
    struct Case {
        const char* json;
        bool decodes;
    };
    const Case statusCases[] = {
        {R"({"readiness":"ready","accessibilityPermission":"granted","screenRecordingPermission":"unknown","lastError":null})", true},
        {R"({"readiness":"ready","screenRecordingPermission":"unknown"})", false},
        {R"({"readiness":"browserDisconnected","accessibilityPermission":"missing","screenRecordingPermission":"granted","extensionVersion":"1.2"})",
         true},
        {R"({"readiness":"installed","accessibilityPermission":"granted","screenRecordingPermission":"granted"})", false},
    };
    for (const auto& c : statusCases) EXPECT_EQ(decodeText<AutomationDependencyStatus>(c.json).value.has_value(), c.decodes) << c.json;
    // The first row is decoded again to look at its values: lastError was null and version was
    // absent, and both must give an empty optional.
    auto decoded = decodeText<AutomationDependencyStatus>(statusCases[0].json).value;
    ASSERT_TRUE(decoded);
    EXPECT_FALSE(decoded->lastError);
    EXPECT_FALSE(decoded->version);

    const Case driverCases[] = {
        {R"({"readiness":"daemonRunning","accessibilityPermission":"granted","screenRecordingPermission":"missing","daemonState":"up"})", true},
        {R"({"readiness":"installed","accessibilityPermission":"granted","screenRecordingPermission":"missing"})", false},
        {R"({"readiness":"ready","accessibilityPermission":"granted"})", false},
    };
    for (const auto& c : driverCases) EXPECT_EQ(decodeText<CUADriverStatus>(c.json).value.has_value(), c.decodes) << c.json;

    auto full = AutomationDependencyStatus::unknown();
    // Two optional fields are filled so that the round trip covers them, and the date has a
    // fraction that must survive it.
    full.extensionVersion = "1.0";
    full.lastCheckedAt = base::Date{99.5};
    EXPECT_FALSE(full == AutomationDependencyStatus::unknown());
    records_test::expectRoundTrip(full);
    records_test::expectRoundTrip(CUADriverStatus{CUADriverReadiness::error, "1", "/usr/bin/cua", std::nullopt, CUAPermissionState::missing,
                                                  CUAPermissionState::granted, base::Date{1}, "boom"});
    // The exact text pins the key order and shows that unset optional fields are omitted.
    EXPECT_EQ(base::writeJson(base::encode(AutomationDependencyStatus::unknown())),
              R"({"readiness":"unknown","accessibilityPermission":"unknown","screenRecordingPermission":"unknown"})");
}

class CUADriverInstallCommandIntegrationTest : public ::testing::Test {
protected:
    struct Outcome {
        int exitCode;
        std::string output;
    };

    // Runs the command in folder_, so relative paths in it land there, and points TMPDIR at
    // temporary_ so that leftovers can be seen. Standard output comes first in the result and the
    // error stream is appended after it, whatever their real order was.
    Outcome runInBash(const std::string& command) {
        QProcess process;
        process.setWorkingDirectory(QString::fromStdString(folder_.path().string()));
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("TMPDIR", QString::fromStdString(temporary_.string()));
        process.setProcessEnvironment(environment);
        // The whole command travels as one argument after -c, so bash is the only one to interpret
        // its quoting.
        process.start("/bin/bash", {"-c", QString::fromStdString(command)});
        process.waitForFinished(30000);
        return {process.exitCode(), (process.readAllStandardOutput() + process.readAllStandardError()).toStdString()};
    }

    // Gives a file URL, so an install command can fetch the script without a network.
    std::string writeInstaller(const std::string& body) {
        auto path = folder_ / "install.sh";
        std::ofstream(path) << body;
        return "file://" + path.string();
    }

    std::string sha256Of(const std::string& url) {
        auto outcome = runInBash("sha256sum '" + url.substr(7) + "' | cut -d' ' -f1");
        return base::trimmed(outcome.output);
    }

    bool temporaryFolderIsEmpty() const { return std::filesystem::is_empty(temporary_); }

    platform::testing::TemporaryDirectory folder_;
    // Must stay below folder_: members are initialised in the order they are declared, and this
    // one creates its directory inside that folder.
    std::filesystem::path temporary_ = [this] {
        auto path = folder_ / "tmp";
        std::filesystem::create_directory(path);
        return path;
    }();
};

TEST_F(CUADriverInstallCommandIntegrationTest, RunsTheInstallerOnlyWhenItsDigestMatches) {
    // The installer creates this file, so its presence proves that the script ran.
    const std::string marker = (folder_ / "ran").string();
    const std::string url = writeInstaller("touch '" + marker + "'\necho installed\n");
    const std::string digest = sha256Of(url);
    // SHA-256 gives 64 hex digits. If sha256sum failed, its error text would be returned instead
    // and would be caught here.
    ASSERT_EQ(digest.size(), 64u);

    // The digest has the right length but does not belong to the script, so the refusal comes from
    // the comparison. The command runs alone, and its status is therefore the exit code of bash.
    auto refused = runInBash(CUADriverInstallGuide::installCommand(url, std::string(64, '0')));
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_FALSE(std::filesystem::exists(marker)) << refused.output;
    EXPECT_TRUE(temporaryFolderIsEmpty());

    // The echo shows the command's status and also that the shell is still alive after it, which a
    // command ending in exit would prevent.
    auto installed = runInBash(CUADriverInstallGuide::installCommand(url, digest) + "; echo \"after $?\"");
    EXPECT_TRUE(std::filesystem::exists(marker)) << installed.output;
    EXPECT_NE(installed.output.find("installed"), std::string::npos);
    EXPECT_NE(installed.output.find("after 0"), std::string::npos);
    EXPECT_TRUE(temporaryFolderIsEmpty());

    auto unconfigured = runInBash(CUADriverInstallGuide::installCommand("", "") + "; echo \"after $?\"");
    EXPECT_NE(unconfigured.output.find("No installer"), std::string::npos);
    // The command must fail with status 1 and still let the shell reach the echo.
    EXPECT_NE(unconfigured.output.find("after 1"), std::string::npos);
}

// The stand-in terminal runs what follows its -e, as x-terminal-emulator does.
TEST_F(CUADriverInstallCommandIntegrationTest, TerminalCommandRunsTheCommandUnchangedInTheDesktopsTerminal) {
    const auto terminal = folder_ / "x-terminal-emulator";
    // Exits with 9 unless the first argument is -e, then drops it and replaces itself with the
    // remaining arguments, each kept intact by the quoted "$@".
    std::ofstream(terminal) << "#!/bin/sh\n[ \"$1\" = -e ] || exit 9\nshift\nexec \"$@\"\n";
    // The file needs execute permission, or the shell could not start it from PATH.
    std::filesystem::permissions(terminal, std::filesystem::perms::owner_all);
    // Mixes a backslash with both kinds of quotes, which one missing or extra round of quoting
    // would change. Bash turns "a\\b" into a\b and 'it'\''s' into it's.
    const std::string command = R"(printf '%s|%s' "a\\b" 'it'\''s' > out.txt)";

    // The folder goes in front of the existing PATH, so the script written above is found before
    // an installed terminal, while the usual tools stay reachable.
    const auto outcome = runInBash("PATH='" + folder_.path().string() + "':\"$PATH\"; " + CUADriverInstallGuide::terminalCommand(command));

    EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
    std::ifstream written(folder_ / "out.txt");
    // The stream iterators read each character without skipping whitespace, so a stray space or
    // newline in the file would fail the comparison.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), R"(a\b|it's)");
}

}  // namespace
