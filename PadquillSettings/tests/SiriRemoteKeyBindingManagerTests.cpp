#include <padquillsettings/SiriRemoteKeyBindingManager.h>

#include <mirelunestorage/StorageKeys.h>

#include <platform/testing/InMemoryDefaults.h>
#include <platform/testing/ScriptedWorkspace.h>
#include <platform/testing/Testing.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <base/JsonCoding.h>

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace padquillsettings {

void PrintTo(const RemoteAction& action, std::ostream* out);

namespace {

using keelbase::RemoteCommand;
using platform::testing::bytes;
const auto& keys = mirelunestorage::StorageKeys;

// Three profiles, ten bindings; "com.example.Mail" has an entry a newer version wrote.
constexpr const char* storedBindings = R"({
  "global": {"select": {"systemAction": "Play / Pause Media"}, "up": {"toggleTappelin": true},
             "home": {"inherited": true}, "mute": {"transcription": {}}},
  "org.gnome.TextEditor": {"select": {"inherited": true}, "up": {"none": true}, "futureButton": {"none": true}},
  "com.example.Mail": {"select": {"aiAutomation": {"method": "teleport"}}, "down": {"aiAutomation": {"method": "browserUse"}},
                       "up": {"transcription": {"promptID": "p1"}}}
})";
constexpr const char* storedFlags = R"({"global": {"select": true, "back": false},
  "org.gnome.TextEditor": {"select": false, "back": "maybe"}, "unlisted.app": {"home": false}})";

base::Json storedJson(const platform::UserDefaults& defaults, const std::string& name) {
    const auto data = defaults.data(name);
    if (!data) return nullptr;
    return base::parseJson(std::string(data->begin(), data->end()));
}

class SiriRemoteKeyBindingManagerTest : public ::testing::Test {
protected:
    SiriRemoteKeyBindingManagerTest() { platform::ui::testing::ensureWidgetApplication(); }

    void store(const char* bindings, const char* flags = nullptr) {
        if (bindings) defaults->setData(std::string(keys.profileBindings.name()), bytes(bindings));
        if (flags) defaults->setData(std::string(keys.profileOriginalActionsEnabled.name()), bytes(flags));
    }
    SiriRemoteKeyBindingManager& make() {
        manager = std::make_unique<SiriRemoteKeyBindingManager>(*defaults, workspace);
        return *manager;
    }

    std::unique_ptr<platform::UserDefaults> defaults = platform::testing::inMemoryDefaults();
    platform::testing::ScriptedWorkspace workspace;
    std::unique_ptr<SiriRemoteKeyBindingManager> manager;
};

TEST_F(SiriRemoteKeyBindingManagerTest, LookupsFallBackToGlobal) {
    store(storedBindings, storedFlags);
    defaults->setDoubleMap(std::string(keys.profileCursorSpeeds.name()), {{"global", 1.5}, {"org.gnome.TextEditor", 0}, {"com.example.Mail", -1}});
    ::testing::internal::CaptureStdout();
    auto& bindings = make();
    ::testing::internal::GetCapturedStdout();
    const std::string editor = "org.gnome.TextEditor";
    const std::string mail = "com.example.Mail";
    struct Case {
        const char* name;
        RemoteCommand command;
        std::optional<std::string> profile;
        RemoteAction expected;
    };
    const Case cases[] = {
        {"inherited entry takes the global one", RemoteCommand::select, editor, RemoteAction::systemAction(SystemActionType::playPause)},
        {"inherited entry without a global one", RemoteCommand::home, std::nullopt, RemoteAction::inherited()},
        {"own entry", RemoteCommand::up, editor, RemoteAction::none()},
        {"missing entry takes the global one", RemoteCommand::mute, editor, RemoteAction::transcription()},
        {"missing everywhere", RemoteCommand::power, editor, RemoteAction::none()},
        {"no application reads global", RemoteCommand::up, std::nullopt, RemoteAction::toggleTappelin()},
        {"global reads global", RemoteCommand::up, "global", RemoteAction::toggleTappelin()},
        {"global holding inherited", RemoteCommand::home, "global", RemoteAction::inherited()},
        {"unknown application", RemoteCommand::select, "unknown.app", RemoteAction::systemAction(SystemActionType::playPause)},
        {"unreadable entry reads as absent", RemoteCommand::select, mail, RemoteAction::systemAction(SystemActionType::playPause)},
        {"readable entries beside it", RemoteCommand::down, mail, RemoteAction::aiAutomation(keelbase::AIAutomationMethod::browserUse)},
        {"a prompt id", RemoteCommand::up, mail, RemoteAction::transcription("p1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bindings.action(c.command, c.profile), c.expected);
    }

    struct FlagCase {
        const char* name;
        RemoteCommand command;
        std::optional<std::string> profile;
        bool expected;
    };
    const FlagCase flags[] = {
        {"application false wins over global true", RemoteCommand::select, editor, false},
        {"unreadable application flag takes global", RemoteCommand::back, editor, false},
        {"global", RemoteCommand::select, std::nullopt, true},
        {"nothing stored", RemoteCommand::power, editor, true},
    };
    for (const FlagCase& c : flags) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bindings.isOriginalActionEnabled(c.command, c.profile), c.expected);
    }
    EXPECT_FALSE(bindings.isOriginalActionEnabled(RemoteCommand::back));

    EXPECT_EQ(bindings.cursorSpeed("unknown.app"), 1.5);
    EXPECT_EQ(bindings.cursorSpeed(editor), 0);
    EXPECT_EQ(bindings.cursorSpeed(mail), -1);
    bindings.setCursorSpeed(-2, "global");
    EXPECT_EQ(bindings.cursorSpeed("unknown.app"), -2);
    EXPECT_EQ(SiriRemoteKeyBindingManager(*platform::testing::inMemoryDefaults(), workspace).cursorSpeed("x"), 1.0);
}

