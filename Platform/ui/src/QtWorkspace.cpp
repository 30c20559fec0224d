#include <platform/ui/QtWorkspace.h>

#include <QApplication>
#include <QDesktopServices>
#include <QUrl>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <platform/Accessibility.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

namespace platform::ui {

namespace {

Workspace* installedWorkspace = nullptr;

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name) {
    auto* reply = xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return found;
}

// The window manager keeps _NET_WM_STATE of mapped windows; a change is asked of it.
void setSkipsTaskbar(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window, bool skips) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = internAtom(connection, "_NET_WM_STATE");
    message.data.data32[0] = skips ? 1 : 0;  // add or remove
    message.data.data32[1] = internAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    message.data.data32[3] = 1;  // from an application
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
}

QWidget* frontWindow() {
    if (QWidget* active = QApplication::activeWindow()) return active;
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->isVisible())
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (widget->windowHandle() == window) return widget;
    return nullptr;
}

xcb_connection_t* x11Connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t rootOf(xcb_connection_t* connection) { return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root; }

std::string propertyBytes(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property, xcb_atom_t type) {
    auto* reply = xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, property, type, 0, 4096), nullptr);
    std::string bytes;
    if (reply) bytes.assign(static_cast<const char*>(xcb_get_property_value(reply)), std::size_t(xcb_get_property_value_length(reply)));
    std::free(reply);
    return bytes;
}

std::vector<xcb_window_t> windowsOf(xcb_connection_t* connection, const char* property) {
    const std::string bytes = propertyBytes(connection, rootOf(connection), internAtom(connection, property), XCB_ATOM_WINDOW);
    std::vector<xcb_window_t> windows(bytes.size() / sizeof(xcb_window_t));
    std::memcpy(windows.data(), bytes.data(), windows.size() * sizeof(xcb_window_t));
    return windows;
}

// The terminal emulators known by their WM_CLASS class.
constexpr std::array terminalClasses = {"XTerm", "UXTerm", "URxvt", "kitty", "Alacritty", "st-256color"};

std::optional<RunningApplication> applicationOfWindow(xcb_connection_t* connection, xcb_window_t window) {
    const std::string pid = propertyBytes(connection, window, internAtom(connection, "_NET_WM_PID"), XCB_ATOM_CARDINAL);
    if (pid.size() != sizeof(std::uint32_t)) return std::nullopt;
    RunningApplication application;
    std::uint32_t value = 0;
    std::memcpy(&value, pid.data(), sizeof value);
    application.pid = static_cast<std::int32_t>(value);
    // WM_CLASS holds the instance and the class, each ended by a NUL.
    const std::string wmClass = propertyBytes(connection, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING);
    const std::size_t instanceEnd = wmClass.find('\0');
    if (instanceEnd != std::string::npos) {
        std::string className = wmClass.substr(instanceEnd + 1);
        className = className.substr(0, className.find('\0'));
        if (!className.empty()) {
            application.applicationID = className;
            application.localizedName = className;
            application.isTerminalEmulator =
                std::find(terminalClasses.begin(), terminalClasses.end(), className) != terminalClasses.end();
        }
    }
    return application;
}

bool windowManagerRuns(xcb_connection_t* connection) {
    return !windowsOf(connection, "_NET_SUPPORTING_WM_CHECK").empty();
}

}  // namespace

std::optional<RunningApplication> QtWorkspace::frontmostApplication() {
    xcb_connection_t* connection = x11Connection();
    if (!connection) return std::nullopt;
    const auto active = windowsOf(connection, "_NET_ACTIVE_WINDOW");
    if (active.empty() || active.front() == XCB_NONE) return std::nullopt;
    return applicationOfWindow(connection, active.front());
}

std::vector<RunningApplication> QtWorkspace::runningApplications() {
    std::vector<RunningApplication> applications;
    xcb_connection_t* connection = x11Connection();
    if (!connection) return applications;
    for (xcb_window_t window : windowsOf(connection, "_NET_CLIENT_LIST")) {
        auto application = applicationOfWindow(connection, window);
        if (!application) continue;
        const bool listed = std::any_of(applications.begin(), applications.end(), [&](const RunningApplication& known) {
            return known.applicationID == application->applicationID && known.pid == application->pid;
        });
        if (!listed) applications.push_back(std::move(*application));
    }
    return applications;
}

// The main window as the overlays find it. A window manager is asked as a pager would
// (source indication 2); without one the window is raised and given the focus directly.
bool QtWorkspace::activate(std::int32_t pid) {
    xcb_connection_t* connection = x11Connection();
    if (!connection) return false;
    const auto window = makeX11Accessibility()->mainWindow(pid);
    if (!window) return false;
    const auto id = static_cast<xcb_window_t>(window->id);
    xcb_void_cookie_t cookie;
    if (windowManagerRuns(connection)) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = id;
        message.type = internAtom(connection, "_NET_ACTIVE_WINDOW");
        message.data.data32[0] = 2;
        message.data.data32[1] = XCB_CURRENT_TIME;
        cookie = xcb_send_event_checked(connection, 0, rootOf(connection),
                                        XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                                        reinterpret_cast<const char*>(&message));
    } else {
        const std::uint32_t above = XCB_STACK_MODE_ABOVE;
        xcb_configure_window(connection, id, XCB_CONFIG_WINDOW_STACK_MODE, &above);
        cookie = xcb_set_input_focus_checked(connection, XCB_INPUT_FOCUS_POINTER_ROOT, id, XCB_CURRENT_TIME);
    }
    xcb_generic_error_t* error = xcb_request_check(connection, cookie);
    std::free(error);
    return error == nullptr;
}

std::optional<std::string> QtWorkspace::ownApplicationID() const {
    xcb_connection_t* connection = x11Connection();
    if (!connection) return std::nullopt;
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->handle())
            if (auto application = applicationOfWindow(connection, xcb_window_t(window->winId())); application && application->applicationID)
                return application->applicationID;
    return std::nullopt;
}

bool QtWorkspace::open(const std::string& url) {
    return QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}

void QtWorkspace::activateIgnoringOtherApps() {
    if (QWidget* window = frontWindow()) {
        window->raise();
        window->activateWindow();
    }
}

void QtWorkspace::setActivationPolicy(ActivationPolicy policy) {
    policy_ = policy;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11) return;
    xcb_connection_t* connection = x11->connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->isVisible()) setSkipsTaskbar(connection, root, xcb_window_t(window->winId()), policy != ActivationPolicy::regular);
    xcb_flush(connection);
}

Workspace& workspace() {
    static QtWorkspace* qtWorkspace = new QtWorkspace;
    return installedWorkspace ? *installedWorkspace : *qtWorkspace;
}

void setWorkspace(Workspace* workspace) { installedWorkspace = workspace; }

}  // namespace platform::ui
