#include "BindingsFixture.h"

#include <padquillsettings/AddAppProfileView.h>
#include <padquillsettings/CommandBindingRow.h>
#include <padquillsettings/PadquillSettingsNavigation.h>
#include <padquillsettings/PadquillSettingsPage.h>
#include <padquillsettings/testing/FakePadquillSettingsModel.h>

#include <base/Text.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using keelbase::RemoteCommand;
using padquillsettings::AddAppProfileView;
using padquillsettings::CommandBindingRow;
using padquillsettings::InstalledApp;
using padquillsettings::PadquillSettingsPage;
using padquillsettings::RemoteAction;
using Strings = std::vector<std::string>;

constexpr const char* editor = "org.gnome.TextEditor";

TEST(BindingRowTest, TheCheckboxWritesOnlyTheSelectedProfileAndDimsTheLabel) {
    padquillsettings::testing::BindingsFixture fixture;
    fixture.store.addProfile(editor);
    CommandBindingRow row{RemoteCommand::home, editor, "tv", &fixture.store, false, {}, {}};
    EXPECT_TRUE(row.nativeBehaviour().get()) << "neither profile has a flag";
    EXPECT_EQ(row.labelOpacity(), 1.0);

    fixture.store.setOriginalActionEnabled(false, RemoteCommand::home, "global");
    EXPECT_FALSE(row.nativeBehaviour().get()) << "the global flag shows through";
    EXPECT_EQ(row.labelOpacity(), 0.5);

    row.nativeBehaviour().set(true);
    EXPECT_TRUE(fixture.store.isOriginalActionEnabled(RemoteCommand::home, std::string(editor)));
    EXPECT_FALSE(fixture.store.isOriginalActionEnabled(RemoteCommand::home, std::string("global")));
    row.nativeBehaviour().set(false);
    EXPECT_FALSE(row.nativeBehaviour().get());
    EXPECT_EQ(row.labelOpacity(), 0.5);
}

TEST(BindingRowTest, AnApplicationRowReadsItsOwnEntryAndWritesIt) {
    padquillsettings::testing::BindingsFixture fixture;
    fixture.store.addProfile(editor);
    const auto sleep = RemoteAction::systemAction(padquillsettings::SystemActionType::sleep);
    fixture.store.setAction(sleep, RemoteCommand::mute, "global");
    CommandBindingRow row{RemoteCommand::mute, editor, "speaker.slash.fill", &fixture.store, false, {}, {}};
    EXPECT_EQ(row.action().get(), RemoteAction::inherited());
    row.action().set(RemoteAction::toggleTappelin());
    EXPECT_EQ(fixture.store.action(RemoteCommand::mute, std::string(editor)), RemoteAction::toggleTappelin());
    EXPECT_EQ(fixture.store.action(RemoteCommand::mute, std::string("global")), sleep);
}

TEST(BindingRowTest, TheCardBrightensWhileHovered) {
    CommandBindingRow row;
    EXPECT_EQ(row.fillOpacity(), 0.02);
    EXPECT_EQ(row.strokeOpacity(), 0.04);
    row.isHovered = true;
    EXPECT_EQ(row.fillOpacity(), 0.08);
    EXPECT_EQ(row.strokeOpacity(), 0.15);
}

TEST(AddApplicationSheetTest, TheFilterMatchesNamesAndIdsInAnyLetterCase) {
    base::setCollationLocale("en_US");
    AddAppProfileView sheet;
    EXPECT_TRUE(sheet.isLoading);
    sheet.finishLoading({{"Text Editor", "org.gnome.TextEditor", "/a"},
                         {"Files", "org.gnome.Nautilus", "/b"},
                         {"Café", "com.example.Cafe", "/c"},
                         {"Firefox", "firefox-esr", "/d"}});
    EXPECT_FALSE(sheet.isLoading);
    const auto names = [&] {
        Strings shown;
        for (const auto& app : sheet.filteredApps()) shown.push_back(app.name);
        return shown;
    };
    struct Case {
        const char* search;
        Strings shown;
    };
    const Case cases[] = {
        {"", {"Text Editor", "Files", "Café", "Firefox"}},
        {"EDIT", {"Text Editor"}},
        {"org.gnome", {"Text Editor", "Files"}},
        {"fi", {"Files", "Firefox"}},
        {"CAFÉ", {"Café"}},
        {"zzz", {}},
        {"", {"Text Editor", "Files", "Café", "Firefox"}},
    };
    for (const auto& c : cases) {
        sheet.searchText = c.search;
        EXPECT_EQ(names(), c.shown) << '"' << c.search << '"';
    }
    sheet.searchText = "cafe";
    EXPECT_EQ(names(), (Strings{"Café"})) << "the id matches without the accent";
    sheet.searchText = "Cafè";
    EXPECT_EQ(names(), Strings{}) << "accents count";
    base::setCollationLocale("");
}