TEST_F(SiriRemoteKeyBindingManagerTest, StoredActionIsTheProfilesOwnEntry) {
    store(storedBindings);
    ::testing::internal::CaptureStdout();
    auto& bindings = make();
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(bindings.storedAction(RemoteCommand::select, "org.gnome.TextEditor"), RemoteAction::inherited());
    EXPECT_EQ(bindings.storedAction(RemoteCommand::up, "org.gnome.TextEditor"), RemoteAction::none());
    EXPECT_EQ(bindings.storedAction(RemoteCommand::mute, "org.gnome.TextEditor"), RemoteAction::inherited());
    EXPECT_EQ(bindings.storedAction(RemoteCommand::select, "com.example.Mail"), RemoteAction::inherited());
    EXPECT_EQ(bindings.storedAction(RemoteCommand::home, "global"), RemoteAction::inherited());
    EXPECT_EQ(bindings.storedAction(RemoteCommand::power, "global"), RemoteAction::none());
}

// One entry a newer version wrote must not cost the others, nor bring the legacy bindings back.
TEST_F(SiriRemoteKeyBindingManagerTest, UnreadableEntriesAreKeptAndWrittenBack) {
    store(storedBindings, storedFlags);
    defaults->setData(std::string(keys.legacyKeyBindings.name()), bytes(R"({"power": {"keyCode": 12, "modifierFlags": 0}})"));
    ::testing::internal::CaptureStdout();
    auto& bindings = make();
    const std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("Failed to decode profile bindings: com.example.Mail select: "), std::string::npos) << printed;
    EXPECT_NE(printed.find("Failed to decode profile original actions: org.gnome.TextEditor back: "), std::string::npos) << printed;

    bindings.setAction(RemoteAction::toggleTappelin(), RemoteCommand::back, "org.gnome.TextEditor");
    base::Json expected = base::parseJson(storedBindings);
    expected["org.gnome.TextEditor"]["back"] = {{"toggleTappelin", true}};
    EXPECT_EQ(platform::testing::withSortedKeys(storedJson(*defaults, std::string(keys.profileBindings.name()))),
              platform::testing::withSortedKeys(expected));
    EXPECT_EQ(platform::testing::withSortedKeys(storedJson(*defaults, std::string(keys.profileOriginalActionsEnabled.name()))),
              platform::testing::withSortedKeys(base::parseJson(storedFlags)));
    EXPECT_EQ(bindings.action(RemoteCommand::power, std::nullopt), RemoteAction::none());

    // Setting the unreadable button replaces what was kept.
    bindings.setAction(RemoteAction::none(), RemoteCommand::select, "com.example.Mail");
    expected["com.example.Mail"]["select"] = {{"none", true}};
    EXPECT_EQ(platform::testing::withSortedKeys(storedJson(*defaults, std::string(keys.profileBindings.name()))),
              platform::testing::withSortedKeys(expected));
}

