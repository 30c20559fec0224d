#pragma once

#include <mirelune/AppDelegate.h>
#include <mirelune/testing/RecordingShellDashboard.h>
#include <mirelune/testing/ShellDoubles.h>

#include <platform/UserDefaults.h>
#include <platform/testing/FixedDisplays.h>
#include <platform/testing/InMemoryDefaults.h>
#include <platform/testing/ScriptedWorkspace.h>
#include <platform/ui/QtWorkspace.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <QCoreApplication>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

namespace mirelune::testing {

// One application delegate over recording doubles: the dashboard's calls, the shortcut monitor's
// start and the download-source step land in `calls`, in order.
class ShellFixture {
public:
    ShellFixture() {
        platform::ui::testing::ensureWidgetApplication();
        platform::ui::setWorkspace(&workspace);
        AnalyticsSdk::setShared(&analytics);
    }
    ~ShellFixture() {
        delegate.reset();
        settle();
        AnalyticsSdk::setShared(nullptr);
        platform::ui::setWorkspace(nullptr);
    }

    AppDelegateEnvironment environment() {
        return AppDelegateEnvironment{
            .defaults = *defaults,
            .workspace = workspace,
            .displays = displays,
            .dashboard = dashboard,
            .views = views,
            .analytics = analytics,
            .makeUpdater = [this](UpdaterDelegate& updaterDelegate) {
                auto made = std::make_unique<ScriptedUpdater>(updaterDelegate);
                updater = made.get();
                return made;
            },
            .configureDownloadSourceEnvironment = [this] { calls.push_back("configureDownloadSource"); },
            .startGlobalShortcutMonitoring = [this] { calls.push_back("startMonitoring"); },
            .applicationNames = [this] { return names; },
            .makeStatusBar = {},
        };
    }

    AppDelegate& launch() {
        delegate = std::make_unique<AppDelegate>(environment());
        delegate->applicationDidFinishLaunching();
        return *delegate;
    }

    // Runs what was posted for the next turn of the event loop, deferred deletes included.
    static void settle() {
        for (int turn = 0; turn < 3; ++turn) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    bool servicesStarted() const { return std::find(calls.begin(), calls.end(), "loadIfNeeded") != calls.end(); }

    std::unique_ptr<platform::UserDefaults> defaults = platform::testing::inMemoryDefaults();
    platform::testing::ScriptedWorkspace workspace;
    platform::testing::FixedDisplays displays{{platform::Rect{{0, 0}, {1920, 1080}}}, {platform::Rect{{0, 32}, {1920, 1048}}}};
    std::vector<std::string> calls;
    RecordingShellDashboard dashboard{calls};
    FixedShellViews views;
    RecordingAnalyticsSdk analytics;
    padquill::ApplicationNames names{"Mirelune", "Mirelune"};
    ScriptedUpdater* updater = nullptr;
    std::unique_ptr<AppDelegate> delegate;
};

}  // namespace mirelune::testing
