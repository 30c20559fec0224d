#include <mirelune/StatusItemPlacement.h>
#include <mirelune/StatusMenuActions.h>
#include <mirelune/StatusMenuModel.h>
#include <mirelune/testing/RecordingShellDashboard.h>
#include <mirelune/testing/ShellDoubles.h>

#include <keelbase/settings/MireluneUpdateAvailabilityStore.h>
#include <keelbase/settings/SonatraDefaults.h>
#include <keyvarn/ModifierFlags.h>
#include <mirelunestorage/AppPrivacySettings.h>

#include <platform/testing/InMemoryDefaults.h>
#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

namespace {

using namespace mirelune;
using keelbase::AIAutomationMethod;
using keelbase::AudioInputDevice;
using keelbase::AudioInputRouteKind;
using keelbase::AutomationDependencyReadiness;
using keyvarn::ModifierFlags;
using Strings = std::vector<std::string>;

AudioInputDevice device(std::string name, std::string uid, bool preferred = false,
                        AudioInputRouteKind kind = AudioInputRouteKind::systemMicrophone) {
    AudioInputDevice d;
    d.id = uid;
    d.name = std::move(name);
    d.uid = std::move(uid);
    d.isPreferred = preferred;
    d.kind = kind;
    return d;
}

keelbase::AutomationDependencyStatus status(AutomationDependencyReadiness readiness) {
    keelbase::AutomationDependencyStatus s;
    s.readiness = readiness;
    return s;
}

keelbase::LocalTranscriptionModelState downloaded(std::string id) {
    auto state = keelbase::LocalTranscriptionModelState::missing(std::move(id));
    state.isDownloaded = true;
    return state;
}

Strings titles(const std::vector<StatusMenuEntry>& entries) {
    Strings out;
    for (const auto& entry : entries) out.push_back(entry.isSeparator ? "---" : entry.title);
    return out;
}

class StatusMenuTest : public ::testing::Test {
protected:
    StatusMenuTest() { platform::testing::ensureApplication(); }

    std::vector<StatusMenuEntry> menu() { return StatusMenuModel::build(dashboard, *defaults); }
    const StatusMenuEntry& entryTitled(const std::vector<StatusMenuEntry>& entries, const std::string& title) {
        const auto found = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.title == title; });
        EXPECT_NE(found, entries.end()) << title;
        return *found;
    }

    std::unique_ptr<platform::UserDefaults> defaults = platform::testing::inMemoryDefaults();
    std::vector<std::string> calls;
    mirelune::testing::RecordingShellDashboard dashboard{calls};
};

TEST_F(StatusMenuTest, ClicksOnTheTrayItemOpenTheMenuOrThePopover) {
    struct Case {
        TrayActivation activation;
        bool control;
        StatusItemClick click;
    };
    const Case cases[] = {
        {TrayActivation::trigger, false, StatusItemClick::menu},    {TrayActivation::trigger, true, StatusItemClick::popover},
        {TrayActivation::context, false, StatusItemClick::popover}, {TrayActivation::context, true, StatusItemClick::popover},
        {TrayActivation::middleClick, false, StatusItemClick::menu}, {TrayActivation::unknown, false, StatusItemClick::menu},
        {TrayActivation::doubleClick, false, StatusItemClick::none},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StatusItemPlacement::classify(c.activation, c.control), c.click) << int(c.activation) << " " << c.control;
    }
}