TEST_F(SiriRemoteKeyBindingManagerTest, BrokenGlobalProfileKeepsLegacyBindingsUnused) {
    struct Case {
        const char* name;
        const char* bindings;
    };
    const Case cases[] = {
        {"global not an object", R"({"global": 5, "org.gnome.TextEditor": {"up": {"none": true}}})"},
        {"global with an unreadable entry", R"({"global": {"up": {"shortcut": 1}}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        defaults = platform::testing::inMemoryDefaults();
        store(c.bindings);
        defaults->setData(std::string(keys.legacyKeyBindings.name()),
                          bytes(R"({"up": {"input": {"type": "keyboard", "value": 12}, "modifierFlags": 0, "sidedModifiers": 0}})"));
        ::testing::internal::CaptureStdout();
        auto& bindings = make();
        ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(bindings.action(RemoteCommand::up, std::nullopt), RemoteAction::none());
        bindings.setCursorSpeed(2, "global");
        EXPECT_EQ(platform::testing::withSortedKeys(storedJson(*defaults, std::string(keys.profileBindings.name()))),
                  platform::testing::withSortedKeys(base::parseJson(c.bindings)));
    }
}

TEST_F(SiriRemoteKeyBindingManagerTest, LegacyBindingsServeAsGlobal) {
    const char* legacy = R"({"up": {"input": {"type": "keyboard", "value": 126}, "modifierFlags": 0, "sidedModifiers": 0},
                             "select": {"input": {"type": "keyboard", "value": 36}, "modifierFlags": 1048576, "sidedModifiers": 0}})";
    defaults->setData(std::string(keys.legacyKeyBindings.name()), bytes(legacy));
    defaults->setBoolMap(std::string(keys.legacyOriginalActionsEnabled.name()), {{"select", false}});
    auto& bindings = make();
    EXPECT_EQ(bindings.action(RemoteCommand::up, std::nullopt), RemoteAction::shortcut({126, 0, {}}));
    EXPECT_EQ(bindings.shortcut(RemoteCommand::select), keyvarn::ShortcutKey(36, 0x100000, {}));
    EXPECT_EQ(bindings.action(RemoteCommand::down, "some.app"), RemoteAction::none());
    EXPECT_FALSE(bindings.isOriginalActionEnabled(RemoteCommand::select, "some.app"));
    EXPECT_FALSE(defaults->contains(std::string(keys.profileBindings.name())));  // nothing written at creation

    bindings.setShortcut(std::nullopt, RemoteCommand::down);
    const base::Json stored = storedJson(*defaults, std::string(keys.profileBindings.name()));
    EXPECT_EQ(stored["global"]["up"], base::encode(RemoteAction::shortcut({126, 0, {}})));
    EXPECT_EQ(stored["global"]["down"], base::parseJson(R"({"none": true})"));
    EXPECT_EQ(storedJson(*defaults, std::string(keys.profileOriginalActionsEnabled.name())), base::parseJson(R"({"global": {"select": false}})"));
    EXPECT_EQ(defaults->data(std::string(keys.legacyKeyBindings.name())), bytes(legacy));

    // Once "global" is stored the legacy table is ignored.
    defaults->setData(std::string(keys.legacyKeyBindings.name()), bytes(R"({"power": {"keyCode": 1}})"));
    SiriRemoteKeyBindingManager reloaded(*defaults, workspace);
    EXPECT_EQ(reloaded.action(RemoteCommand::power, std::nullopt), RemoteAction::none());
    EXPECT_EQ(reloaded.action(RemoteCommand::up, std::nullopt), RemoteAction::shortcut({126, 0, {}}));
}

TEST_F(SiriRemoteKeyBindingManagerTest, StoredDataThatIsNoJSONObjectIsReplaced) {
    struct Case {
        const char* bindings;
        const char* legacy;
        std::string printed;
        RemoteAction up;
    };
    const Case cases[] = {
        {"not json", R"({"up": {"input": {"type": "keyboard", "value": 126}, "modifierFlags": 0, "sidedModifiers": 0}})", "Failed to decode profile bindings: ", RemoteAction::shortcut({126, 0, {}})},
        {"[1, 2]", nullptr, "Failed to decode profile bindings: ", RemoteAction::none()},
        {R"({"global": {}})", "broken", "", RemoteAction::none()},
        {nullptr, "broken", "Failed to decode legacy key bindings: ", RemoteAction::none()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bindings ? c.bindings : "absent");
        defaults = platform::testing::inMemoryDefaults();
        store(c.bindings);
        if (c.legacy) defaults->setData(std::string(keys.legacyKeyBindings.name()), bytes(c.legacy));
        ::testing::internal::CaptureStdout();
        auto& bindings = make();
        const std::string printed = ::testing::internal::GetCapturedStdout();
        if (c.printed.empty()) {
            EXPECT_EQ(printed, "");
        } else {
            EXPECT_EQ(printed.rfind(c.printed, 0), 0u) << printed;
        }
        EXPECT_EQ(bindings.action(RemoteCommand::up, std::nullopt), c.up);
        bindings.setCursorSpeed(1, "global");
        base::Json global = base::Json::object();
        if (!c.up.is<RemoteAction::None>()) global["up"] = base::encode(c.up);
        EXPECT_EQ(storedJson(*defaults, std::string(keys.profileBindings.name())), (base::Json{{"global", global}}));
    }
}