class BindingsPageTest : public ::testing::Test {
protected:
    std::vector<std::string> pickerLines() const {
        Strings lines;
        for (const auto& entry : page.pickerEntries()) lines.push_back(entry.isDivider ? "—" : entry.title + " = " + entry.tag);
        return lines;
    }

    padquillsettings::testing::BindingsFixture fixture;
    padquillsettings::testing::FakePadquillSettingsModel model;
    PadquillSettingsPage page{model, fixture.store};
};

TEST_F(BindingsPageTest, FirstDisplayAndThePicker) {
    EXPECT_EQ(page.selectedProfile(), "global");
    EXPECT_FALSE(page.showsDeleteButton());
    EXPECT_FALSE(page.showingAddAppSheet());
    EXPECT_EQ(page.hoveredCommand(), std::nullopt);
    EXPECT_EQ(page.profileDescription(),
              "Bindings of the global profile. Application profiles use the global binding for every button they do not set.");
    EXPECT_EQ(pickerLines(), (Strings{"Global (All Applications) = global", "—", "Add Application… = add_new_profile_sentinel"}));
    EXPECT_EQ(padquillsettings::PadquillSettingsNavigation::title(), "Remote");

    fixture.run(editor, "Text Editor");
    fixture.store.addProfile(editor);
    fixture.store.addProfile("unknown.app");
    EXPECT_EQ(pickerLines(), (Strings{"Global (All Applications) = global", "—", "Text Editor = org.gnome.TextEditor",
                                      "unknown.app = unknown.app", "—", "Add Application… = add_new_profile_sentinel"}));

    const auto rows = page.rows();
    ASSERT_EQ(rows.size(), 13u);
    Strings order, icons;
    for (const auto& row : rows) {
        order.push_back(keelbase::id(row.command));
        icons.push_back(row.iconName);
        EXPECT_EQ(row.appBundleID, "global");
    }
    EXPECT_EQ(order, (Strings{"up", "down", "left", "right", "select", "back", "home", "playPause", "volumeUp", "volumeDown",
                              "microphoneHold", "mute", "power"}));
    EXPECT_EQ(icons, (Strings{"arrow.up", "arrow.down", "arrow.left", "arrow.right", "hand.tap.fill", "chevron.left", "tv", "playpause.fill",
                              "plus", "minus", "mic.fill", "speaker.slash.fill", "power"}));
}

TEST_F(BindingsPageTest, TheSentinelOpensTheSheetAndKeepsTheSelection) {
    fixture.run(editor, "Text Editor");
    fixture.store.addProfile(editor);
    page.select(editor);
    page.select(PadquillSettingsPage::addNewProfileSentinel);
    EXPECT_TRUE(page.showingAddAppSheet());
    EXPECT_EQ(page.selectedProfile(), editor);
    page.cancelAddApplication();
    EXPECT_FALSE(page.showingAddAppSheet());
    EXPECT_EQ(page.selectedProfile(), editor);

    page.select(PadquillSettingsPage::addNewProfileSentinel);
    page.addApplication({"Files", "org.gnome.Nautilus", "/usr/share/applications/org.gnome.Nautilus.desktop"});
    EXPECT_FALSE(page.showingAddAppSheet());
    EXPECT_EQ(page.selectedProfile(), "org.gnome.Nautilus");
    EXPECT_EQ(fixture.store.customProfileAppBundleIDs(), (Strings{editor, "org.gnome.Nautilus"}));
    EXPECT_TRUE(page.showsDeleteButton());
    EXPECT_EQ(page.rows().front().action().get(), RemoteAction::inherited()) << "a new profile falls back to the global bindings";

    page.select(PadquillSettingsPage::addNewProfileSentinel);
    page.addApplication({"Text Editor", editor, "/x"});
    EXPECT_EQ(page.selectedProfile(), editor) << "an application that has a profile is selected again";
    EXPECT_EQ(fixture.store.customProfileAppBundleIDs().size(), 2u);
}

