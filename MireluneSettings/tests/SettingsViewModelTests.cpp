/*
 * Drives the settings view model without a window, over a fake model, a defaults file in a
 * temporary home and a clock the tests move by hand. Notifications are posted to the shared centre
 * and followed by settle(), which runs the pending events before anything is checked. The reported
 * screen names collect in one list that outlives each view model, so tests clear it before the
 * step they want to measure.
 */
#include <mirelunesettings/SettingsViewModel.h>

#include <prefalda/testing/FakePrefaldaModel.h>

#include <mirelunestorage/StorageKeys.h>
#include <padquill/SettingsWindowHelpers.h>

#include <platform/UserDefaults.h>
#include <platform/testing/ManualScheduler.h>
#include <platform/testing/NotificationSpy.h>
#include <platform/testing/Testing.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <base/JsonCoding.h>

#include <gtest/gtest.h>

namespace mirelunesettings {
namespace {

using platform::ui::ColorScheme;
using S = SettingsSection;

// A base class and not a member: bases are constructed before members, so the application exists
// by the time the scheduler, the fake model and the view model are made.
struct SettingsViewModelApplication {
    SettingsViewModelApplication() { platform::ui::testing::ensureWidgetApplication(); }
};

class SettingsViewModelTest : public ::testing::Test, private SettingsViewModelApplication {
protected:
    // The override is set through a free function and outlives the fixture's objects, so it is
    // taken back here, even after a failed assertion; a forced scheme would otherwise reach the
    // next test.
    ~SettingsViewModelTest() override { platform::ui::setSystemColorSchemeOverride(std::nullopt); }

    // Replaces the view model of an earlier call. The new one is built before the old one is
    // destroyed, and references returned earlier dangle from then on. With reports false the
    // callback is null, not a function that does nothing.
    SettingsViewModel& make(std::optional<keelbase::SettingsDeepLink> deepLink = std::nullopt, bool reports = true) {
        viewModel_ = std::make_unique<SettingsViewModel>(
            model_, deepLink, reports ? SettingsViewModel::ScreenReport([this](const std::string& screen) { screens_.push_back(screen); }) : nullptr,
            *defaults_);
        return *viewModel_;
    }
    // The clock moves first and the event loop runs after it, so events that a timer posts are
    // handled in the same call. With 0 the clock stands still and only pending work runs.
    void settle(double seconds = 0) {
        scheduler_.advance(platform::Duration{seconds});
        platform::testing::processEvents();
    }
    void openSection(const base::Json& userInfo) {
        base::NotificationCenter::defaultCenter().post(padquill::mireluneOpenSettingsSection, userInfo);
        settle();
    }
    // The view model has to follow within this call: HistorySwitch checks the selection right
    // after it, with no settle() between.
    void setHistory(bool enabled) {
        model_.script([enabled](auto& values) { values.voiceOperationHistoryEnabled = enabled; });
    }