TEST_F(SiriRemoteKeyBindingManagerTest, ProfilesAreAddedOnceAndRemovedWithTheirTables) {
    auto& bindings = make();
    QSignalSpy listChanges(&bindings, &SiriRemoteKeyBindingManager::customProfileAppBundleIDsChanged);
    bindings.addProfile("org.gnome.TextEditor");
    for (RemoteCommand command : base::allCases<RemoteCommand>())
        EXPECT_EQ(bindings.storedAction(command, "org.gnome.TextEditor"), RemoteAction::inherited());
    EXPECT_EQ(storedJson(*defaults, std::string(keys.profileBindings.name()))["org.gnome.TextEditor"].size(), 13u);
    bindings.setAction(RemoteAction::toggleTappelin(), RemoteCommand::up, "org.gnome.TextEditor");
    bindings.addProfile("org.gnome.TextEditor");
    EXPECT_EQ(bindings.customProfileAppBundleIDs(), std::vector<std::string>{"org.gnome.TextEditor"});
    EXPECT_EQ(bindings.action(RemoteCommand::up, "org.gnome.TextEditor"), RemoteAction::toggleTappelin());
    EXPECT_EQ(listChanges.count(), 1);

    // An id that is not listed still loses whatever is stored under it.
    bindings.setAction(RemoteAction::none(), RemoteCommand::up, "unlisted.app");
    bindings.setOriginalActionEnabled(false, RemoteCommand::up, "unlisted.app");
    bindings.setCursorSpeed(3, "unlisted.app");
    bindings.removeProfile("unlisted.app");
    EXPECT_FALSE(storedJson(*defaults, std::string(keys.profileBindings.name())).contains("unlisted.app"));
    EXPECT_FALSE(storedJson(*defaults, std::string(keys.profileOriginalActionsEnabled.name())).contains("unlisted.app"));
    EXPECT_FALSE(defaults->doubleMap(std::string(keys.profileCursorSpeeds.name()))->contains("unlisted.app"));
    EXPECT_EQ(bindings.customProfileAppBundleIDs(), std::vector<std::string>{"org.gnome.TextEditor"});

    bindings.removeProfile("org.gnome.TextEditor");
    EXPECT_EQ(bindings.customProfileAppBundleIDs(), std::vector<std::string>{});
    EXPECT_EQ(defaults->stringArray(std::string(keys.customProfiles.name())), std::vector<std::string>{});
    EXPECT_EQ(bindings.action(RemoteCommand::up, "org.gnome.TextEditor"), RemoteAction::none());
}

TEST_F(SiriRemoteKeyBindingManagerTest, FollowsTheFrontmostApplication) {
    workspace.frontmost = platform::RunningApplication{"org.gnome.TextEditor", "Text Editor", 42};
    auto& bindings = make();
    EXPECT_EQ(bindings.activeAppBundleID(), "org.gnome.TextEditor");
    EXPECT_EQ(bindings.activeAppName(), "Text Editor");
    QSignalSpy idChanges(&bindings, &SiriRemoteKeyBindingManager::activeAppBundleIDChanged);
    QSignalSpy nameChanges(&bindings, &SiriRemoteKeyBindingManager::activeAppNameChanged);

    workspace.activate(platform::RunningApplication{"org.gnome.Nautilus", "Files", 7});
    EXPECT_EQ(bindings.activeAppBundleID(), "org.gnome.TextEditor");  // not before the main loop runs
    platform::testing::processEvents();
    EXPECT_EQ(bindings.activeAppBundleID(), "org.gnome.Nautilus");
    EXPECT_EQ(bindings.activeAppName(), "Files");
    EXPECT_EQ(idChanges.count(), 1);
    EXPECT_EQ(nameChanges.count(), 1);

    workspace.activate(std::nullopt);
    workspace.activate(platform::RunningApplication{"org.gnome.Nautilus", "Files", 7});
    platform::testing::processEvents();
    EXPECT_EQ(bindings.activeAppBundleID(), "org.gnome.Nautilus");
    EXPECT_EQ(idChanges.count(), 1);
    EXPECT_EQ(nameChanges.count(), 1);

    QSignalSpy bindingChanges(&bindings, &SiriRemoteKeyBindingManager::profileBindingsChanged);
    bindings.setAction(RemoteAction::none(), RemoteCommand::up, "global");
    bindings.setAction(RemoteAction::none(), RemoteCommand::up, "global");
    EXPECT_EQ(bindingChanges.count(), 2);
}

}  // namespace
}  // namespace padquillsettings