TEST_F(StatusMenuTest, DataTitlesAreCutAtThirtyCharacters) {
    struct Case {
        std::string title;
        std::string shown;
    };
    const Case cases[] = {
        {"Studio Microphone USB Audio 12", "Studio Microphone USB Audio 12"},
        {"Studio Microphone USB Audio 123", "Studio Microphone USB Audio..."},
        {"Mikrofon für Konferenzräume, groß", "Mikrofon für Konferenzräume..."},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(StatusMenuModel::menuTitle(c.title), c.shown) << c.title;
}

TEST_F(StatusMenuTest, TheMenuHasItsLinesInOrder) {
    EXPECT_EQ(titles(menu()), (Strings{"Settings…", "---", "Remote battery: unknown", "---", "Microphone Priority", "ASR Models", "---",
                                       "On-Screen Keyboard", "---", "Quit Mirelune"}));
    const auto entries = menu();
    EXPECT_EQ(entries.front().shortcut, (StatusMenuShortcut{",", ModifierFlags::control}));
    EXPECT_EQ(entries.back().shortcut, (StatusMenuShortcut{"q", ModifierFlags::control}));
}

TEST_F(StatusMenuTest, TheBatteryLineFollowsTheLevel) {
    struct Case {
        std::optional<int> level;
        const char* title;
        const char* image;
    };
    const Case cases[] = {
        {14, "Remote battery: 14%", "battery.0"},   {15, "Remote battery: 15%", "battery.25"},
        {39, "Remote battery: 39%", "battery.25"},  {40, "Remote battery: 40%", "battery.50"},
        {65, "Remote battery: 65%", "battery.75"},  {89, "Remote battery: 89%", "battery.75"},
        {90, "Remote battery: 90%", "battery.100"}, {std::nullopt, "Remote battery: unknown", "battery.0"},
    };
    for (const auto& c : cases) {
        const auto item = StatusMenuModel::batteryMenuItem(c.level);
        EXPECT_EQ(item.title, c.title);
        EXPECT_EQ(item.image, c.image);
        EXPECT_EQ(item.action, StatusMenuAction::openSiriRemoteSettings);
    }
}

TEST_F(StatusMenuTest, TheUpdateLineShowsExactlyWhenAVersionIsStored) {
    EXPECT_EQ(titles(menu()).size(), 10u);
    keelbase::MireluneUpdateAvailabilityStore::setAvailableVersion("1.2.3", *defaults);
    const auto entries = menu();
    const auto& update = entries.at(3);
    EXPECT_EQ(update.title, "Update to 1.2.3…");
    EXPECT_EQ(update.image, "arrow.down.circle.fill");
    EXPECT_EQ(update.action, StatusMenuAction::installAvailableUpdate);
}

TEST_F(StatusMenuTest, AHistoryThatCannotBeSavedOrOpenedIsShownUntilItCan) {
    struct Case {
        const char* name;
        std::optional<std::string> mirelune::testing::RecordingShellDashboard::*failure;
        std::string title;
    };
    const Case cases[] = {
        {"a save that fails", &mirelune::testing::RecordingShellDashboard::historySaveFailure, "History cannot be saved: database or disk is full"},
        {"an opening that fails", &mirelune::testing::RecordingShellDashboard::historyOpenFailure, "The history cannot be opened: database or disk is full"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dashboard.*c.failure = "database or disk is full";
        auto entries = menu();
        const auto& line = entries.at(3);
        EXPECT_EQ(line.title, c.title);
        EXPECT_EQ(line.image, "exclamationmark.triangle.fill");
        EXPECT_FALSE(line.isEnabled);
        EXPECT_EQ(line.action, StatusMenuAction::none);

        (dashboard.*c.failure).reset();
        EXPECT_EQ(titles(menu()).size(), 10u);
    }
}

TEST_F(StatusMenuTest, TheMicrophoneSubmenuListsOnlySystemMicrophones) {
    struct Case {
        const char* name;
        std::vector<AudioInputDevice> devices;
        std::optional<std::string> selected;
        Strings titles;
        std::vector<bool> on;
    };
    const auto remote = device("Mirelune Remote", "remote", true, AudioInputRouteKind::siriRemoteVirtualMicrophone);
    const Case cases[] = {
        {"only the remote's route", {remote}, std::nullopt, {"No microphone input found"}, {false}},
        {"automatic, none preferred", {remote, device("Built-in", "a"), device("Headset", "b")}, std::nullopt,
         {"Auto-detect (Built-in)", "---", "Built-in", "Headset"}, {true, false, false, false}},
        {"a preferred device names the automatic line", {device("Built-in", "a"), device("Headset", "b", true)}, "b",
         {"Auto-detect (Headset)", "---", "Built-in", "Headset"}, {false, false, false, true}},
        {"a stale selection turns nothing on", {device("Built-in", "a")}, "gone", {"Auto-detect (Built-in)", "---", "Built-in"},
         {false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dashboard.inputDevices = c.devices;
        dashboard.settings.selectedTranscriptionInputDeviceID = c.selected;
        const auto item = StatusMenuModel::microphonePriorityMenuItem(dashboard);
        EXPECT_EQ(item.title, "Microphone Priority");
        EXPECT_EQ(titles(item.submenu), c.titles);
        std::vector<bool> on;
        for (const auto& entry : item.submenu) on.push_back(entry.isOn);
        EXPECT_EQ(on, c.on);
        EXPECT_EQ(item.submenu.front().isEnabled, c.devices.size() > 1 || c.devices.front().kind == AudioInputRouteKind::systemMicrophone);
    }
    EXPECT_EQ(StatusMenuModel::automaticMicrophoneTitle({}), "Auto-detect");
}

TEST_F(StatusMenuTest, ChoosingAMicrophoneWritesTheSettingsBack) {
    mirelune::testing::ScriptedAlertPresenter alerts;
    StatusMenuActions actions(dashboard, alerts, {});
    dashboard.settings.selectedTranscriptionInputDeviceID = "a";
    actions.perform({.action = StatusMenuAction::selectMicrophone, .representedObject = "b"});
    EXPECT_EQ(dashboard.settings.selectedTranscriptionInputDeviceID, "b");
    actions.perform({.action = StatusMenuAction::selectMicrophone});
    EXPECT_EQ(dashboard.settings.selectedTranscriptionInputDeviceID, "b");
    actions.perform({.action = StatusMenuAction::selectAutomaticMicrophone});
    EXPECT_EQ(dashboard.settings.selectedTranscriptionInputDeviceID, std::nullopt);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "setSonatraSettings"), 2);
}

TEST_F(StatusMenuTest, TheModelSubmenuListsInstalledRunnableModelsAndTheUnloadLine) {
    dashboard.modelStates = {{"apple-speech", downloaded("apple-speech")},
                             {"sensevoice-small", downloaded("sensevoice-small")},
                             {"openai-whisper-tiny", keelbase::LocalTranscriptionModelState::missing("openai-whisper-tiny")}};
    dashboard.settings.selectedTranscriptionProviderID = "sensevoice";
    EXPECT_EQ(titles(StatusMenuModel::asrModelsMenuItem(dashboard).submenu), (Strings{"System Speech (pocketsphinx)", "SenseVoice Small"}));

    dashboard.loadedModels = {"sensevoice-small"};
    dashboard.loadedMemory = "1.23 GB";
    const auto item = StatusMenuModel::asrModelsMenuItem(dashboard);
    ASSERT_EQ(item.submenu.size(), 4u);
    EXPECT_EQ(item.submenu[0].image, "waveform");
    EXPECT_EQ(item.submenu[1].image, "memorychip");
    EXPECT_TRUE(item.submenu[1].isOn);
    EXPECT_EQ(item.submenu[1].representedObject, "sensevoice");
    EXPECT_EQ(item.submenu[3].title, "Unload (1.23 GB)");
    EXPECT_EQ(item.submenu[3].action, StatusMenuAction::unloadASRModels);

    dashboard.modelStates.clear();
    const auto empty = StatusMenuModel::asrModelsMenuItem(dashboard);
    EXPECT_EQ(titles(empty.submenu), Strings{"No installed ASR models"});
    EXPECT_FALSE(empty.submenu[0].isEnabled);
}

TEST_F(StatusMenuTest, OnlyADownloadedModelOfAKnownFormatCanBeSelected) {
    auto row = keelbase::SonatraDefaults::transcriptionProviders().front();
    dashboard.modelStates = {{row.backend.localModel()->id, downloaded(row.backend.localModel()->id)}};
    EXPECT_TRUE(StatusMenuModel::canSelectASRProvider(row, dashboard));
    auto unknownFormat = row;
    auto local = *row.backend.localModel();
    local.artifactFormat = keelbase::LocalTranscriptionArtifactFormat::unknown;
    unknownFormat.backend.value = local;
    EXPECT_FALSE(StatusMenuModel::canSelectASRProvider(unknownFormat, dashboard));
    dashboard.modelStates.clear();
    EXPECT_FALSE(StatusMenuModel::canSelectASRProvider(row, dashboard));
}

TEST_F(StatusMenuTest, AModelThatMayNotFitIsSelectedOnlyThroughTheWarningsSecondButton) {
    struct Case {
        const char* name;
        std::optional<keelbase::LocalModelMemoryAssessment> assessment;
        std::vector<int> answers;
        bool warned;
        bool selected;
    };
    const Case cases[] = {
        {"no assessment", std::nullopt, {}, false, true},
        {"enough memory", keelbase::LocalModelMemoryAssessment(1000, 5000), {}, false, true},
        {"short, cancel", keelbase::LocalModelMemoryAssessment(1000, 100), {0}, true, false},
        {"short, dismissed", keelbase::LocalModelMemoryAssessment(1000, 100), {-1}, true, false},
        {"short, continue", keelbase::LocalModelMemoryAssessment(1000, 100), {1}, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        dashboard.settings.selectedTranscriptionProviderID = "before";
        dashboard.modelStates = {{"sensevoice-small", downloaded("sensevoice-small")}};
        dashboard.assessment = c.assessment;
        mirelune::testing::ScriptedAlertPresenter alerts;
        alerts.answers = c.answers;
        StatusMenuActions actions(dashboard, alerts, {});
        actions.perform({.action = StatusMenuAction::selectASRModel, .representedObject = "sensevoice"});
        EXPECT_EQ(calls.front(), "assess(sensevoice-small)");
        EXPECT_EQ(alerts.shown.size(), c.warned ? 1u : 0u);
        if (c.warned) {
            EXPECT_EQ(alerts.shown[0].buttons, (Strings{keelbase::LocalModelMemoryWarningText::cancelButton(),
                                                        keelbase::LocalModelMemoryWarningText::continueButton()}));
        }
        EXPECT_EQ(dashboard.settings.selectedTranscriptionProviderID, c.selected ? "sensevoice" : "before");
    }
}

TEST_F(StatusMenuTest, ACloudOrUninstalledRowIsNeverSelectedFromTheMenu) {
    mirelune::testing::ScriptedAlertPresenter alerts;
    StatusMenuActions actions(dashboard, alerts, {});
    dashboard.settings.selectedTranscriptionProviderID = "before";
    for (const char* id : {"openai-whisper-tiny", "no-such-row", "deepgram"}) {
        actions.perform({.action = StatusMenuAction::selectASRModel, .representedObject = id});
    }
    EXPECT_EQ(dashboard.settings.selectedTranscriptionProviderID, "before");
    EXPECT_TRUE(calls.empty());
}

TEST_F(StatusMenuTest, TheAutomationSubmenuHoldsConfiguredReadyMethods) {
    struct Case {
        const char* name;
        bool fullPrivacy;
        std::vector<AIAutomationMethod> configured;
        AutomationDependencyReadiness computerUse;
        AutomationDependencyReadiness storedComputerUse;
        std::optional<Strings> items;
        Strings rechecks;
    };
    using enum AutomationDependencyReadiness;
    const std::vector<AIAutomationMethod> all{AIAutomationMethod::computerUse, AIAutomationMethod::browserUse,
                                              AIAutomationMethod::scriptAutomation};
    const Case cases[] = {
        {"all ready", false, all, ready, unknown, Strings{"Computer Use", "Script Automation"}, {"recheck(browserUse)"}},
        {"full privacy", true, all, ready, unknown, std::nullopt, {}},
        {"nothing configured", false, {}, ready, unknown, std::nullopt, {"recheck(browserUse)"}},
        {"not yet known, stored status used", false, all, unknown, ready, Strings{"Computer Use", "Script Automation"},
         {"recheck(browserUse)"}},
        {"unknown everywhere is re-checked and left out", false, {AIAutomationMethod::computerUse}, unknown, unknown, std::nullopt,
         {"recheck(computerUse)", "recheck(browserUse)"}},
        {"needs permissions", false, all, needsPermissions, unknown, Strings{"Script Automation"}, {"recheck(browserUse)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        mirelunestorage::AppPrivacySettings::setFullPrivacyModeEnabled(c.fullPrivacy, *defaults);
        dashboard.configuredMethods = c.configured;
        dashboard.computerUseStatus = status(c.computerUse);
        dashboard.browserUseStatus = status(unknown);
        dashboard.settings.automationConfiguration.computerUse.dependencyStatus = status(c.storedComputerUse);
        dashboard.settings.automationConfiguration.browserUse.dependencyStatus = status(unknown);
        const auto item = StatusMenuModel::aiAutomationMenuItem(dashboard, *defaults);
        ASSERT_EQ(item.has_value(), c.items.has_value());
        if (item) {
            EXPECT_EQ(titles(item->submenu), *c.items);
        }
        EXPECT_EQ(calls, c.rechecks);
    }
}

TEST_F(StatusMenuTest, AnAutomationLineStartsItsMethod) {
    mirelune::testing::ScriptedAlertPresenter alerts;
    StatusMenuActions actions(dashboard, alerts, {});
    const auto item = StatusMenuModel::aiAutomationMethodMenuItem(AIAutomationMethod::browserUse, dashboard);
    EXPECT_EQ(item.image, "globe");
    actions.perform(item);
    actions.perform({.action = StatusMenuAction::triggerAIAutomation, .representedObject = "teleport"});
    actions.perform({.action = StatusMenuAction::triggerAIAutomation});
    EXPECT_EQ(calls, Strings{"automation(browserUse)"});
}

TEST_F(StatusMenuTest, TheKeyboardLineTakesItsShortcutFromTheStoredKey) {
    struct Case {
        const char* name;
        std::optional<keyvarn::ShortcutKey> shortcut;
        std::optional<StatusMenuShortcut> shown;
    };
    const Case cases[] = {
        {"no shortcut", std::nullopt, std::nullopt},
        {"a key", keyvarn::ShortcutKey(keyvarn::ShortcutKey::Input::keyboard(40), ModifierFlags::command | ModifierFlags::shift, {}),
         StatusMenuShortcut{"k", ModifierFlags::command | ModifierFlags::shift}},
        {"a mouse button has no key equivalent", keyvarn::ShortcutKey(keyvarn::ShortcutKey::Input::mouseButton(4), ModifierFlags::command, {}),
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dashboard.tappelinShortcut = c.shortcut;
        dashboard.tappelinActive = c.shortcut.has_value();
        const auto item = StatusMenuModel::tappelinMenuItem(dashboard);
        EXPECT_EQ(item.shortcut, c.shown);
        EXPECT_EQ(item.isOn, dashboard.tappelinActive);
        EXPECT_EQ(item.image, "keyboard");
    }
}

TEST_F(StatusMenuTest, TheMenuAndPopoverOpenBesideTheIconInsideTheScreen) {
    const QRect screen(0, 0, 1920, 1080);
    const QSize popover(200, 490);
    struct Case {
        const char* name;
        std::optional<QRect> icon;
        QPoint pointer;
        QPoint expected;
    };
    const Case cases[] = {
        {"icon at the top: below it, centred", QRect(900, 0, 24, 24), {}, QPoint(812, 24)},
        {"icon at the bottom: above it", QRect(900, 1056, 24, 24), {}, QPoint(812, 566)},
        {"kept inside the right edge", QRect(1900, 0, 20, 24), {}, QPoint(1720, 24)},
        {"unknown geometry: at the pointer", std::nullopt, QPoint(300, 200), QPoint(300, 200)},
        {"pointer near the corner", std::nullopt, QPoint(1910, 1070), QPoint(1720, 590)},
    };
    for (const auto& c : cases) EXPECT_EQ(StatusItemPlacement::anchor(c.icon, c.pointer, screen, popover), c.expected) << c.name;
}

TEST_F(StatusMenuTest, APopoverClickRightAfterAnOutsideCloseIsThatSameClick) {
    PopoverReopenGate gate;
    EXPECT_TRUE(gate.allowsOpening(100));
    gate.closedByOutsidePress(100);
    EXPECT_FALSE(gate.allowsOpening(100.05));
    EXPECT_FALSE(gate.allowsOpening(100.3));
    EXPECT_TRUE(gate.allowsOpening(100.31));
}

}  // namespace