    // The order of these members matters. The defaults file needs the home's path and the shared
    // scheduler needs the manual one. The view model comes last, so it is destroyed first, while
    // the model, the defaults and the screen list it was given still exist.
    platform::testing::ScopedHome home_;
    platform::testing::ManualScheduler scheduler_;
    platform::testing::ScopedSharedScheduler shared_{scheduler_};
    std::unique_ptr<platform::UserDefaults> defaults_ = platform::UserDefaults::atFile(home_.path() / "defaults.json");
    prefalda::testing::FakePrefaldaModel model_;
    std::vector<std::string> screens_;
    std::unique_ptr<SettingsViewModel> viewModel_;
};

TEST_F(SettingsViewModelTest, ScreensAreReportedOnAppearAndOnEachChange) {
    auto& viewModel = make();
    EXPECT_TRUE(screens_.empty()) << "nothing before the view appears";
    viewModel.appear();
    viewModel.select(S::polish);
    // Choosing the section already shown adds no report: one appear and three selects give three
    // names, not four.
    viewModel.select(S::polish);
    viewModel.select(S::about);
    EXPECT_EQ(screens_, (std::vector<std::string>{"settings_general", "settings_polish", "settings_about"}));

    screens_.clear();
    // Destroys the first view model, so the reference above must not be used any more; the checks
    // below go through viewModel_.
    make(keelbase::SettingsDeepLink::tappelin).appear();
    EXPECT_EQ(viewModel_->selectedSection(), S::tappelin);
    EXPECT_EQ(screens_, (std::vector<std::string>{"settings_tappelin"})) << "once, on appear";
}

TEST_F(SettingsViewModelTest, DeepLinkNotifications) {
    struct Case {
        const char* name;
        base::Json userInfo;
        S selected;
        std::vector<std::string> reported;
    };
    // Only a string under the right key that names a deep link counts. "about" is a section but no
    // deep link, so it is ignored like any unknown value. A link to the section already shown is
    // reported, which select() does not do.
    const Case cases[] = {
        {"another section", {{"SettingsDeepLink", "siriRemote"}}, S::siriRemote, {"settings_siri_remote"}},
        {"the section shown is reported again", {{"SettingsDeepLink", "general"}}, S::general, {"settings_general"}},
        {"a value that is no string", {{"SettingsDeepLink", 2}}, S::general, {}},
        {"an unknown raw value", {{"SettingsDeepLink", "about"}}, S::general, {}},
        {"no deep link", {{"Other", "tappelin"}}, S::general, {}},
        {"user info that is no object", base::Json::array({"tappelin"}), S::general, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        make().appear();
        // Drops the report that appear() made, so the comparison sees only what the notification
        // caused.
        screens_.clear();
        openSection(c.userInfo);
        EXPECT_EQ(viewModel_->selectedSection(), c.selected);
        EXPECT_EQ(screens_, c.reported);
    }
    // Goes on with the last case's view model, which is still on screen and on general.
    screens_.clear();
    base::NotificationCenter::defaultCenter().post(padquill::mireluneOpenSettingsSection);
    settle();
    EXPECT_TRUE(screens_.empty()) << "no user info";
    viewModel_->disappear();
    openSection({{"SettingsDeepLink", "tappelin"}});
    EXPECT_EQ(viewModel_->selectedSection(), S::general) << "only while on screen";
}

TEST_F(SettingsViewModelTest, HistorySwitch) {
    struct Case {
        const char* name;
        S shown;
        bool enabled;
        S selected;
        std::size_t groups;
        std::vector<std::string> reported;
    };
    const Case cases[] = {
        {"off on history", S::history, false, S::general, 4, {"settings_general"}},
        {"off on stats", S::stats, false, S::general, 4, {"settings_general"}},
        {"off elsewhere", S::polish, false, S::polish, 4, {}},
        {"on again", S::polish, true, S::polish, 5, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The model is set to the opposite value before the view model exists, so that the last
        // setHistory() is a real switch. In the first case history is on, its section is chosen,
        // setting it on again reports nothing, and setting it off moves the selection to general
        // and reports that.
        setHistory(!c.enabled);
        auto& viewModel = make();
        viewModel.select(c.shown);
        screens_.clear();
        setHistory(!c.enabled);  // a notification without a change is no switch
        EXPECT_TRUE(screens_.empty());
        setHistory(c.enabled);
        EXPECT_EQ(viewModel.selectedSection(), c.selected);
        EXPECT_EQ(viewModel.sidebarGroups().size(), c.groups);
        EXPECT_EQ(screens_, c.reported);
    }
}

TEST_F(SettingsViewModelTest, ThemeFollowsTheChoiceAndTheSystem) {
    struct Case {
        const char* mode;
        bool systemDark;
        ColorScheme scheme;
    };
    // The stored text is compared exactly: "Dark" with a capital is neither "light" nor "dark", so
    // it follows the system and gives dark or light as the system does.
    const Case cases[] = {
        {"light", true, ColorScheme::light}, {"dark", false, ColorScheme::dark}, {"system", true, ColorScheme::dark},
        {"system", false, ColorScheme::light}, {"Dark", true, ColorScheme::dark}, {"Dark", false, ColorScheme::light},
    };
    for (const auto& c : cases) EXPECT_EQ(SettingsViewModel::resolvedColorScheme(c.mode, c.systemDark), c.scheme) << c.mode << " " << c.systemDark;

    // Set before the view model is made, so that isSystemDark() still being false shows that the
    // constructor does not read the system's scheme.
    platform::ui::setSystemColorSchemeOverride(ColorScheme::dark);
    auto& viewModel = make();
    EXPECT_EQ(viewModel.appThemeMode(), "system");
    EXPECT_FALSE(viewModel.isSystemDark()) << "read when the view appears";
    viewModel.appear();
    EXPECT_EQ(viewModel.resolvedColorScheme(), ColorScheme::dark);
    platform::ui::setSystemColorSchemeOverride(ColorScheme::light);
    EXPECT_EQ(viewModel.resolvedColorScheme(), ColorScheme::light) << "the system's change is followed";

    mirelunestorage::StorageKeys.appTheme.write("dark", *defaults_);
    EXPECT_EQ(viewModel.resolvedColorScheme(), ColorScheme::light) << "the stored choice is read on its notification";
    base::NotificationCenter::defaultCenter().post(SettingsViewModel::appThemeChangedNotification);
    settle();
    EXPECT_EQ(viewModel.resolvedColorScheme(), ColorScheme::dark);
}

TEST_F(SettingsViewModelTest, ToolbarButtonsWaitForTheDelayAndShowOnGeneralOnly) {
    auto& viewModel = make();
    viewModel.appear();
    EXPECT_FALSE(viewModel.showsSetupButtons());
    // The two steps add up to the delay: 0.049 s leaves it a millisecond short, and the next 0.001
    // s completes it.
    settle(0.049);
    EXPECT_FALSE(viewModel.showsSetupButtons()) << "absent for 0.05 s";
    settle(0.001);
    EXPECT_TRUE(viewModel.isAppeared());
    EXPECT_TRUE(viewModel.showsSetupButtons());
    viewModel.select(S::siriRemote);
    EXPECT_FALSE(viewModel.showsSetupButtons());

    platform::testing::NotificationSpy debugger({SettingsViewModel::showSonatraDebuggerNotification});
    for (const auto section : SettingsSections::allCases()) {
        viewModel.select(section);
        // The debugger button belongs to the four speech sections alone, not to history, stats or
        // AI, though those are voice pages too. Recognition models is the one section without a
        // navigation title.
        const bool speech = section == S::recognitionModels || section == S::dictation || section == S::polish || section == S::overlay;
        EXPECT_EQ(viewModel.showsDebuggerButton(), speech) << SettingsAnalyticsScreen{section}.screenName();
        EXPECT_EQ(viewModel.navigationTitle().has_value(), section != S::recognitionModels);
    }
    viewModel.showDebugger();
    EXPECT_EQ(debugger.posts.size(), 1u);
}

TEST_F(SettingsViewModelTest, WithoutAReportNothingElseChanges) {
    auto& viewModel = make(keelbase::SettingsDeepLink::siriRemote, false);
    viewModel.appear();
    viewModel.select(S::stats);
    openSection({{"SettingsDeepLink", "tappelin"}});
    EXPECT_EQ(viewModel.selectedSection(), S::tappelin);
    // openSection() settles with 0 and leaves the clock where it was, so the whole delay has to
    // pass here.
    settle(0.05);
    EXPECT_TRUE(viewModel.isAppeared());
    EXPECT_TRUE(screens_.empty());
}

}  // namespace
}  // namespace mirelunesettings
