// The settings window over the dashboard itself: every voice AI section opens its page on the
// dashboard's model, in the light and the dark appearance, with a screenshot of each; no page
// and not the debugger does a dictation's snapshots' work, and a page not shown does none; the
// history's pages say why a history that cannot be opened is not shown.
#include "DashboardTestSupport.h"

#include <mirelunefeature/dashboard/DashboardSettingsModel.h>
#include <mirelunefeature/testing/DictationChanges.h>
#include <mirelunesettings/SettingsSection.h>
#include <mirelunesettings/SettingsView.h>
#include <mirelunestorage/StorageKeys.h>
#include <mirelunestorage/StoragePaths.h>
#include <sonatrasettings/SonatraSettingsContainer.h>
#include <sonatrasettings/debugger/SonatraDebuggerView.h>
#include <sonatrasettings/history/HistoryEntryRow.h>
#include <sonatrasettings/history/HistorySettingsPage.h>
#include <sonatrasettings/history/StatsChartsSection.h>
#include <sonatrasettings/history/StatsModelRankingSection.h>
#include <sonatrasettings/history/StatsSettingsPage.h>
#include <sonatrasettings/history/StatsWordCloudSection.h>

#include <platform/testing/InMemoryPasteboard.h>
#include <platform/testing/ScriptedHardwareKeys.h>
#include <platform/testing/Testing.h>
#include <platform/ui/FormwellStyle.h>

#include <QChildEvent>
#include <QCoreApplication>
#include <QLabel>

#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>

namespace mirelunefeature {
namespace {

using mirelunesettings::SettingsAnalyticsScreen;
using mirelunesettings::SettingsSection;
using mirelunesettings::SettingsSections::sonatraSettingsSection;
using platform::ui::ColorScheme;

class DashboardSettingsWindowUiTest : public ::testing::Test {
protected:
    DashboardSettingsWindowUiTest() = default;
    // `beforeTheDashboard` prepares the harness's home before the dashboard is made.
    explicit DashboardSettingsWindowUiTest(void (*beforeTheDashboard)(testing::DashboardHarness&))
        : dashboard((beforeTheDashboard(harness), harness.dashboard())) {}
    void SetUp() override { harness.settle(); }
    // The event loop's own work too: a replaced voice AI page goes through deleteLater(), which
    // processing events leaves alone.
    void settle(double seconds) {
        harness.scheduler.advance(platform::Duration{seconds});
        harness.settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    mirelunesettings::SettingsEnvironment environment() {
        mirelunesettings::SettingsEnvironment environment;
        environment.defaults = harness.defaults.get();
        environment.bindings = harness.bindings.get();
        environment.applications = [] { return std::vector<padquillsettings::InstalledApp>{}; };
        environment.keys = {harness.eventTaps.factory(), keyboards.factory(), harness.accessibility, harness.defaults.get()};
        return environment;
    }
    static std::string appearanceName(ColorScheme scheme) { return scheme == ColorScheme::light ? "light" : "dark"; }
    // The settings window over the dashboard, shown in `scheme`.
    std::unique_ptr<mirelunesettings::SettingsView> shownWindow(ColorScheme scheme) {
        mirelunestorage::StorageKeys.appTheme.write(appearanceName(scheme), *harness.defaults);
        auto window = std::make_unique<mirelunesettings::SettingsView>(mirelunesettings::SettingsModels{model, model, dashboard.tappelinModel(), model},
                                                                       std::nullopt, nullptr, environment());
        window->resize(1100, 760);
        window->show();
        settle(0.1);
        return window;
    }

    testing::WidgetApplicationFirst application;
    testing::DashboardHarness harness;
    MireluneDashboardModel& dashboard = harness.dashboard();
    DashboardSettingsModel model{dashboard};
    platform::testing::ScriptedHardwareKeys keyboards;
};

TEST_F(DashboardSettingsWindowUiTest, EveryVoiceSectionShowsItsPageOverTheDashboard) {
    const SettingsSection voiceSections[] = {SettingsSection::recognitionModels, SettingsSection::dictation, SettingsSection::polish,
                                             SettingsSection::overlay,           SettingsSection::history,   SettingsSection::stats,
                                             SettingsSection::aiProviders,       SettingsSection::aiAutomation};
    for (const auto scheme : {ColorScheme::light, ColorScheme::dark}) {
        const std::string appearance = appearanceName(scheme);
        SCOPED_TRACE(appearance);
        const auto shown = shownWindow(scheme);
        auto& window = *shown;
        EXPECT_EQ(window.palette().color(QPalette::Window), platform::ui::FormwellStyle::palette(scheme).color(QPalette::Window));
        for (const auto section : voiceSections) {
            const std::string name = SettingsAnalyticsScreen{section}.screenName();
            window.viewModel().select(section);
            settle(0.3);
            auto* container = dynamic_cast<sonatrasettings::SonatraSettingsContainer*>(window.page());
            ASSERT_NE(container, nullptr) << name;
            EXPECT_EQ(container->section(), sonatraSettingsSection(section)) << name;
            EXPECT_TRUE(std::filesystem::exists(platform::ui::testing::saveScreenshot(window, name + "-" + appearance)));
        }
    }
    settle(1);
}

// What a window does while it counts: the widgets it makes, the restyling and layout it does
// again, the times it is redrawn and the widgets it paints.
class WindowWork final : public QObject {
public:
    struct Counts {
        int made = 0;
        int laidOut = 0;
        int redrawn = 0;
        int painted = 0;
        friend bool operator==(const Counts&, const Counts&) = default;
        friend std::ostream& operator<<(std::ostream& out, const Counts& counts) {
            return out << counts.made << " made, " << counts.laidOut << " restyled or laid out, redrawn " << counts.redrawn << " times, "
                       << counts.painted << " painted";
        }
    };