TEST_F(BindingsPageTest, DeletingReturnsToGlobalAndDropsTheEntry) {
    fixture.run(editor, "Text Editor");
    fixture.store.addProfile(editor);
    page.select(editor);
    EXPECT_EQ(page.profileDescription(),
              "Bindings of Text Editor. Application profiles use the global binding for every button they do not set.");
    page.deleteSelectedProfile();
    EXPECT_EQ(page.selectedProfile(), "global");
    EXPECT_TRUE(fixture.store.customProfileAppBundleIDs().empty());
    EXPECT_EQ(pickerLines().size(), 3u);
}

TEST_F(BindingsPageTest, CursorSpeedPercentAndReset) {
    fixture.store.addProfile(editor);
    struct Case {
        double speed;
        const char* shown;
    };
    for (const Case& c : {Case{1.0, "100%"}, Case{0.1, "10%"}, Case{2.995, "299%"}, Case{0.29, "29%"}, Case{3.0, "300%"}}) {
        fixture.store.setCursorSpeed(c.speed, "global");
        EXPECT_EQ(page.cursorSpeedText(), c.shown) << c.speed;
    }
    page.select(editor);
    EXPECT_EQ(page.cursorSpeedText(), "300%") << "a profile without its own speed shows the global one";
    page.cursorSpeedBinding().set(0.5);
    EXPECT_EQ(fixture.store.cursorSpeed(editor), 0.5);
    EXPECT_EQ(page.cursorSpeedBinding().get(), 0.5);
    page.resetCursorSpeed();
    EXPECT_EQ(fixture.store.cursorSpeed(editor), 1.0);
    EXPECT_EQ(fixture.store.cursorSpeed("global"), 3.0);
}

TEST_F(BindingsPageTest, HoveringLightsTheButtonOnThePicture) {
    model.script([](auto& values) { values.activePressedButtons = {RemoteCommand::select}; });
    auto rows = page.rows();
    rows[11].onHover(true);
    EXPECT_EQ(page.hoveredCommand(), RemoteCommand::mute);
    auto picture = page.remotePicture();
    EXPECT_FALSE(picture.isConnected);
    EXPECT_EQ(picture.activeButtons, (std::unordered_set{RemoteCommand::select, RemoteCommand::mute}));
    EXPECT_TRUE(picture.showsSettingsButton);
    EXPECT_FALSE(picture.showStatusTag);
    EXPECT_TRUE(page.rows()[11].isHovered);
    EXPECT_FALSE(page.rows()[10].isHovered);
    rows[11].onHover(false);
    EXPECT_EQ(page.remotePicture().activeButtons, std::unordered_set{RemoteCommand::select});

    model.script([](auto& values) { values.activePressedButtons = {RemoteCommand::mute}; });
    rows[11].onHover(true);
    rows[11].onHover(false);
    EXPECT_EQ(page.remotePicture().activeButtons, std::unordered_set{RemoteCommand::mute}) << "a held button stays lit";
}

TEST_F(BindingsPageTest, TheStatusBlockAndTheBatteryStep) {
    EXPECT_EQ(page.status(), (PadquillSettingsPage::Status{false, "Not connected", std::nullopt, std::nullopt}));
    struct Case {
        std::optional<int> level;
        std::optional<std::string> symbol;
    };
    const Case cases[] = {{14, "battery.0"},  {15, "battery.25"}, {39, "battery.25"}, {40, "battery.50"},  {64, "battery.50"},
                          {65, "battery.75"}, {89, "battery.75"}, {90, "battery.100"}, {std::nullopt, std::nullopt}};
    for (const auto& c : cases) {
        model.script([&](auto& values) { values.connectedDevice = keelbase::RemoteDeviceInfo{"Living Room Remote", c.level}; });
        const auto status = page.status();
        EXPECT_TRUE(status.isConnected);
        EXPECT_EQ(status.text, "Living Room Remote");
        EXPECT_EQ(status.batterySymbol, c.symbol) << c.level.value_or(-1);
        EXPECT_EQ(status.batteryText, c.level ? std::optional(std::to_string(*c.level) + "%") : std::nullopt);
        EXPECT_TRUE(page.remotePicture().isConnected);
    }
}

TEST_F(BindingsPageTest, ThePageAnnouncesItsOwnChangesOnly) {
    int notified = 0;
    QObject::connect(&page.changes(), &platform::ui::Notifier::changed, [&] { ++notified; });
    page.select("global");
    EXPECT_EQ(notified, 0) << "the same profile again changes nothing";
    page.setHovered(RemoteCommand::up, true);
    page.setHovered(RemoteCommand::up, true);
    EXPECT_EQ(notified, 1);
    page.select(PadquillSettingsPage::addNewProfileSentinel);
    EXPECT_EQ(notified, 2);
}

}  // namespace
