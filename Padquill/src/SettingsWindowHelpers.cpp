/*
 * Finds the settings window by searching the application's top-level windows anew on each call, so
 * no pointer to it can go stale. When it is found it is brought forward directly; otherwise a
 * notification asks the shell for it and two delayed attempts focus whatever has appeared by then.
 * A requested section travels as JSON in the notification's user info, written by userInfo() and
 * read back by deepLink(). The names source is the one setting kept between calls.
 */
#include <padquill/SettingsWindowHelpers.h>

#include <padquill/WindowRole.h>

#include <platform/Scheduler.h>
#include <platform/ui/QtWorkspace.h>

#include <base/JsonCoding.h>
#include <base/Localizer.h>

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <array>
#include <string_view>
#include <vector>

namespace padquill {

namespace {

constexpr std::array<std::string_view, 3> excludedClassFragments{"Status", "Popover", "Overlay"};
// Both delays count from the same call, so the attempts come at 0.1 and 0.2, not 0.1 and 0.3.
constexpr std::array<platform::Duration, 2> refocusDelays{platform::Duration(0.1), platform::Duration(0.2)};

std::function<ApplicationNames()>& namesSource() {
    static std::function<ApplicationNames()> source;
    return source;
}

ApplicationNames currentNames() {
    if (namesSource()) return namesSource()();
    return {QGuiApplication::applicationDisplayName().toStdString(), QCoreApplication::applicationName().toStdString()};
}

// Localised on the first call and kept for the life of the process.
const std::array<std::string, 2>& excludedTitles() {
    static const std::array<std::string, 2> titles{base::Localizer::string("Padquill", "WindowTitle.SetupAssistant"),
                                                    base::Localizer::string("Padquill", "WindowTitle.SonatraDebugger")};
    return titles;
}

// Drops the namespaces so that only the class's own name is matched: "padquill::StatusPanel"
// becomes "StatusPanel". The view stays valid because the name belongs to the static meta-object.
std::string_view plainClassName(const QWidget& widget) {
    const std::string_view name = widget.metaObject()->className();
    const auto separator = name.rfind("::");
    return separator == std::string_view::npos ? name : name.substr(separator + 2);
}

bool isCandidate(const QWidget& widget) {
    // Any value of the property counts as a role, even an empty string.
    if (widget.property(windowRoleProperty).isValid()) return false;
    const std::string_view name = plainClassName(widget);
    for (std::string_view fragment : excludedClassFragments)
        if (name.find(fragment) != std::string_view::npos) return false;
    return true;
}

// A normal decorated window: what the desktop lets become the program's main window.
bool canBecomeMain(const QWidget& widget) {
    // The whole type is compared because Qt's window types share bits: Qt::Tool contains those of
    // Qt::Popup and Qt::Dialog. Plain dialogs pass.
    const Qt::WindowFlags flags = widget.windowFlags();
    const Qt::WindowType type = widget.windowType();
    for (Qt::WindowType excluded : {Qt::Popup, Qt::Tool, Qt::ToolTip, Qt::SplashScreen})
        if (type == excluded) return false;
    return !flags.testFlag(Qt::FramelessWindowHint);
}

// The top-level windows in the order the program made them, each as its widget.
std::vector<QWidget*> windowList() {
    // A widget without a native window yet has a null handle and is left out, while one that was
    // shown and then hidden can still be listed.
    std::vector<QWidget*> widgets;
    const QWidgetList topLevel = QApplication::topLevelWidgets();
    for (QWindow* window : QGuiApplication::topLevelWindows())
        for (QWidget* widget : topLevel)
            if (widget->windowHandle() == window) widgets.push_back(widget);
    return widgets;
}

void makeKeyAndOrderFront(QWidget& window) {
    window.show();
    window.raise();
    window.activateWindow();
}

// Each attempt searches again and does nothing if there is still no window, so it never posts a
// second request. The QPointer turns null once the application object is gone, which stops a late
// attempt from touching widgets.
void scheduleRefocus() {
    for (platform::Duration delay : refocusDelays)
        platform::Scheduler::shared().after(delay, [application = QPointer<QCoreApplication>(QCoreApplication::instance())] {
            if (application) SettingsWindowHelpers::focusSettingsWindow();
        });
}

base::Json userInfo(keelbase::SettingsDeepLink link) {
    return base::Json{{keelbase::settingsDeepLinkUserInfoKey, std::string(base::rawValue(link))}};
}

}  // namespace

std::string applicationDisplayName(const ApplicationNames& names) {
    if (!names.displayName.empty()) return names.displayName;
    if (!names.applicationName.empty()) return names.applicationName;
    return "Mirelune";
}

namespace SettingsWindowHelpers {

// The title pass covers the whole list before the fallback starts, so with windows "About" and
// "Mirelune" and the latter as display name, the second wins. That pass skips canBecomeMain, so a
// frameless window with the right title counts. Neither pass checks visibility; the result may be
// hidden.
QWidget* settingsWindow() {
    const std::string displayName = applicationDisplayName(currentNames());
    const auto& excluded = excludedTitles();
    for (QWidget* window : windowList())
        if (isCandidate(*window) && window->windowTitle().toStdString() == displayName) return window;
    for (QWidget* window : windowList()) {
        if (!isCandidate(*window)) continue;
        const std::string title = window->windowTitle().toStdString();
        if (title != excluded[0] && title != excluded[1] && canBecomeMain(*window)) return window;
    }
    return nullptr;
}

bool isDockIconVisible() { return platform::ui::workspace().activationPolicy() == platform::ActivationPolicy::regular; }

bool isSettingsWindowVisible() {
    QWidget* window = settingsWindow();
    return window && window->isVisible();
}

void focusSettingsWindow() {
    QWidget* window = settingsWindow();
    if (!window) return;
    // Coming forward raises the window active until now; the settings window then covers it.
    platform::ui::workspace().activateIgnoringOtherApps();
    makeKeyAndOrderFront(*window);
}

void openSettingsWindow() {
    platform::ui::workspace().activateIgnoringOtherApps();
    if (QWidget* window = settingsWindow()) {
        makeKeyAndOrderFront(*window);
        return;
    }
    base::NotificationCenter::defaultCenter().post(mireluneOpenMainWindow);
    scheduleRefocus();
}

void openSettingsWindow(keelbase::SettingsDeepLink deepLink) {
    platform::ui::workspace().activateIgnoringOtherApps();
    const base::Json info = userInfo(deepLink);
    // An open window is told to switch section; without one, the section goes along with the
    // request to open, so just one of the two notifications is posted.
    if (QWidget* window = settingsWindow()) {
        makeKeyAndOrderFront(*window);
        base::NotificationCenter::defaultCenter().post(mireluneOpenSettingsSection, info);
        return;
    }
    base::NotificationCenter::defaultCenter().post(mireluneOpenMainWindow, info);
    scheduleRefocus();
}

void setApplicationNamesSource(std::function<ApplicationNames()> source) { namesSource() = std::move(source); }

}  // namespace SettingsWindowHelpers

// Missing user info, a value that is not an object, an absent key and a value that is not a string
// all give nullopt, checked in that order so that each step can rely on the last.
std::optional<keelbase::SettingsDeepLink> deepLink(const base::Notification& notification) {
    if (!notification.userInfo || !notification.userInfo->is_object()) return std::nullopt;
    const auto found = notification.userInfo->find(keelbase::settingsDeepLinkUserInfoKey);
    if (found == notification.userInfo->end() || !found->is_string()) return std::nullopt;
    return base::fromRawValue<keelbase::SettingsDeepLink>(found->get<std::string>());
}

}  // namespace padquill
