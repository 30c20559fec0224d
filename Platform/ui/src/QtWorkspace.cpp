/*
 * Carries out workspace requests on a Linux desktop: URLs are opened through Qt, files revealed
 * over the session bus, wake-ups heard from logind on the system bus, and taskbar entries changed
 * through X11. Callers reach it through workspace(), which returns the object given to
 * setWorkspace() or else one shared QtWorkspace.
 */
#include <platform/ui/QtWorkspace.h>

#include "LogindSleepWatcher.h"
#include "XcbNative.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

namespace platform::ui {

namespace {

// Not owned: whoever installs a workspace keeps it alive until another, or null, is set.
Workspace* installedWorkspace = nullptr;

// The window manager keeps _NET_WM_STATE of mapped windows; a change is asked of it.
void setSkipsTaskbar(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window, bool skips) {
    // The braces zero the fields not set below, so data32[2] names no second property.
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = internAtom(connection, "_NET_WM_STATE");
    message.data.data32[0] = skips ? 1 : 0;  // add or remove
    message.data.data32[1] = internAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    message.data.data32[3] = 1;  // from an application
    // The request goes to the root window with the substructure masks, since that is where a
    // window manager listens for such messages.
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
}

// With no active window, takes the first visible top-level window that belongs to a widget, or
// null if there is none.
QWidget* frontWindow() {
    if (QWidget* active = QApplication::activeWindow()) return active;
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->isVisible())
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (widget->windowHandle() == window) return widget;
    return nullptr;
}

}  // namespace

LogindSleepWatcher::LogindSleepWatcher() {
    QDBusConnection::systemBus().connect("org.freedesktop.login1", "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
                                         "PrepareForSleep", this, SLOT(prepareForSleep(bool)));
}

void LogindSleepWatcher::prepareForSleep(bool start) {
    // logind sends true before the sleep and false after it, so only false means a wake-up.
    if (start) return;
    for (const auto& observer : observers_) observer();
}

QtWorkspace::QtWorkspace() = default;
QtWorkspace::~QtWorkspace() = default;

void QtWorkspace::addApplicationDidBecomeActiveObserver(std::function<void()> observer) {
    // With qApp as the context, the connection lasts as long as the application object, which must
    // exist before this call.
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, qApp, [observer = std::move(observer)](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive) observer();
    });
}

void QtWorkspace::addDidWakeObserver(std::function<void()> observer) {
    // The bus subscription is made with the first observer, and later observers share it.
    if (!sleepWatcher_) sleepWatcher_ = std::make_unique<LogindSleepWatcher>();
    sleepWatcher_->addObserver(std::move(observer));
}

bool QtWorkspace::open(const std::string& url) {
    const QUrl address(QString::fromStdString(url));
    // A missing file has no handler to start.
    if (address.isLocalFile() && !QFileInfo::exists(address.toLocalFile())) return false;
    return QDesktopServices::openUrl(address);
}

void QtWorkspace::reveal(const std::vector<std::filesystem::path>& paths) {
    if (paths.empty()) return;
    // The fallback opens one folder only, that of the first path, even when the paths lie in
    // several.
    const QString folder = QString::fromStdString(paths.front().parent_path().string());
    // The folder is opened through workspace(), so a test's workspace sees the fallback too.
    const auto openFolder = [folder] { workspace().open(QUrl::fromLocalFile(folder).toString(QUrl::FullyEncoded).toStdString()); };
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        openFolder();
        return;
    }
    QStringList uris;
    for (const auto& path : paths) uris << QUrl::fromLocalFile(QString::fromStdString(path.string())).toString(QUrl::FullyEncoded);
    QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                                                       "org.freedesktop.FileManager1", "ShowItems");
    call << uris << QString();
    // The call does not block. An error reply, such as when no file manager offers the service,
    // leads to the folder being opened instead. The watcher frees itself after either outcome.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), qApp);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [openFolder](QDBusPendingCallWatcher* finished) {
        if (finished->isError()) openFolder();
        finished->deleteLater();
    });
}

void QtWorkspace::activateIgnoringOtherApps() {
    if (QWidget* window = frontWindow()) {
        window->raise();
        window->activateWindow();
    }
}

void QtWorkspace::setActivationPolicy(ActivationPolicy policy) {
    // Stored before the connection is checked, so the policy is kept even where there is no X11 to
    // apply it to.
    policy_ = policy;
    xcb_connection_t* connection = x11Connection();
    if (!connection) return;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->isVisible()) setSkipsTaskbar(connection, root, xcb_window_t(window->winId()), policy != ActivationPolicy::regular);
    // xcb buffers requests; without the flush the messages could wait until something else is
    // sent.
    xcb_flush(connection);
}

std::optional<std::string> QtWorkspace::ownBundleIdentifier() const {
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->handle())
            if (auto application = applicationOfWindow(static_cast<std::uint32_t>(window->winId())))
                return application->bundleIdentifier;
    return std::nullopt;
}

Workspace& workspace() {
    // Made on the first call and never deleted, so no destructor runs for it during static
    // destruction.
    static QtWorkspace* qtWorkspace = new QtWorkspace;
    return installedWorkspace ? *installedWorkspace : *qtWorkspace;
}

void setWorkspace(Workspace* workspace) { installedWorkspace = workspace; }

}  // namespace platform::ui
