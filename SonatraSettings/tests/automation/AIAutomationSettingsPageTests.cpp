/*
 * Drives the automation settings page without widgets and checks what it shows, what it stores and
 * which calls it makes on the fake model. Tests put state in place through the fixture, act
 * through the page's bindings, row callbacks or methods, then read the result from the model's
 * settings or its call log. The page is built at the first page() call, so state set before that
 * is what its constructor meets. Many tests also count settings writes, because showing a page or
 * finishing a tool check must leave the settings alone, while one user action costs at most one
 * write.
 */
#include "AutomationPageFixtures.h"

#include <keelbase/automation/AIAutomationConfiguration.h>
#include <keelbase/automation/AutomationInstallerCommands.h>

#include <gtest/gtest.h>

#include <fstream>

namespace sonatrasettings::testing {
namespace {

using Row = AIAutomationSettingsPage::Row;
using Tone = AIAutomationSettingsPage::BadgeTone;
using keelbase::AIModelReference;
using keelbase::ScriptAutomationTerminalApplication;

class AutomationPageFrameTest : public AutomationPageFixture, public ::testing::Test {};

TEST_F(AutomationPageFrameTest, FullPrivacyLocksAtCreationAndFollowsTheSwitch) {
    struct Case {
        const char* name;
        bool atCreation;
        std::function<void(AutomationPageFrameTest&)> then;
        bool lockedAfter;
    };
    // The first flag is the setting the page is built with, the last one the lock expected after
    // the step. The two middle cases announce their change and the page reacts at once; the last
    // one changes the setting silently, so only a new appearance can pick it up.
    const Case cases[] = {
        {"on at creation", true, [](auto&) {}, true},
        {"turned off and announced", true, [](auto& t) { t.setFullPrivacy(false, true); }, false},
        {"turned on and announced", false, [](auto& t) { t.setFullPrivacy(true, true); }, true},
        {"changed while hidden, read at the next show",
         false,
         [](auto& t) {
             // The page is hidden and nothing is announced, so it goes on reporting the old value.
             // show() makes it appear again, and that is when it reads the setting.
             t.page().disappear();
             t.setFullPrivacy(true, false);
             EXPECT_FALSE(t.page().isFullPrivacyModeEnabled());
             t.show();
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Dropping the page forces the page() call below to build a new one, which then reads the
        // value written on the next line. Without this the later cases would go on with the page
        // of the first.
        page_.reset();
        setFullPrivacy(c.atCreation, false);
        EXPECT_EQ(page().isFullPrivacyModeEnabled(), c.atCreation);
        int redraws = 0;
        // The callback is attached after the page exists, so only redraws caused by the step
        // itself are counted.
        page().onChange = [&] { ++redraws; };
        c.then(*this);
        EXPECT_EQ(page().isFullPrivacyModeEnabled(), c.lockedAfter);
        // A redraw is expected exactly when the lock state moved. "On at creation" goes from true
        // to true and must cause none; "turned off and announced" goes from true to false and must
        // cause at least one. The exact number is left open.
        EXPECT_EQ(redraws > 0, c.atCreation != c.lockedAfter);
    }
}

TEST_F(AutomationPageFrameTest, LockedPageStillChecksAndWritesNothing) {
    setFullPrivacy(true, false);
    show();
    // Two calls, because computer use and browser use both start with an unknown status. The lock
    // does not hold back the check at appearance.
    EXPECT_EQ(model().callsNamed("recheckAutomationDependencyStatus").size(), 2u);
    setFullPrivacy(true, true);
    // A result of ready arrives while the page is locked. Neither it nor the second appearance may
    // write settings or switch computer use on.
    model().finishAutomationCheck(Method::computerUse, statusOf(Readiness::ready));
    show();
    EXPECT_EQ(assignments(), 0);
    EXPECT_FALSE(stored(Method::computerUse).isEnabled);
}

TEST_F(AutomationPageFrameTest, SectionsHoldTheEnableRowThenPanelOrRows) {
    // With its tool not known to be ready, computer use shows the dependency panel in place of its
    // option rows. Script automation has no tool to wait for and shows its rows from the start.
    EXPECT_EQ(page().automationSection(Method::computerUse), (std::vector{Row::enabled, Row::dependencyPanel}));
    EXPECT_EQ(page().automationSection(Method::scriptAutomation),
              (std::vector{Row::enabled, Row::modelPicker, Row::shortcut, Row::promptEditor, Row::confirmation}));
    // Once the live statuses say ready, the panel gives way to the rows. Browser use has two more
    // than computer use, both about tabs, and neither of them has the prompt or confirmation row
    // of script automation.
    everyToolReady();
    EXPECT_EQ(page().automationSection(Method::computerUse), (std::vector{Row::enabled, Row::modelPicker, Row::shortcut}));
    EXPECT_EQ(page().automationSection(Method::browserUse),
              (std::vector{Row::enabled, Row::modelPicker, Row::shortcut, Row::activateNewTabs, Row::closeTabsAfterRun}));
    // Whatever its section stores, script automation needs no tool.
    plantStoredStatus(Method::scriptAutomation, Readiness::notInstalled);
    EXPECT_FALSE(page().showsDependencyPanel(Method::scriptAutomation));
}

TEST_F(AutomationPageFrameTest, AutoActsOnComputerUse) {
    // The auto method has no section of its own here: a change made through it lands in the
    // computer use section, and reading through it gives the same value back. Browser use keeps
    // its confirmation, which shows that the change did not spread.
    page().updateSection(Method::auto_, [](auto& section) { section.requiresConfirmation = false; });
    EXPECT_FALSE(stored(Method::computerUse).requiresConfirmation);
    EXPECT_FALSE(page().section(Method::auto_).requiresConfirmation);
    EXPECT_TRUE(stored(Method::browserUse).requiresConfirmation);
}

class AutomationPageEnableTest : public AutomationPageFixture, public ::testing::Test {};

TEST_F(AutomationPageEnableTest, ShowingAndCheckingWriteNothing) {
    show();
    EXPECT_EQ(assignments(), 0);
    model().finishAutomationCheck(Method::computerUse, statusOf(Readiness::ready));
    // Three rows mean that the panel is gone and the result did reach the page. Without this line,
    // the zero writes checked below could also come from a result that was simply ignored.
    EXPECT_EQ(page().automationSection(Method::computerUse).size(), 3u);
    show();
    EXPECT_EQ(assignments(), 0);
    for (const auto method : keelbase::configurableMethods()) EXPECT_FALSE(stored(method).isEnabled);
}

TEST_F(AutomationPageEnableTest, EachSwitchWritesOncePerChange) {
    for (const auto method : keelbase::configurableMethods()) {
        SCOPED_TRACE(std::string(base::rawValue(method)));
        // The counter restarts for each method, so the expected totals below are the same in each
        // round.
        startCounting();
        auto enabled = page().enabledBinding(method);
        enabled.set(true);
        // Setting the value it already has must not write. The count therefore stands at 1 after
        // both calls and reaches 2 only with the switch back to false.
        enabled.set(true);
        EXPECT_EQ(assignments(), 1);
        EXPECT_TRUE(enabled.get());
        enabled.set(false);
        EXPECT_EQ(assignments(), 2);
        EXPECT_FALSE(stored(method).isEnabled);
    }
}

TEST_F(AutomationPageEnableTest, RowChangeOnDisabledMethodStoresTheChangeAndDefaultsInOneWrite) {
    // A prompt of nothing but whitespace counts as no prompt, so the built-in browser prompt is
    // stored in its place. That takes one write, and editing the row does not enable the method.
    page().setPromptText(Method::browserUse, " \n\t");
    EXPECT_EQ(assignments(), 1);
    EXPECT_FALSE(stored(Method::browserUse).isEnabled);
    EXPECT_EQ(stored(Method::browserUse).promptText, keelbase::AIAutomationConfiguration::defaultBrowserUsePrompt());
    // A second method, also disabled, adds one write of its own, which brings the total to 2. Its
    // section keeps the change and stays disabled too.
    page().confirmationBinding(Method::scriptAutomation).set(false);
    EXPECT_EQ(assignments(), 2);
    EXPECT_FALSE(stored(Method::scriptAutomation).requiresConfirmation);
    EXPECT_FALSE(stored(Method::scriptAutomation).isEnabled);
}

class AutomationPagePanelTest : public AutomationPageFixture, public ::testing::Test {};

TEST_F(AutomationPagePanelTest, TextsFollowTheReadiness) {
    // An action of nullopt means that the panel offers no button for that status.
    struct Case {
        Method method;
        keelbase::AutomationDependencyStatus status;
        Tone tone;
        std::string title;
        std::string subtitle;
        std::optional<std::string> action;
    };
    const std::string computer = "Requires the Open Computer Use tool; its doctor says what else it needs.";
    const std::string browserDefault = "Requires native host setup and the Chrome extension.";
    // Computer use has one general subtitle and offers Install in each row here. Browser use has
    // its own text for four of the statuses, offers Open Setup where permissions, setup or the
    // extension are lacking, and has no button when the browser is disconnected. An error shows
    // its own message as subtitle; when it carries none, the general text of the method returns.
    const Case cases[] = {
        {Method::computerUse, statusOf(Readiness::unknown), Tone::gray, "Unknown", computer, "Install"},
        {Method::computerUse, statusOf(Readiness::notInstalled), Tone::orange, "Not Installed", computer, "Install"},
        {Method::computerUse, statusOf(Readiness::needsPermissions), Tone::orange, "Needs Permissions", computer, "Install"},
        {Method::computerUse, statusOf(Readiness::needsSetup), Tone::orange, "Needs Setup", computer, "Install"},
        {Method::computerUse, statusOf(Readiness::extensionMissing), Tone::orange, "Extension Missing", computer, "Install"},
        {Method::computerUse, statusOf(Readiness::browserDisconnected), Tone::orange, "Browser Disconnected", computer, "Install"},
        {Method::computerUse, statusOf(Readiness::error, "doctor failed"), Tone::red, "Error", "doctor failed", "Install"},
        {Method::computerUse, statusOf(Readiness::error, ""), Tone::red, "Error", "", "Install"},
        {Method::computerUse, statusOf(Readiness::error), Tone::red, "Error", computer, "Install"},
        {Method::browserUse, statusOf(Readiness::unknown), Tone::gray, "Unknown", browserDefault, "Install"},
        {Method::browserUse, statusOf(Readiness::notInstalled), Tone::orange, "Not Installed",
         "Install the Open Browser Use CLI, then run setup once.", "Install"},
        {Method::browserUse, statusOf(Readiness::needsPermissions), Tone::orange, "Needs Permissions", browserDefault, "Open Setup"},
        {Method::browserUse, statusOf(Readiness::needsSetup), Tone::orange, "Needs Setup",
         "Run setup to register the native host and connect Chrome.", "Open Setup"},
        {Method::browserUse, statusOf(Readiness::extensionMissing), Tone::orange, "Extension Missing",
         "Install or enable the Chrome extension, then recheck.", "Open Setup"},
        {Method::browserUse, statusOf(Readiness::browserDisconnected), Tone::orange, "Browser Disconnected",
         "Open Google Chrome with the Open Browser Use extension enabled, then recheck.", std::nullopt},
        {Method::browserUse, statusOf(Readiness::error, "no host"), Tone::red, "Error", "no host", "Install"},
        {Method::browserUse, statusOf(Readiness::error), Tone::red, "Error", browserDefault, "Install"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(base::rawValue(c.method)) + " " + std::string(base::rawValue(c.status.readiness)));
        EXPECT_EQ(AIAutomationSettingsPage::statusTone(c.status.readiness), c.tone);
        EXPECT_EQ(AIAutomationSettingsPage::statusTitle(c.status.readiness), c.title);
        EXPECT_EQ(AIAutomationSettingsPage::statusSubtitle(c.status, c.method), c.subtitle);
        EXPECT_EQ(AIAutomationSettingsPage::dependencyActionTitle(c.method, c.status), c.action);
        // The box shows the very lines the installer runs for that status.
        std::string joined;
        // The line break goes in front of a line, and only once something has been joined, so two
        // lines "a" and "b" become "a\nb" with nothing trailing. The last check in this loop
        // relies on that.
        for (const auto& line : keelbase::AutomationInstallerCommands::lines(c.method, c.status.readiness)) joined += (joined.empty() ? "" : "\n") + line;
        EXPECT_EQ(AIAutomationSettingsPage::dependencyCommands(c.method, c.status), joined);
        EXPECT_FALSE(joined.empty());
        EXPECT_NE(joined.back(), '\n');
    }
}

TEST_F(AutomationPagePanelTest, StatusChoice) {
    // The manual clock is pinned to a fixed instant, so the time in the script automation status
    // can be compared exactly. That status is made up when asked for: ready, and checked just now.
    const auto now = base::Date::fromUnixSeconds(1'800'000'000);
    scheduler_.setNow(now);
    const auto script = page().dependencyStatus(Method::scriptAutomation);
    EXPECT_EQ(script.readiness, Readiness::ready);
    EXPECT_EQ(script.lastCheckedAt, now);
    EXPECT_EQ(page().dependencyStatus(Method::auto_), keelbase::AutomationDependencyStatus::unknown());

    // While the live status is unknown, the stored result is what the page reports, here
    // extensionMissing. As soon as a live needsSetup exists it takes over, although the stored
    // value has not changed.
    plantStoredStatus(Method::browserUse, Readiness::extensionMissing);
    EXPECT_EQ(page().dependencyStatus(Method::browserUse).readiness, Readiness::extensionMissing);
    setLive(Method::browserUse, statusOf(Readiness::needsSetup));
    EXPECT_EQ(page().dependencyStatus(Method::browserUse).readiness, Readiness::needsSetup);
    // A running check holds the live status at unknown: the stored result shows meanwhile.
    page().recheck(Method::browserUse);
    EXPECT_EQ(page().dependencyStatus(Method::browserUse).readiness, Readiness::extensionMissing);
}

TEST_F(AutomationPagePanelTest, AppearanceChecksOnlyWhatWasNeverChecked) {
    struct Case {
        const char* name;
        std::function<void(AutomationPagePanelTest&)> before;
        bool hiddenAtOnce;
        std::vector<std::string> checked;
    };
    // A method is checked at appearance only if both its stored and its live status are unknown. A
    // stored notInstalled or a live error counts as known, so the other method alone is checked in
    // those two cases. With nothing known, computer use comes first, and the comparison below is
    // sensitive to that order.
    const Case cases[] = {
        {"nothing known", [](auto&) {}, false, {"computerUse", "browserUse"}},
        {"browser use stored as not installed", [](auto& t) { t.plantStoredStatus(Method::browserUse, Readiness::notInstalled); },
         false, {"computerUse"}},
        {"computer use checked live", [](auto& t) { t.setLive(Method::computerUse, statusOf(Readiness::error, "x")); }, false,
         {"browserUse"}},
        {"page hidden before the main loop turned", [](auto&) {}, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both places a status can come from are cleared before each case. A status left by the
        // case before, in either place, would suppress a check that this case expects.
        for (const auto method : {Method::computerUse, Method::browserUse}) {
            setLive(method, keelbase::AutomationDependencyStatus::unknown());
            plantStoredStatus(method, Readiness::unknown);
        }
        // The call log keeps growing over the cases, so the position where this case starts is
        // remembered and only later entries are read. The first case logs two checks, so the
        // second one starts at index 2.
        const auto earlier = model().callsNamed("recheckAutomationDependencyStatus").size();
        c.before(*this);
        page().appear();
        // The check does not run inside appear() but at the next turn of the main loop. A page
        // hidden before that turn must not check at all, which is why this comes ahead of
        // advance().
        if (c.hiddenAtOnce) page().disappear();
        scheduler_.advance(platform::Duration(0));
        std::vector<std::string> checked;
        const auto calls = model().callsNamed("recheckAutomationDependencyStatus");
        for (auto call = calls.begin() + static_cast<std::ptrdiff_t>(earlier); call != calls.end(); ++call) {
            EXPECT_EQ(call->arguments.at(1), "false") << "the automatic check never opens the browser";
            checked.push_back(call->arguments.at(0));
        }
        EXPECT_EQ(checked, c.checked);
        // Hiding the page ends this appearance, so that appear() in the next case counts as a new
        // one.
        page().disappear();
    }
}

TEST_F(AutomationPagePanelTest, ButtonsCallTheModelOncePerPress) {
    // A press on recheck differs from the automatic check: for browser use it passes "true" as the
    // second argument, while computer use still passes "false". The repeated browser press is not
    // merged with the one still running, hence three calls.
    page().recheck(Method::computerUse);
    page().recheck(Method::browserUse);
    page().recheck(Method::browserUse);
    page().openInstaller(Method::browserUse);
    const auto rechecks = model().callsNamed("recheckAutomationDependencyStatus");
    ASSERT_EQ(rechecks.size(), 3u);
    EXPECT_EQ(rechecks[0].arguments, (std::vector<std::string>{"computerUse", "false"}));
    EXPECT_EQ(rechecks[1].arguments, (std::vector<std::string>{"browserUse", "true"}));
    EXPECT_EQ(model().callsNamed("openAutomationInstaller").size(), 1u);
    EXPECT_EQ(assignments(), 0);
}

class AutomationPageRowsTest : public AutomationPageFixture, public ::testing::Test {
protected:
    // The first two share the id "gpt-x" and differ only in provider, so an id alone cannot tell
    // them apart. The third exists only at provider-b and serves as a default that names a
    // provider without matching that id.
    const AIModelReference sharedOnA{"gpt-x", "GPT X", "provider-a"};
    const AIModelReference sharedOnB{"gpt-x", "GPT X", "provider-b"};
    const AIModelReference onlyOnB{"solo", "Solo", "provider-b"};
    // Tests call this themselves, and may do so several times; it is not the SetUp hook of the
    // test framework. The page is dropped first because it takes the model list at construction,
    // and plant() restarts the write count for the next step.
    void setUp(std::optional<AIModelReference> sectionModel, std::optional<AIModelReference> defaultModel) {
        availableModels_ = {sharedOnA, sharedOnB, onlyOnB};
        page_.reset();
        plant([&](auto& settings) {
            settings.defaultPromptModel = defaultModel;
            settings.automationConfiguration.computerUse.model = sectionModel;
        });
    }
};

TEST_F(AutomationPageRowsTest, PickerShowsTheSectionModelElseTheDefaultsProvider) {
    setUp(std::nullopt, std::nullopt);
    EXPECT_EQ(page().modelPickerDisplayText(Method::computerUse), "");
    EXPECT_EQ(page().modelPickerProviderID(Method::computerUse), std::nullopt);
    // With no model in the section, the provider comes from the default model. Once the section
    // has its own, sharedOnA below, its provider-a wins over the default's provider-b.
    setUp(std::nullopt, onlyOnB);
    EXPECT_EQ(page().modelPickerProviderID(Method::computerUse), "provider-b");
    setUp(sharedOnA, onlyOnB);
    EXPECT_EQ(page().modelPickerDisplayText(Method::computerUse), "gpt-x");
    EXPECT_EQ(page().modelPickerProviderID(Method::computerUse), "provider-a");
    EXPECT_EQ(page().selectedModelIDBinding(Method::computerUse).get(), "gpt-x");
}

TEST_F(AutomationPageRowsTest, SettingAModelID) {
    struct Case {
        const char* name;
        std::optional<AIModelReference> sectionModel;
        std::optional<AIModelReference> defaultModel;
        std::optional<std::string> id;
        std::optional<AIModelReference> stored;
        int writes;
    };
    // An id is turned into a model by trying providers in order: that of the section's current
    // model, that of the default model, then the first match in the list. In the third case the
    // default is "solo" at provider-b, so "gpt-x" becomes sharedOnB although sharedOnA is listed
    // first. Ids are compared with case, so "GPT-X" finds nothing and writes nothing. Picking the
    // id already in use still counts as one write.
    const Case cases[] = {
        {"none clears", sharedOnA, std::nullopt, std::nullopt, std::nullopt, 1},
        {"the current model's provider wins", sharedOnB, sharedOnA, "gpt-x", sharedOnB, 1},
        {"then the default model's provider", std::nullopt, onlyOnB, "gpt-x", sharedOnB, 1},
        {"then the first", std::nullopt, std::nullopt, "gpt-x", sharedOnA, 1},
        {"an unknown id changes nothing", sharedOnA, std::nullopt, "GPT-X", sharedOnA, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setUp(c.sectionModel, c.defaultModel);
        page().selectedModelIDBinding(Method::computerUse).set(c.id);
        EXPECT_EQ(stored(Method::computerUse).model, c.stored);
        EXPECT_EQ(assignments(), c.writes);
    }
    setUp(sharedOnA, std::nullopt);
    // The full reference skips the search by id. Through the id binding, "gpt-x" would have stayed
    // at provider-a, the provider of the current model.
    page().updateSelectedModel(sharedOnB, Method::computerUse);
    EXPECT_EQ(stored(Method::computerUse).model, sharedOnB) << "a pick stores exactly the chosen model";
}

TEST_F(AutomationPageRowsTest, RecordingMovesThroughOneStateForThePage) {
    const keyvarn::ShortcutKey first(0x00, 1u << 20, {});
    const keyvarn::ShortcutKey second(0x0B, 1u << 19, {});
    // Browser use starts with a stored shortcut, so the test can tell the chord a field has stored
    // from one that is only pending.
    plant([&](auto& settings) { settings.automationConfiguration.browserUse.shortcut = first; });
    auto& p = page();
    p.focusShortcut(Method::computerUse);
    EXPECT_EQ(p.recordingMethod(), Method::computerUse);
    EXPECT_TRUE(p.shortcutField(Method::computerUse).isRecording);
    // A captured chord is only pending. The field shows it in place of the stored one, but the
    // settings stay as they are until it is confirmed.
    p.captureShortcut(second);
    EXPECT_EQ(p.pendingShortcutMethod(), Method::computerUse);
    EXPECT_EQ(p.shortcutField(Method::computerUse).hotkey, second);
    // Focus in another row drops the pending chord unstored.
    p.shortcutField(Method::browserUse).onFocus();
    EXPECT_EQ(p.recordingMethod(), Method::browserUse);
    EXPECT_EQ(p.pendingCapturedShortcut(), std::nullopt);
    EXPECT_EQ(p.shortcutField(Method::browserUse).hotkey, first);
    // Setting the binding to true keeps the row that is recording and does not choose another;
    // setting it to false ends recording for the page. Up to here there were focus changes and one
    // capture, and no write.
    p.isRecordingBinding().set(true);
    EXPECT_EQ(p.recordingMethod(), Method::browserUse);
    p.isRecordingBinding().set(false);
    EXPECT_EQ(p.recordingMethod(), std::nullopt);
    EXPECT_EQ(assignments(), 0);

    // A reset stores at once and leaves the pending chord, which a confirm then stores.
    p.focusShortcut(Method::browserUse);
    p.captureShortcut(second);
    p.shortcutField(Method::browserUse).onReset();
    EXPECT_EQ(stored(Method::browserUse).shortcut, std::nullopt);
    EXPECT_EQ(p.pendingShortcutMethod(), Method::browserUse);
    p.shortcutField(Method::browserUse).onConfirmPending();
    EXPECT_EQ(stored(Method::browserUse).shortcut, second);
    EXPECT_EQ(p.pendingShortcutMethod(), std::nullopt);
    // One write for the reset and one for the confirm; capturing added none.
    EXPECT_EQ(assignments(), 2);

    // Cancelling, and confirming with nothing captured, store nothing.
    p.focusShortcut(Method::scriptAutomation);
    p.captureShortcut(first);
    p.shortcutField(Method::scriptAutomation).onCancelPending();
    // The cancel has already dropped the chord, so this confirm finds nothing pending. The total
    // stays at the 2 writes of the browser row.
    p.confirmPendingShortcut(Method::scriptAutomation);
    p.focusShortcut(Method::scriptAutomation);
    p.cancelCapture();
    EXPECT_EQ(stored(Method::scriptAutomation).shortcut, std::nullopt);
    EXPECT_EQ(assignments(), 2);
    EXPECT_EQ(p.recordingMethod(), std::nullopt);
}

TEST_F(AutomationPageRowsTest, PromptAndSwitchRowsWriteOnlyTheirField) {
    for (const auto method : keelbase::configurableMethods()) {
        SCOPED_TRACE(std::string(base::rawValue(method)));
        page().setPromptText(method, "custom");
        EXPECT_EQ(stored(method).promptText, "custom");
        page().restoreDefaultPrompt(method);
        // Restoring twice shows that a prompt which is already the built-in one survives another
        // restore unchanged.
        page().restoreDefaultPrompt(method);
        const auto& builtIn = method == Method::computerUse ? keelbase::AIAutomationConfiguration::defaultComputerUsePrompt()
                              : method == Method::browserUse ? keelbase::AIAutomationConfiguration::defaultBrowserUsePrompt()
                                                             : keelbase::AIAutomationConfiguration::defaultScriptAutomationPrompt();
        EXPECT_EQ(stored(method).promptText, builtIn);
    }
    // The prompt edits in the loop wrote settings, so the count starts again here to cover just
    // the three switches.
    startCounting();
    const auto before = model().sonatraSettings().automationConfiguration;
    page().browserUseActivateNewTabsBinding().set(true);
    page().browserUseCloseTabsOnFinishBinding().set(true);
    page().confirmationBinding(Method::computerUse).set(false);
    // The whole configuration is compared, not just the three fields, so a switch that also
    // touched another field or section would fail the test.
    auto expected = before;
    expected.browserUse.activatesNewBrowserTabs = true;
    expected.browserUse.closesBrowserTabsOnFinish = true;
    expected.computerUse.requiresConfirmation = false;
    EXPECT_EQ(model().sonatraSettings().automationConfiguration, expected);
    EXPECT_EQ(assignments(), 3);
}

class AutomationPageScriptOptionsTest : public AutomationPageFixture, public ::testing::Test {
protected:
    using Element = AIAutomationSettingsPage::ScriptOptionElement;
    // Creates an empty folder that looks like an application bundle. The root has to be "system"
    // or "user", the two folders the fixture hands to the page.
    void makeBundle(const std::string& root, const std::string& name) {
        std::filesystem::create_directories(applications_ / root / (name + ".app"));
    }
};

TEST_F(AutomationPageScriptOptionsTest, RowsFollowThePresentation) {
    // No terminal row appears at first. Choosing the terminal presentation adds it, with a divider
    // of its own, between the presentation and the working directory.
    EXPECT_EQ(page().scriptOptionsSection(), (std::vector{Element::dataRouting, Element::divider, Element::presentation,
                                                          Element::workingDirectory, Element::divider, Element::environment}));
    page().scriptPresentationBinding().set(keelbase::AutomationExecutionPresentation::terminal);
    EXPECT_EQ(page().scriptOptionsSection(),
              (std::vector{Element::dataRouting, Element::divider, Element::presentation, Element::divider, Element::terminal,
                           Element::workingDirectory, Element::divider, Element::environment}));
}

TEST_F(AutomationPageScriptOptionsTest, TerminalApplicationsAreLookedUpAtEveryAsk) {
    using enum ScriptAutomationTerminalApplication;
    // The candidates go folder by folder, the system's before the user's, and inside each folder
    // by bundle name.
    EXPECT_EQ(page().terminalFallbackURLs(iTerm),
              (std::vector{applications_ / "system" / "iTerm.app", applications_ / "system" / "iTerm2.app",
                           applications_ / "user" / "iTerm.app", applications_ / "user" / "iTerm2.app"}));
    EXPECT_EQ(page().terminalOptionTitle(iTerm), "iTerm (Not Installed)");
    // The second bundle name in the second folder is enough. The same page gives the new title
    // without being rebuilt or told to refresh, so it cannot be keeping an earlier answer.
    makeBundle("user", "iTerm2");
    EXPECT_EQ(page().terminalOptionTitle(iTerm), "iTerm");
    EXPECT_FALSE(page().isTerminalApplicationInstalled(ghostty));
    // Here the application is found by its id in the workspace and no bundle folder is needed. The
    // test only registers this path and creates no such file.
    workspace_.applicationPaths["com.mitchellh.ghostty"] = "/usr/share/applications/com.mitchellh.ghostty.desktop";
    EXPECT_TRUE(page().isTerminalApplicationInstalled(ghostty));

    platform::testing::TemporaryDirectory bin;
    {
        // PATH points at an empty temporary folder alone, so an xterm installed on the machine
        // running the test cannot change the result.
        platform::testing::ScopedEnvironment path("PATH", bin.path().string());
        EXPECT_EQ(page().terminalOptionTitle(terminal), "Terminal (Not Installed)");
        // The unnamed stream closes at the end of this statement, so the file exists by the time
        // it is made executable. The terminal option counts as installed once xterm is on PATH.
        std::ofstream(bin / "xterm") << "#!/bin/sh\n";
        std::filesystem::permissions(bin / "xterm", std::filesystem::perms::owner_all);
        EXPECT_EQ(page().terminalOptionTitle(terminal), "Terminal");
    }
    platform::testing::ScopedEnvironment empty("PATH", "");
    EXPECT_FALSE(page().isTerminalApplicationInstalled(terminal));
}

TEST_F(AutomationPageScriptOptionsTest, PicksStoreOnlyTheirOption) {
    using enum ScriptAutomationTerminalApplication;
    // Ghostty has to be planted, because a pick of an application that is not installed is
    // refused, and neither of the two is installed here. The refused iTerm leaves Ghostty chosen,
    // and its title still says that it is not installed.
    plant([](auto& settings) { settings.automationConfiguration.scriptOptions.terminalApplication = ghostty; });
    page().scriptTerminalApplicationBinding().set(iTerm);
    EXPECT_EQ(assignments(), 0) << "an uninstalled terminal is never stored";
    EXPECT_EQ(page().scriptTerminalApplicationBinding().get(), ghostty);
    EXPECT_EQ(page().terminalOptionTitle(ghostty), "Ghostty (Not Installed)");

    const auto before = page().scriptOptions();
    page().scriptWorkingDirectoryBinding().set(keelbase::ScriptAutomationWorkingDirectoryPolicy::configuredFolder);
    page().scriptEnvironmentBinding().set(keelbase::ScriptAutomationEnvironmentPolicy::userDefined);
    auto expected = before;
    expected.workingDirectoryPolicy = keelbase::ScriptAutomationWorkingDirectoryPolicy::configuredFolder;
    expected.environmentPolicy = keelbase::ScriptAutomationEnvironmentPolicy::userDefined;
    EXPECT_EQ(page().scriptOptions(), expected);
    // One write each for the working directory and the environment. The refused terminal pick
    // before them added nothing to the count.
    EXPECT_EQ(assignments(), 2);
}

TEST_F(AutomationPageScriptOptionsTest, FirstChangeOfOldOptionsAdoptsTheOverlay) {
    // Options that have not yet adopted the overlay default are moved to it by their first change,
    // whatever that change asks for. The first request for the terminal therefore ends as overlay
    // and sets the flag; the same request made again is then stored as asked.
    plant([](auto& settings) {
        settings.automationConfiguration.scriptOptions.didAdoptOverlayPresentationDefault = false;
        settings.automationConfiguration.scriptOptions.executionPresentation = keelbase::AutomationExecutionPresentation::terminal;
    });
    page().scriptPresentationBinding().set(keelbase::AutomationExecutionPresentation::terminal);
    EXPECT_EQ(page().scriptOptions().executionPresentation, keelbase::AutomationExecutionPresentation::overlay);
    EXPECT_TRUE(page().scriptOptions().didAdoptOverlayPresentationDefault);
    page().scriptPresentationBinding().set(keelbase::AutomationExecutionPresentation::terminal);
    EXPECT_EQ(page().scriptOptions().executionPresentation, keelbase::AutomationExecutionPresentation::terminal);
}

}  // namespace
}  // namespace sonatrasettings::testing