    explicit WindowWork(QWidget& window) : window_(window) { qApp->installEventFilter(this); }
    ~WindowWork() override { qApp->removeEventFilter(this); }
    Counts counts() const { return counts_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || (widget != &window_ && !window_.isAncestorOf(widget))) return false;
        switch (event->type()) {
        case QEvent::ChildAdded:
            if (static_cast<QChildEvent*>(event)->child()->isWidgetType()) ++counts_.made;
            break;
        case QEvent::StyleChange:
        case QEvent::LayoutRequest: ++counts_.laidOut; break;
        case QEvent::UpdateRequest: ++counts_.redrawn; break;
        case QEvent::Paint: ++counts_.painted; break;
        default: break;
        }
        return false;
    }

private:
    QWidget& window_;
    Counts counts_;
};

// Every section of the settings window and the recognition debugger, over the dashboard itself: a
// dictation's capture snapshots build, restyle, lay out and redraw nothing, so a dictation with
// three times the snapshots makes exactly the work of a shorter one (the rows of the new history
// entry); the debugger shows each dictation in the rows it has; a voice AI page behind another
// section does nothing at all and shows the latest state when it comes back.
TEST_F(DashboardSettingsWindowUiTest, ADictationsSnapshotsRebuildNoPageAndNotTheDebugger) {
    mirelunesettings::SettingsView window({model, model, dashboard.tappelinModel(), model}, std::nullopt, nullptr, environment());
    window.resize(980, 700);
    window.show();
    platform::testing::InMemoryPasteboard pasteboard;
    sonatrasettings::SonatraDebuggerView debugger(model, pasteboard, harness.scheduler);
    debugger.show();
    settle(0.1);
    std::size_t dictation = 0;
    // More entries than the History page shows, so each new one builds the same rows.
    for (; dictation < 12; ++dictation) testing::playDictationChanges(harness, dictation, 4);
    const auto work = [&](QWidget& shown, std::size_t snapshots) {
        WindowWork counted(shown);
        testing::playDictationChanges(harness, dictation++, snapshots);
        settle(0.5);
        return counted.counts();
    };
    const auto toolsChecked = [&] {
        return model.computerUseAutomationStatus().readiness != keelbase::AutomationDependencyReadiness::unknown &&
               model.browserUseAutomationStatus().readiness != keelbase::AutomationDependencyReadiness::unknown;
    };
    for (const auto section : mirelunesettings::SettingsSections::allCases()) {
        window.viewModel().select(section);
        settle(0.3);
        const std::string name = SettingsAnalyticsScreen{section}.screenName();
        // The tools' checks that the AI Automation page starts when it appears end in their own
        // time, and the page rightly draws what they found.
        if (section == SettingsSection::aiAutomation) {
            ASSERT_TRUE(platform::testing::eventually(toolsChecked, [&] { settle(0); })) << name;
            settle(0.3);
        }
        EXPECT_EQ(work(window, 120), work(window, 40)) << name;
    }
    EXPECT_EQ(work(debugger, 120), work(debugger, 40)) << "the debugger";
    EXPECT_EQ(work(debugger, 40).made, 0) << "the debugger's rows are made again";
    const auto objects = debugger.findChildren<QObject*>().size();
    for (int i = 0; i < 20; ++i) work(debugger, 40);
    EXPECT_EQ(debugger.findChildren<QObject*>().size(), objects) << "the debugger's objects after 20 dictations";

    for (const auto section : mirelunesettings::SettingsSections::allCases()) {
        if (!sonatraSettingsSection(section)) continue;
        const std::string name = SettingsAnalyticsScreen{section}.screenName();
        window.viewModel().select(section);
        settle(0.3);
        window.viewModel().select(SettingsSection::about);
        settle(0.3);
        EXPECT_EQ(work(window, 40), WindowWork::Counts{}) << name << " behind the About page";
        window.viewModel().select(section);
        settle(0.3);
        if (section != SettingsSection::history) continue;
        auto* container = dynamic_cast<sonatrasettings::SonatraSettingsContainer*>(window.page());
        ASSERT_NE(container, nullptr);
        auto* history = dynamic_cast<sonatrasettings::HistorySettingsPage*>(container->page());
        ASSERT_NE(history, nullptr);
        ASSERT_FALSE(history->builtRows().empty());
        EXPECT_EQ(history->builtRows().front()->entry().finalText, "dictation number " + std::to_string(dictation - 1))
            << "the History page shows the dictation made while it was behind the About page";
    }
    settle(1);
}

class DashboardSettingsWindowUnopenedHistoryUiTest : public DashboardSettingsWindowUiTest {
protected:
    DashboardSettingsWindowUnopenedHistoryUiTest() : DashboardSettingsWindowUiTest(&putAFileWhereTheHistoryFolderGoes) {}

