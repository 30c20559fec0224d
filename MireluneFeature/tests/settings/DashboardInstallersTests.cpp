#include "DashboardTestSupport.h"
#include "VoiceRequestTestSupport.h"

#include <mirelunefeature/dashboard/DashboardEnvironment.h>
#include <mirelunefeature/settings/AutomationInstaller.h>
#include <mirelunefeature/settings/LoggingProfileCheck.h>

#include <keelbase/settings/MireluneUpdateAvailabilityStore.h>
#include <mirelunestorage/StorageKeys.h>

#include <base/JsonCoding.h>
#include <base/NotificationCenter.h>
#include <platform/testing/Testing.h>

#include <QTimer>

#include <fstream>

namespace mirelunefeature {
namespace {

namespace fs = std::filesystem;
using keelbase::AIAutomationMethod;
using keelbase::AutomationDependencyReadiness;
using keelbase::AutomationDependencyStatus;
using platform::testing::run;

void writeExecutable(const fs::path& path, const std::string& script) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << script;
    fs::permissions(path, fs::perms(0755), fs::perm_options::replace);
}

TEST(LoggingProfileCheckTest, FilesAndTheQueryDecide) {
    const struct {
        const char* name;
        const char* managedFile;  // below the root, or none
        const char* helper;       // the helper's script, or none
        const char* profiles;     // the profiles tool's script, or none
        bool installed;
    } cases[] = {
        {"the file for everyone", "com.apple.MobileBluetooth.debug.plist", nullptr, nullptr, true},
        {"the file for this login", "LOGIN/com.apple.MobileBluetooth.debug.plist", nullptr, nullptr, true},
        {"the helper answers with the identifier", nullptr, "#!/bin/sh\n[ \"$1\" = check-profile ] && echo com.apple.bluetooth.logging\n", nullptr, true},
        {"the helper fails while echoing it", nullptr, "#!/bin/sh\necho 'no profile com.apple.bluetooth.logging' >&2\nexit 1\n",
         "#!/bin/sh\necho com.apple.bluetooth.logging\n", false},
        {"the tool names the family only", nullptr, nullptr, "#!/bin/sh\n[ \"$3\" = com.apple.bluetooth.logging ] && echo com.apple.bluetooth\n", true},
        {"the tool knows nothing", nullptr, nullptr, "#!/bin/sh\necho 'There are no configuration profiles installed'\n", false},
        {"output that is not UTF-8", nullptr, nullptr, "#!/bin/sh\nprintf '\\377 com.apple.bluetooth.logging\\n'\n", false},
        {"no tool at all", nullptr, nullptr, nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::testing::TemporaryDirectory root;
        const bridge::LoggingProfileProbe probe{root.path() / "Managed Preferences", "someone", root.path() / "helper", root.path() / "profiles"};
        if (c.managedFile) {
            std::string file = c.managedFile;
            if (file.starts_with("LOGIN")) file.replace(0, 5, "someone");
            fs::create_directories((probe.managedPreferencesRoot / file).parent_path());
            std::ofstream(probe.managedPreferencesRoot / file) << "<plist/>";
        }
        if (c.helper) writeExecutable(probe.helperPath, c.helper);
        if (c.profiles) writeExecutable(*probe.profilesToolPath, c.profiles);
        EXPECT_EQ(run(bridge::checkLoggingProfile(probe)), c.installed);
    }
}

// Only a program that is there is started: the dashboard's own probe, on a platform without the
// profiles tool, asks nothing when the capture helper is not installed.
TEST(LoggingProfileCheckTest, TheQueryStartsOnlyAProgramThatIsThere) {
    platform::testing::TemporaryDirectory root;
    const fs::path helper = root.path() / "helper", tool = root.path() / "profiles";
    const DashboardEnvironment dashboards;
    const struct {
        const char* name;
        bool helperThere, toolThere;
        std::optional<fs::path> toolPath;
        std::optional<std::string> asked;
    } cases[] = {
        {"the helper first", true, true, tool, helper.string()},
        {"the tool without the helper", false, true, tool, tool.string()},
        {"a tool path with nothing there", false, false, tool, std::nullopt},
        {"no tool on this platform", false, false, std::nullopt, std::nullopt},
        {"the dashboard's default", false, false, dashboards.profilesToolPath, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(helper);
        fs::remove(tool);
        if (c.helperThere) writeExecutable(helper, "#!/bin/sh\n");
        if (c.toolThere) writeExecutable(tool, "#!/bin/sh\n");
        const auto query = bridge::loggingProfileQuery({root.path() / "Managed Preferences", "someone", helper, c.toolPath});
        EXPECT_EQ(query ? std::optional(query->first) : std::nullopt, c.asked);
    }
}

TEST(AutomationInstallerTest, RowsByMethodAndReadiness) {
    using enum AutomationDependencyReadiness;
    const struct {
        AIAutomationMethod method;
        AutomationDependencyReadiness readiness;
        std::optional<std::string> title;
        std::size_t commands;
    } cases[] = {
        {AIAutomationMethod::auto_, unknown, "Open Computer Use", 3},
        {AIAutomationMethod::computerUse, ready, "Open Computer Use", 3},
        {AIAutomationMethod::browserUse, unknown, "Open Browser Use", 2},
        {AIAutomationMethod::browserUse, error, "Open Browser Use", 2},
        {AIAutomationMethod::browserUse, needsSetup, "Open Browser Use setup", 3},
        {AIAutomationMethod::browserUse, extensionMissing, "Open Browser Use setup", 3},
        {AIAutomationMethod::browserUse, browserDisconnected, "Open Browser Use status check", 2},
        {AIAutomationMethod::browserUse, ready, "Open Browser Use status check", 2},
        {AIAutomationMethod::scriptAutomation, ready, std::nullopt, 0},
    };
    for (const auto& c : cases) {
        const auto row = bridge::automationInstallerRow(c.method, c.readiness);
        SCOPED_TRACE(c.title.value_or("none"));
        EXPECT_EQ(row ? std::optional(row->title) : std::nullopt, c.title);
        EXPECT_EQ(row ? row->commands.size() : 0u, c.commands);
    }
    EXPECT_EQ(bridge::installerTerminalCommand({"echo \"a\\b\"", "ls"}),
              (std::vector<std::string>{"/bin/sh", "-c", "echo \"a\\b\"\nls\nexec \"${SHELL:-sh}\" -i"}));
}

TEST(AutomationInstallerTest, AMethodIsConfiguredWithAUsableModel) {
    const auto model = [](const std::string& provider, const std::string& id) { return keelbase::AIModelReference{id, id, provider, false, std::nullopt}; };
    const auto withState = [](keelbase::AIProviderValidationState state) {
        keelbase::AIProviderConfiguration configuration;
        configuration.id = "c1";
        configuration.providerID = "openai";
        configuration.lastValidation = std::move(state);
        return std::vector<keelbase::AIProviderConfiguration>{configuration};
    };
    const struct {
        const char* name;
        std::optional<keelbase::AIModelReference> section, prompt, automation;
        std::vector<keelbase::AIProviderConfiguration> configurations;
        bool configured;
    } cases[] = {
        {"no model anywhere", std::nullopt, std::nullopt, std::nullopt, {}, false},
        {"the prompt model before the automation model", std::nullopt, model("c1", "gpt"), model("", "x"), withState(keelbase::AIProviderValidationState::failed("x")), true},
        {"an empty model id", model("c1", ""), std::nullopt, std::nullopt, {}, false},
        {"an empty provider", model("", "gpt"), std::nullopt, std::nullopt, {}, false},
        {"a provider no configuration has", model("elsewhere", "gpt"), std::nullopt, std::nullopt, withState(keelbase::AIProviderValidationState::notConfigured()), true},
        {"a configuration without a key", model("c1", "gpt"), std::nullopt, std::nullopt, withState(keelbase::AIProviderValidationState::notConfigured()), false},
        {"found by provider id, validating", model("openai", "gpt"), std::nullopt, std::nullopt, withState(keelbase::AIProviderValidationState::validating()), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        keelbase::SonatraSettings settings;
        settings.automationConfiguration.updateSection(AIAutomationMethod::browserUse, [&](auto& section) { section.model = c.section; });
        settings.defaultPromptModel = c.prompt;
        settings.defaultAutomationModel = c.automation;
        settings.aiProviderConfigurations = c.configurations;
        EXPECT_EQ(bridge::isAIAutomationMethodConfigured(AIAutomationMethod::browserUse, settings), c.configured);
    }
}

TEST(AutomationInstallerTest, TheToggleShortcutDecodesOrIsNone) {
    const keyvarn::ShortcutKey shortcut(40, 1u << 20, {});
    const std::string json = base::writeJson(base::encode(shortcut));
    const struct {
        const char* name;
        std::optional<base::Bytes> stored;
        std::optional<keyvarn::ShortcutKey> decoded;
    } cases[] = {
        {"nothing stored", std::nullopt, std::nullopt},
        {"a stored shortcut", base::Bytes(json.begin(), json.end()), shortcut},
        {"bytes that are no shortcut", base::Bytes{'{', '1'}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bridge::decodedToggleShortcut(c.stored), c.decoded);
    }
}

using DashboardInstallersTest = ::testing::Test;

TEST_F(DashboardInstallersTest, TheRemoteTheMicrophoneAndTheUpdater) {
    testing::DashboardHarness harness;
    MireluneDashboardModel& dashboard = harness.dashboard();
    dashboard.set_siriRemoteBatteryLevel(80);
    EXPECT_EQ(dashboard.connectedDevice(), std::nullopt);
    EXPECT_FALSE(dashboard.isSiriRemoteConnected());

    const struct {
        platform::MicrophoneAuthorization system;
        prefalda::PermissionStatus status;
    } permissions[] = {
        {platform::MicrophoneAuthorization::notDetermined, prefalda::PermissionStatus::notDetermined},
        {platform::MicrophoneAuthorization::restricted, prefalda::PermissionStatus::restricted},
        {platform::MicrophoneAuthorization::denied, prefalda::PermissionStatus::denied},
        {platform::MicrophoneAuthorization::authorized, prefalda::PermissionStatus::granted},
    };
    for (const auto& c : permissions) {
        harness.microphone->setAuthorization(c.system);
        EXPECT_EQ(dashboard.microphonePermissionStatus(), c.status);
    }

    int checks = 0;
    const auto token = base::NotificationCenter::defaultCenter().addObserver(keelbase::UpdateNotificationName::mireluneCheckForUpdates, [&](const auto&) { ++checks; });
    dashboard.checkForUpdates();
    base::NotificationCenter::defaultCenter().removeObserver(token);
    EXPECT_EQ(checks, 1);
}

TEST_F(DashboardInstallersTest, TheProfileInstallerHandsAShippedProfileToTheDesktop) {
    testing::DashboardHarness harness;
    MireluneDashboardModel& dashboard = harness.dashboard();
    try {
        run(dashboard.installBluetoothProfile());
        ADD_FAILURE() << "no profile ships, yet the install went on";
    } catch (const base::Error& error) {
        EXPECT_EQ(error.domain(), "Mirelune");
        EXPECT_EQ(error.code(), 404);
        EXPECT_STREQ(error.what(), "Bluetooth_macOS.mobileconfig not found in the application bundle.");
    }
    EXPECT_TRUE(harness.workspace.openedURLs.empty());

    platform::testing::TemporaryDirectory resources;
    fs::create_directories(resources.path() / "MireluneFeature");
    std::ofstream(resources.path() / "MireluneFeature" / "Bluetooth_macOS.mobileconfig") << "<plist/>";
    platform::testing::ScopedEnvironment resourceFolder("MIRELUNE_RESOURCES_DIR", resources.path().string());
    run(dashboard.installBluetoothProfile());
    ASSERT_EQ(harness.workspace.openedURLs.size(), 1u);
    EXPECT_TRUE(harness.workspace.openedURLs[0].starts_with("file://")) << harness.workspace.openedURLs[0];
    EXPECT_TRUE(harness.workspace.openedURLs[0].ends_with("/MireluneFeature/Bluetooth_macOS.mobileconfig"));
}

// The installer's terminal is a script on a PATH of the test's own that writes its arguments.
struct InstallerTerminalIntegrationTest : ::testing::Test {
    InstallerTerminalIntegrationTest() {
        writeExecutable(bin.path() / "x-terminal-emulator", "#!/bin/sh\nprintf '%s\\0' \"$@\" > '" + log.string() + ".part'\n/bin/mv '" +
                                                                log.string() + ".part' '" + log.string() + "'\n");
    }
    std::vector<std::string> loggedArguments() {
        EXPECT_TRUE(platform::testing::eventually([&] { return fs::exists(log); }, platform::testing::processEvents)) << "the terminal never started";
        std::ifstream in(log, std::ios::binary);
        std::vector<std::string> arguments;
        for (std::string argument; std::getline(in, argument, '\0');) arguments.push_back(argument);
        fs::remove(log);
        return arguments;
    }

    platform::testing::TemporaryDirectory bin;
    fs::path log = bin.path() / "arguments";
    platform::testing::ScopedEnvironment path{"PATH", bin.path().string()};
    testing::DashboardHarness harness;
    MireluneDashboardModel& dashboard = harness.dashboard();
};

TEST_F(InstallerTerminalIntegrationTest, TheMethodsRowRunsInTheTerminal) {
    dashboard.openAutomationInstaller(AIAutomationMethod::auto_);
    EXPECT_EQ(loggedArguments(), (std::vector<std::string>{"-e", "/bin/sh", "-c",
                                                          "npm i -g open-computer-use\nopen-computer-use\nopen-computer-use doctor\n"
                                                          "exec \"${SHELL:-sh}\" -i"}));
    EXPECT_EQ(dashboard.liveEventLog().front(), "Opened Open Computer Use installer commands in Terminal");

    // The live readiness is unknown: the one stored by an earlier run picks the row.
    dashboard.modify_sonatraSettings([](keelbase::SonatraSettings& settings) {
        settings.automationConfiguration.updateSection(AIAutomationMethod::browserUse,
                                                       [](auto& section) { section.dependencyStatus.readiness = AutomationDependencyReadiness::needsSetup; });
    });
    dashboard.openAutomationInstaller(AIAutomationMethod::browserUse);
    const auto arguments = loggedArguments();
    ASSERT_EQ(arguments.size(), 4u);
    EXPECT_TRUE(arguments[3].starts_with("open-browser-use setup\nopen-browser-use ping\nopen-browser-use profiles --connected\n"));
    EXPECT_EQ(dashboard.liveEventLog().front(), "Opened Open Browser Use setup installer commands in Terminal");

    const std::size_t lines = dashboard.liveEventLog().size();
    dashboard.openAutomationInstaller(AIAutomationMethod::scriptAutomation);
    EXPECT_EQ(dashboard.liveEventLog().size(), lines + 1);
    EXPECT_EQ(dashboard.liveEventLog().front(), "Script Automation has no external installer");
    platform::testing::processEvents();
    EXPECT_FALSE(fs::exists(log));

    fs::remove(bin.path() / "x-terminal-emulator");  // neither terminal on PATH
    dashboard.openAutomationInstaller(AIAutomationMethod::computerUse);
    EXPECT_EQ(dashboard.liveEventLog().front(), "Open Computer Use installer failed: Unable to open installer in Terminal");
}

TEST_F(DashboardInstallersTest, RechecksStoreTheProbesStatus) {
    testing::DashboardHarness harness;
    struct Scripted {
        double delay;
        AutomationDependencyReadiness readiness;
    };
    std::vector<Scripted> script;
    std::vector<std::pair<AIAutomationMethod, bool>> probes;
    harness.environment().probeAutomationDependency = [&](AIAutomationMethod method, bool openingBrowser) -> QCoro::Task<AutomationDependencyStatus> {
        probes.emplace_back(method, openingBrowser);
        const Scripted next = script.at(probes.size() - 1);
        co_await harness.scheduler.sleep(platform::Duration(next.delay));
        AutomationDependencyStatus status;
        status.readiness = next.readiness;
        status.version = "1.2.3";
        status.nativeHostStatus = "connected";
        co_return status;
    };
    MireluneDashboardModel& dashboard = harness.dashboard();

    dashboard.recheckAutomationDependencyStatus(AIAutomationMethod::scriptAutomation);
    EXPECT_EQ(dashboard.sonatraSettings().automationConfiguration.scriptAutomation.dependencyStatus.readiness, AutomationDependencyReadiness::ready);
    EXPECT_TRUE(probes.empty());

    script = {{2, AutomationDependencyReadiness::needsPermissions}, {1, AutomationDependencyReadiness::ready}};
    dashboard.recheckCUADriverStatus();
    EXPECT_EQ(dashboard.computerUseAutomationStatus().readiness, AutomationDependencyReadiness::unknown);
    EXPECT_EQ(dashboard.computerUseAutomationStatus().lastCheckedAt, harness.scheduler.now());
    dashboard.recheckAutomationDependencyStatus(AIAutomationMethod::auto_);
    harness.scheduler.advance(platform::Duration(1));
    harness.settle();
    EXPECT_EQ(dashboard.computerUseAutomationStatus().readiness, AutomationDependencyReadiness::ready);
    harness.scheduler.advance(platform::Duration(1));
    harness.settle();
    // The check that finished last wins, though it started first.
    EXPECT_EQ(dashboard.computerUseAutomationStatus().readiness, AutomationDependencyReadiness::needsPermissions);
    EXPECT_EQ(dashboard.cuaDriverStatus().readiness, keelbase::CUADriverReadiness::permissionsMissing);
    EXPECT_EQ(dashboard.cuaDriverStatus().daemonState, std::nullopt);
    EXPECT_EQ(dashboard.cuaDriverStatus().version, "1.2.3");
    EXPECT_EQ(dashboard.sonatraSettings().automationConfiguration.computerUse.dependencyStatus.readiness,
              AutomationDependencyReadiness::needsPermissions);

    script.push_back({0, AutomationDependencyReadiness::browserDisconnected});
    const keelbase::CUADriverStatus driver = dashboard.cuaDriverStatus();
    dashboard.recheckAutomationDependencyStatus(AIAutomationMethod::browserUse, true);
    harness.settle();
    EXPECT_EQ(probes.back(), std::make_pair(AIAutomationMethod::browserUse, true));
    EXPECT_EQ(dashboard.browserUseAutomationStatus().readiness, AutomationDependencyReadiness::browserDisconnected);
    EXPECT_EQ(dashboard.browserUseAutomationStatus().nativeHostStatus, "connected");
    EXPECT_EQ(dashboard.cuaDriverStatus(), driver);
}

// The setup assistant reads the profile answer every second on the main thread. The query is
// given up after 5 s, long before the hung tool's 30 s sleep would end it.
TEST(InstallersIntegrationTest, AHangingProfileQueryNeverHoldsUpTheMainThread) {
    testing::DashboardHarness harness;
    harness.addTool("profiles", "#!/bin/sh\necho com.apple.bluetooth.logging\nexec sleep 30\n");
    const auto began = std::chrono::steady_clock::now();
    MireluneDashboardModel& dashboard = harness.dashboard();  // its creation starts the check
    EXPECT_FALSE(dashboard.isBluetoothProfileInstalled());
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(20)) << "the query's sleep held the main thread";

    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(10);
    // Installed now: the next check sees it, and a next check starts only once the hung one was given up.
    fs::create_directories(harness.environment().managedPreferencesRoot);
    std::ofstream(harness.environment().managedPreferencesRoot / "com.apple.MobileBluetooth.debug.plist") << "<plist/>";
    EXPECT_TRUE(platform::testing::eventually([&] {
        harness.scheduler.advance(platform::Duration(3));
        dashboard.isBluetoothProfileInstalled();
        return dashboard.bluetoothProfileInstalled();
    }, platform::testing::processEvents));
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(20)) << "the hung query was waited out";
    EXPECT_GT(ticks, 20) << "the main thread was held up";
}

}  // namespace
}  // namespace mirelunefeature
