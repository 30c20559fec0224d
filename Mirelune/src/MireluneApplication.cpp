#include "CommandLine.h"

#include <mirelune/AlertPresenter.h>
#include <mirelune/AnalyticsSdk.h>
#include <mirelune/AppDelegate.h>
#include <mirelune/LiveShell.h>
#include <mirelune/MireluneApp.h>
#include <mirelune/ShellDashboard.h>
#include <mirelune/ShellViews.h>
#include <mirelune/SingleInstance.h>
#include <mirelune/StatusBarController.h>
#include <mirelune/TerminationSignals.h>

#include <mirelunefeature/dashboard/MireluneDashboardModel.h>
#include <mirelunefeature/settings/DashboardSettingsView.h>
#include <mirelunefeature/shortcuts/GlobalShortcutManager.h>
#include <padquill/SettingsWindowHelpers.h>

#include <base/Log.h>
#include <platform/AsyncKeychain.h>
#include <platform/Displays.h>
#include <platform/UserDefaults.h>
#include <platform/ui/FormwellStyle.h>
#include <platform/ui/KeySequenceNames.h>
#include <platform/ui/QtWorkspace.h>

#include <QApplication>

#include <cstdio>

namespace mirelune {

namespace {

// The overlays need X11; under Wayland the program runs on XWayland.
bool prepareDisplay() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");
    if (qgetenv("QT_QPA_PLATFORM") == "xcb" && qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fputs("Mirelune needs an X11 display.\n", stderr);
        return false;
    }
    return true;
}

// Ends the event loop whatever windows are open. QCoreApplication::quit() would first ask every
// window to close and give up at the first one that refuses, as the settings window does (a close
// only hides it), so a quit from the menu, a logout's SIGTERM or a Ctrl-C would be lost.
void endProgram() { QCoreApplication::exit(0); }

std::unique_ptr<StatusBarController> makeTray(StatusPopover& popover, std::function<void()> onPopoverViewed, ShellDashboard& dashboard) {
    StatusMenuCommands commands{
        .openSettingsWindow = [] { padquill::SettingsWindowHelpers::openSettingsWindow(); },
        .openSettingsWindowAt = [](keelbase::SettingsDeepLink link) { padquill::SettingsWindowHelpers::openSettingsWindow(link); },
        .quit = endProgram,
    };
    return std::make_unique<StatusBarController>(popover, std::move(onPopoverViewed), dashboard, platform::UserDefaults::standard(),
                                                 StatusMenuActions(dashboard, AlertPresenter::shared(), std::move(commands)));
}

// The dashboard's shared services go before the dashboard, and the dashboard with its services
// (the remote's Bluetooth and HID, their queues and timers, the overlays) before the application.
// A wait that their ends cancelled resumes through the event loop, which has ended: its
// resumption is delivered here, so that no task stays suspended for good.
void endSharedServices() {
    mirelunefeature::GlobalShortcutManager::endShared();
    mirelunefeature::endSharedDashboardSettingsModel();
    mirelunefeature::MireluneDashboardModel::endShared();
    QCoreApplication::sendPostedEvents();
}

// An entry still holding the focus commits what was typed into it (a key is saved) as its editing
// ends; it ends here, while its window can still hear of it, so that the save is among the work the
// program waits for before it goes.
void endEditing() {
    if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
}

// The program over the claimed instance, to the end of its event loop; its windows and the
// delegate end with it.
int runProgram(QApplication& application, SingleInstance& instance) {
    auto& defaults = platform::UserDefaults::standard();
    const auto dashboard = makeLiveShellDashboard();
    const auto views = makeLiveShellViews();
    const auto displays = platform::makeX11Displays();
    AppDelegate delegate(AppDelegateEnvironment{
        .defaults = defaults,
        .workspace = platform::ui::workspace(),
        .displays = *displays,
        .dashboard = *dashboard,
        .views = *views,
        .analytics = AnalyticsSdk::shared(),
        .makeUpdater = makeSystemUpdater,
        .configureDownloadSourceEnvironment = [&defaults] { mirelunefeature::MireluneDashboardModel::configureDownloadSourceEnvironment(defaults); },
        .startGlobalShortcutMonitoring = [] { mirelunefeature::GlobalShortcutManager::shared().startMonitoring(); },
        .applicationNames = {},
        .makeStatusBar = [&dashboard](StatusPopover& popover, std::function<void()> onViewed) {
            return makeTray(popover, std::move(onViewed), *dashboard);
        },
    });
    MireluneApp app(delegate);
    QObject::connect(&instance, &SingleInstance::reopenRequested, &delegate, [&delegate] { delegate.applicationShouldHandleReopen(); });
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &delegate, [&delegate, &defaults] {
        delegate.applicationWillTerminate();
        defaults.flush();
    });
    delegate.applicationDidFinishLaunching();
    const int status = application.exec();
    endEditing();
    // A key being saved may wait on the keyring's prompt: the person's answer ends it, and its
    // row says what became of it, before the program goes.
    platform::AsyncKeychain::waitForWorkInFlight();
    return status;
}

}  // namespace

// The program ends in order, so that main returns: its windows, then the services, while the
// application still exists; the application's own end then hands the clipboard this program holds
// to the desktop's clipboard manager, where one runs.
int runMireluneApplication(int argc, char** argv) {
    if (const auto answered = answerCommandLine({argv, std::size_t(argc)})) return *answered;
    if (!prepareDisplay()) return 1;
    QApplication application(argc, argv);
    platform::ui::FormwellStyle::install(application);
    platform::ui::nameMetaKeySuper(application);
    // The display name is left to follow the name: Qt would append a display name that is set to
    // every title the window manager shows ("Acknowledgments — Mirelune").
    QApplication::setApplicationName("Mirelune");
    QApplication::setDesktopFileName("mirelune");
    QApplication::setApplicationVersion(MIRELUNE_VERSION);
    QApplication::setQuitOnLastWindowClosed(AppDelegate::applicationShouldTerminateAfterLastWindowClosed());

    SingleInstance instance(SingleInstance::defaultSocketPath());
    if (!instance.claim()) return 0;
    TerminationSignals signals;
    QObject::connect(&signals, &TerminationSignals::terminationRequested, &application, endProgram);
    const int status = runProgram(application, instance);
    endSharedServices();
    return status;
}

}  // namespace mirelune