    static std::filesystem::path historyFolder() { return mirelunestorage::StoragePaths::voiceOperationHistoryStoreURL().parent_path(); }
    static void putAFileWhereTheHistoryFolderGoes(testing::DashboardHarness&) {
        std::filesystem::create_directories(historyFolder().parent_path());
        std::ofstream(historyFolder()) << "not a folder";
    }
    template <typename Page>
    Page& shownPage(mirelunesettings::SettingsView& window, SettingsSection section) {
        window.viewModel().select(section);
        settle(0.3);
        auto* container = dynamic_cast<sonatrasettings::SonatraSettingsContainer*>(window.page());
        EXPECT_NE(container, nullptr);
        auto* page = container ? dynamic_cast<Page*>(container->page()) : nullptr;
        EXPECT_NE(page, nullptr);
        return *page;
    }
};

// A history that cannot be opened at start, over the dashboard itself: the History and the
// Statistics pages say why, in the store's words, with no empty list and no zeros; once the
// cause is gone, showing the Statistics page again opens the history and shows its figures.
TEST_F(DashboardSettingsWindowUnopenedHistoryUiTest, ThePagesOfTheHistorySayWhyItCannotBeOpened) {
    const std::string notice = "The history cannot be opened: a file is in the way of the history folder";
    for (const auto scheme : {ColorScheme::light, ColorScheme::dark}) {
        const std::string appearance = appearanceName(scheme);
        SCOPED_TRACE(appearance);
        const auto shown = shownWindow(scheme);
        auto& window = *shown;

        auto& history = shownPage<sonatrasettings::HistorySettingsPage>(window, SettingsSection::history);
        EXPECT_EQ(history.saveFailureNotice()->text().toStdString(), notice);
        EXPECT_FALSE(history.showsEmptyState());
        platform::ui::testing::saveScreenshot(window, "history-cannot-open-" + appearance);

        auto& stats = shownPage<sonatrasettings::StatsSettingsPage>(window, SettingsSection::stats);
        EXPECT_TRUE(stats.openFailureNotice()->isVisibleTo(&stats));
        EXPECT_EQ(stats.openFailureNotice()->text().toStdString(), notice);
        EXPECT_FALSE(stats.showsCards());
        EXPECT_FALSE(stats.wordCloud()->isVisibleTo(&stats));
        EXPECT_FALSE(stats.ranking()->isVisibleTo(&stats));
        EXPECT_FALSE(stats.charts()->isVisibleTo(&stats));
        platform::ui::testing::saveScreenshot(window, "stats-cannot-open-" + appearance);
    }

    std::filesystem::remove(historyFolder());
    const auto window = shownWindow(ColorScheme::light);
    auto& stats = shownPage<sonatrasettings::StatsSettingsPage>(*window, SettingsSection::stats);
    EXPECT_EQ(dashboard.voiceOperationHistoryOpenFailure(), std::nullopt);
    EXPECT_FALSE(stats.openFailureNotice()->isVisibleTo(&stats));
    EXPECT_TRUE(stats.showsCards());
    EXPECT_EQ(stats.cards()[0].second, "0 / 0");
    settle(1);
}

}  // namespace
}  // namespace mirelunefeature
