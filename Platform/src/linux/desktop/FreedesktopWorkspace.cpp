/*
 * Answers questions about applications and windows on an X11 desktop, and launches, activates,
 * locks and suspends. Window properties are read over one xcb connection and matched with the
 * installed desktop entries, which turns a window into an application. A socket notifier on the
 * application's thread watches the root window and posts each change of active application to the
 * notification center. Reading a reply can pull events off the socket unannounced, so queries that
 * wait for replies may have to schedule a drain afterwards. Session locking and suspending go to
 * logind over the system bus instead.
 */
#include <platform/FreedesktopWorkspace.h>

#include <platform/DesktopEntry.h>

#include "linux/x11/X11Connection.h"

#include <base/NotificationCenter.h>
#include <base/Text.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <xcb/xcb.h>

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>
#include <map>

namespace platform {

namespace {

using linux_backend::reply;

constexpr const char* logindService = "org.freedesktop.login1";

// What a window says about the application that owns it.
struct WindowNames {
    std::optional<std::string> applicationID;  // _GTK_APPLICATION_ID or _KDE_NET_WM_DESKTOP_FILE
    std::string instance;                      // WM_CLASS
    std::string windowClass;
    // Stays 0 when the window does not state its process.
    std::int64_t pid = 0;
};

// Reduces a path or file name to the bare id: "/usr/share/applications/org.kde.konsole.desktop"
// becomes "org.kde.konsole", and "org.kde.konsole" stays as it is.
std::string desktopFileID(std::string value) {
    if (auto slash = value.rfind('/'); slash != std::string::npos) value.erase(0, slash + 1);
    if (value.ends_with(".desktop")) value.resize(value.size() - std::strlen(".desktop"));
    return value;
}

// Matches a window with a desktop entry, from the strongest evidence to the weakest: the stated
// application id, then an exact StartupWMClass, then the entry's id against the WM_CLASS parts
// without regard to case. With WM_CLASS "Navigator", "Firefox" and an entry "firefox" that has no
// StartupWMClass, the last step finds the entry. The result points into nothing of the entries,
// since id and name are copied out.
RunningApplication identify(const WindowNames& names, const std::vector<DesktopApplication>& entries) {
    auto entryWhere = [&](auto&& matches) -> const DesktopApplication* {
        auto found = std::find_if(entries.begin(), entries.end(), matches);
        return found == entries.end() ? nullptr : &*found;
    };
    std::optional<std::string> id;
    const DesktopApplication* entry = nullptr;
    // A stated id is kept even when no entry has it; the window class is then not used to find
    // another entry, only to supply a name.
    if (names.applicationID) {
        id = names.applicationID;
        entry = entryWhere([&](const DesktopApplication& e) { return e.id == *id; });
    } else if (!names.windowClass.empty()) {
        entry = entryWhere([&](const DesktopApplication& e) { return e.startupWMClass == names.windowClass; });
        if (!entry) {
            const std::string instance = base::lowercased(names.instance);
            const std::string windowClass = base::lowercased(names.windowClass);
            entry = entryWhere([&](const DesktopApplication& e) {
                const std::string candidate = base::lowercased(e.id);
                return candidate == instance || candidate == windowClass;
            });
        }
        // An unmatched class serves as the id itself, in its own spelling, so the window's
        // application can still be told from others.
        id = entry ? entry->id : names.windowClass;
    }
    std::optional<std::string> name;
    if (entry) name = entry->name;
    else if (!names.windowClass.empty()) name = names.windowClass;
    else name = id;
    return RunningApplication{id, name, names.pid};
}

// What tells a file's version apart: a file replaced (a new inode) or rewritten (its time, its
// length) has another stamp.
struct FileStamp {
    std::string path;
    ino_t inode = 0;
    timespec modified{};
    off_t size = 0;

    // When stat fails, the inode, time and size stay zero, so the stamp still compares by its
    // path.
    static FileStamp of(const std::filesystem::path& file) {
        FileStamp stamp{file.string()};
        struct stat status {};
        if (::stat(stamp.path.c_str(), &status) == 0) {
            stamp.inode = status.st_ino;
            stamp.modified = status.st_mtim;
            stamp.size = status.st_size;
        }
        return stamp;
    }
    friend bool operator==(const FileStamp& a, const FileStamp& b) {
        return a.path == b.path && a.inode == b.inode && a.modified.tv_sec == b.modified.tv_sec &&
               a.modified.tv_nsec == b.modified.tv_nsec && a.size == b.size;
    }
};

}  // namespace

struct FreedesktopWorkspace::Impl {
    std::vector<std::filesystem::path> folders;
    base::NotificationCenter center;
    // Null when no X server could be reached; the public methods test for this before they send
    // any request.
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
    // Empty until watchActiveWindow has run. It is also the context object of the delayed drains,
    // so destroying it cancels them.
    std::unique_ptr<QSocketNotifier> notifier;
    // The window last announced, against which drainEvents tells a real change from a repeated
    // one.
    std::optional<xcb_window_t> lastActiveWindow;
    // Filled by const look-ups, hence mutable. The transparent comparison lets a C string be
    // looked up without building a std::string.
    mutable std::map<std::string, xcb_atom_t, std::less<>> atoms;
    // The cached entries, valid only together with the two fields below: the stamps and the locale
    // they were read under.
    mutable std::optional<std::vector<DesktopApplication>> listed;
    mutable std::vector<FileStamp> listedFiles;
    mutable std::string listedLocale;
    linux_backend::X11Connection display;  // for the displays' layout

    explicit Impl(std::vector<std::filesystem::path> applicationFolders) : folders(std::move(applicationFolders)) {
        connection = xcb_connect(nullptr, nullptr);
        // xcb_connect returns an object even on failure, so the error has to be asked for, and
        // that object still has to be released.
        if (xcb_connection_has_error(connection)) {
            xcb_disconnect(connection);
            connection = nullptr;
            return;
        }
        // The iterator starts at the first screen, and its root is the one used for all queries
        // here.
        root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        auto* application = QCoreApplication::instance();
        // Without an application object there is no event loop to watch from, but the connection
        // stays open and the queries still work.
        if (!application) return;
        const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        // Events are selected before the active window is read, so a change between the two steps
        // still arrives as an event.
        xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection);
        lastActiveWindow = activeWindow();
        // The watch belongs to the main thread, wherever the workspace is first made.
        if (QThread::currentThread() == application->thread()) watchActiveWindow();
        else QMetaObject::invokeMethod(application, [this] { watchActiveWindow(); }, Qt::QueuedConnection);
    }

    // Has to run on the thread whose event loop is to deliver the activations, because a socket
    // notifier belongs to the thread that creates it.
    void watchActiveWindow() {
        notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection), QSocketNotifier::Read);
        QObject::connect(notifier.get(), &QSocketNotifier::activated, [this] { drainEvents(); });
    }

    ~Impl() {
        // The notifier watches the connection's descriptor, so it has to go before xcb_disconnect
        // closes that.
        notifier.reset();
        if (connection) xcb_disconnect(connection);
    }

    // The folders' applications, read again only when a folder's files or the messages' locale
    // have changed: each window's name and each paste's terminal look-up read them.
    const std::vector<DesktopApplication>& applications() const {
        // The returned reference is to the cache, and a later call may replace its contents, so
        // callers should not hold it across another call.
        std::string locale = DesktopEntry::messagesLocale();
        std::vector<FileStamp> files;
        for (const auto& folder : folders) {
            // With the error code, a folder that is missing or cannot be opened counts as empty
            // instead of throwing.
            std::error_code error;
            for (const auto& item : std::filesystem::directory_iterator(folder, error)) files.push_back(FileStamp::of(item.path()));
        }
        // The stamps are compared in directory order. A file added, removed, replaced or rewritten
        // makes the lists differ, and so does a mere change of order, which costs only one more
        // reading.
        if (!listed || files != listedFiles || locale != listedLocale) {
            listed = DesktopApplications::list(folders, locale);
            listedFiles = std::move(files);
            listedLocale = std::move(locale);
        }
        return *listed;
    }

    // An atom keeps its number for the server's life, so each name is asked for once.
    xcb_atom_t atom(const char* name) const {
        if (const auto known = atoms.find(name); known != atoms.end()) return known->second;
        auto found = reply(xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name), nullptr));
        // A failed look-up is not remembered, so the next call asks the server again.
        if (!found) return XCB_ATOM_NONE;
        atoms.emplace(name, found->atom);
        return found->atom;
    }

    // Sends the request and returns at once, except that a name not yet in the atom cache costs a
    // round trip first. The length is counted in units of four bytes: 1 << 16 units let through at
    // most 262144 bytes. Each cookie has to be handed to propertyValue once.
    xcb_get_property_cookie_t askProperty(xcb_window_t window, const char* name) const {
        return xcb_get_property(connection, 0, window, atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 16);
    }

    // The property's bytes; none when the window lacks it or has gone.
    std::optional<std::string> propertyValue(xcb_get_property_cookie_t asked) const {
        auto found = reply(xcb_get_property_reply(connection, asked, nullptr));
        if (!found || found->type == XCB_ATOM_NONE) return std::nullopt;
        const auto* bytes = static_cast<const char*>(xcb_get_property_value(found.get()));
        // The length is passed along because values such as WM_CLASS contain NUL bytes, at which a
        // plain C string would end.
        return std::string(bytes, std::size_t(xcb_get_property_value_length(found.get())));
    }

    std::optional<std::string> property(xcb_window_t window, const char* name) const { return propertyValue(askProperty(window, name)); }

    // Reads the bytes as 32-bit values in the machine's own order, in which X delivers them. A
    // remainder is dropped, so 10 bytes give two values, and an absent property gives an empty
    // list. The copy avoids relying on the string's alignment.
    static std::vector<std::uint32_t> cardinalsOf(const std::optional<std::string>& bytes) {
        std::vector<std::uint32_t> values;
        if (bytes) {
            values.resize(bytes->size() / 4);
            if (!values.empty()) std::memcpy(values.data(), bytes->data(), values.size() * 4);
        }
        return values;
    }

    std::vector<std::uint32_t> cardinals(xcb_window_t window, const char* name) const { return cardinalsOf(property(window, name)); }

    std::optional<xcb_window_t> activeWindow() const {
        const auto windows = cardinals(root, "_NET_ACTIVE_WINDOW");
        // A window manager may write window 0 to say that none is active, which counts the same as
        // a missing property.
        if (windows.empty() || windows.front() == 0) return std::nullopt;
        return windows.front();
    }

    // The properties are asked for together, so the names cost one round trip.
    WindowNames names(xcb_window_t window) const {
        const std::array asked{askProperty(window, "_GTK_APPLICATION_ID"), askProperty(window, "_KDE_NET_WM_DESKTOP_FILE"),
                               askProperty(window, "WM_CLASS"), askProperty(window, "_NET_WM_PID")};
        WindowNames names;
        // The GTK property is read first and wins when both have text. Both cookies are read
        // regardless, since the test of applicationID comes after propertyValue.
        for (const xcb_get_property_cookie_t cookie : {asked[0], asked[1]})
            if (auto value = propertyValue(cookie); value && !value->empty() && !names.applicationID)
                names.applicationID = desktopFileID(value->substr(0, value->find('\0')));
        // WM_CLASS holds two strings, each ended by a NUL. For "xterm\0XTerm\0" split is 5 and the
        // next NUL is at 11, so the class is the 11 - 5 - 1 = 5 characters from position 6. If the
        // final NUL is missing, the count is huge and substr stops at the end.
        if (auto wmClass = propertyValue(asked[2])) {
            const auto split = wmClass->find('\0');
            names.instance = wmClass->substr(0, split);
            if (split != std::string::npos) names.windowClass = wmClass->substr(split + 1, wmClass->find('\0', split + 1) - split - 1);
        }
        if (auto pid = cardinalsOf(propertyValue(asked[3])); !pid.empty()) names.pid = pid.front();
        return names;
    }

    // The names of the active window when it is the application's, else of its first client.
    std::optional<WindowNames> namesOfWindowOf(const RunningApplication& wanted) const {
        if (!connection) return std::nullopt;
        std::vector<std::uint32_t> windows = cardinals(root, "_NET_CLIENT_LIST");
        // The active window goes first and may then be in the list twice, which does no harm
        // because the first match ends the search.
        if (const auto active = activeWindow()) windows.insert(windows.begin(), *active);
        const auto& entries = applications();
        for (const std::uint32_t window : windows) {
            WindowNames found = names(window);
            if ((found.applicationID || !found.windowClass.empty()) && identify(found, entries) == wanted) return found;
        }
        return std::nullopt;
    }

    // Gives nothing for a window that states neither an application id nor a class, since a pid
    // alone does not lead to an entry. A window that has gone ends up here too, as its properties
    // come back empty.
    std::optional<RunningApplication> application(xcb_window_t window) const {
        const WindowNames found = names(window);
        if (!found.applicationID && found.windowClass.empty()) return std::nullopt;
        return identify(found, applications());
    }

    // The names' atoms not yet known, asked for together.
    void internAtoms(std::initializer_list<const char*> names) const {
        // All requests go out before the first reply is awaited, so any number of new names waits
        // about as long as one. A name that fails stays out of the cache, and atom() asks for it
        // again when it is needed.
        std::vector<std::pair<const char*, xcb_intern_atom_cookie_t>> asked;
        for (const char* name : names)
            if (!atoms.contains(name)) asked.emplace_back(name, xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name));
        for (const auto& [name, cookie] : asked)
            if (auto found = reply(xcb_intern_atom_reply(connection, cookie, nullptr))) atoms.emplace(name, found->atom);
    }

    // Everything the window list tells of one client, asked for before any answer is read, so
    // that a list of clients costs one round trip rather than several per client.
    struct ClientQuestions {
        xcb_get_window_attributes_cookie_t attributes;
        xcb_get_property_cookie_t desktop, states, types, opacity, pid;
        xcb_get_geometry_cookie_t geometry;
        xcb_translate_coordinates_cookie_t placed;
    };

    // Only sends requests, provided the property names were interned beforehand; otherwise atom()
    // would wait in between. The window's corner is translated to root coordinates because the
    // geometry gives a position relative to the parent, which is often the window manager's frame.
    ClientQuestions ask(xcb_window_t window) const {
        return ClientQuestions{xcb_get_window_attributes(connection, window),
                               askProperty(window, "_NET_WM_DESKTOP"),
                               askProperty(window, "_NET_WM_STATE"),
                               askProperty(window, "_NET_WM_WINDOW_TYPE"),
                               askProperty(window, "_NET_WM_WINDOW_OPACITY"),
                               askProperty(window, "_NET_WM_PID"),
                               xcb_get_geometry(connection, window),
                               xcb_translate_coordinates(connection, window, root, 0, 0)};
    }

    // A client on screen as the window list gives it: viewable, on the current desktop (or on
    // all), neither hidden nor the desktop itself. Its layer is 0 for normal and dialog windows
    // kept in the usual stack, else that of its type or state. Every answer is read, whatever
    // the first ones decide, so none is left waiting on the connection.
    std::optional<OnScreenWindow> describe(const ClientQuestions& asked, std::uint32_t currentDesktop, Point primary) const {
        auto attributes = reply(xcb_get_window_attributes_reply(connection, asked.attributes, nullptr));
        const auto on = cardinalsOf(propertyValue(asked.desktop));
        const auto states = cardinalsOf(propertyValue(asked.states));
        const auto types = cardinalsOf(propertyValue(asked.types));
        const auto opacity = cardinalsOf(propertyValue(asked.opacity));
        const auto pid = cardinalsOf(propertyValue(asked.pid));
        auto geometry = reply(xcb_get_geometry_reply(connection, asked.geometry, nullptr));
        auto placed = reply(xcb_translate_coordinates_reply(connection, asked.placed, nullptr));
        // A window that closed after the list was read has no attributes and drops out here.
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE) return std::nullopt;
        // A client that states no desktop is kept; 0xFFFFFFFF is the value that means all
        // desktops.
        if (!on.empty() && on.front() != currentDesktop && on.front() != 0xFFFFFFFF) return std::nullopt;
        const auto has = [&](const std::vector<std::uint32_t>& values, const char* name) {
            return std::find(values.begin(), values.end(), atom(name)) != values.end();
        };
        if (has(states, "_NET_WM_STATE_HIDDEN")) return std::nullopt;
        if (has(types, "_NET_WM_WINDOW_TYPE_DESKTOP")) return std::nullopt;
        OnScreenWindow described;
        // A client without any stated type counts as an ordinary window.
        const bool ordinary = types.empty() || has(types, "_NET_WM_WINDOW_TYPE_NORMAL") || has(types, "_NET_WM_WINDOW_TYPE_DIALOG");
        // The order settles clients that fit several cases: a dock stays at 20 even when it is
        // also kept below, and a utility window kept below gets -1, not 3.
        if (has(types, "_NET_WM_WINDOW_TYPE_DOCK")) described.layer = 20;
        else if (has(states, "_NET_WM_STATE_BELOW")) described.layer = -1;
        else if (!ordinary || has(states, "_NET_WM_STATE_ABOVE")) described.layer = 3;
        else described.layer = 0;
        // Opacity spans the whole 32-bit range, so 0x7FFFFFFF gives about 0.5; a client without
        // the property is opaque.
        described.alpha = opacity.empty() ? 1.0 : double(opacity.front()) / double(0xFFFFFFFFu);
        if (!pid.empty()) described.ownerProcessIdentifier = pid.front();
        // Bounds are relative to the primary display's corner: with that display at x 1920, a
        // window at root x 2000 gets x 80, and one to the left of the display gets a negative x.
        if (geometry && placed)
            described.bounds = Rect{{placed->dst_x - primary.x, placed->dst_y - primary.y}, {double(geometry->width), double(geometry->height)}};
        return described;
    }

    // Empties the event queue and announces at most one change, however many events came in. The
    // queue must be emptied because xcb takes everything off the socket at once, and the notifier
    // says nothing of events already held in memory.
    void drainEvents() {
        bool activeChanged = false;
        const xcb_atom_t activeAtom = atom("_NET_ACTIVE_WINDOW");
        // The mask removes the top bit, which marks events sent by another client: 156 & 0x7F is
        // 28, an ordinary property notification. The event belongs to the caller and has to be
        // freed.
        while (auto* event = xcb_poll_for_event(connection)) {
            if ((event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY &&
                reinterpret_cast<xcb_property_notify_event_t*>(event)->atom == activeAtom)
                activeChanged = true;
            std::free(event);
        }
        if (!activeChanged) return;
        const auto window = activeWindow();
        // Window managers may write the property again with the same window, which is not a change
        // to announce.
        if (window == lastActiveWindow) return;
        // Stored before the post, so a drain that runs while an observer is being called does not
        // announce the same window again.
        lastActiveWindow = window;
        Workspace::postDidActivate(center, window ? application(*window) : std::nullopt);
        afterRoundTrips();
    }

    // Replies read on the connection may have queued events that the socket no longer announces.
    void afterRoundTrips() {
        // The timer runs the drain from the notifier's event loop once the current work is done.
        // This does not go on forever, because drainEvents schedules another only after the active
        // window has really changed. Without a notifier nothing is being watched, and nothing is
        // scheduled.
        if (notifier) QTimer::singleShot(0, notifier.get(), [this] { drainEvents(); });
    }

    // Sends without waiting for an answer, so a refusal by logind does not reach the caller.
    void sendToLogind(const char* path, const char* interface, const char* method, const QVariantList& arguments) const {
        QDBusMessage message = QDBusMessage::createMethodCall(logindService, path, interface, method);
        message.setArguments(arguments);
        QDBusConnection::systemBus().send(message);
    }
};

FreedesktopWorkspace::FreedesktopWorkspace(std::vector<std::filesystem::path> applicationFolders)
    : impl_(std::make_unique<Impl>(std::move(applicationFolders))) {}

FreedesktopWorkspace::FreedesktopWorkspace() : FreedesktopWorkspace(DesktopApplications::folders()) {}

FreedesktopWorkspace::~FreedesktopWorkspace() = default;

std::optional<RunningApplication> FreedesktopWorkspace::frontmostApplication() const {
    if (!impl_->connection) return std::nullopt;
    // The window is read from the server and not taken from lastActiveWindow, which may lag behind
    // until the events are drained.
    const auto window = impl_->activeWindow();
    impl_->afterRoundTrips();
    return window ? impl_->application(*window) : std::nullopt;
}

std::optional<RunningApplication> FreedesktopWorkspace::applicationOfWindow(std::uint32_t window) const {
    if (!impl_->connection) return std::nullopt;
    return impl_->application(window);
}

std::optional<TerminalPaste> FreedesktopWorkspace::terminalPaste(const RunningApplication& application) const {
    // Looks for the terminal by its window's class, then its instance, then the application's id.
    // Only when none of them is known does the desktop entry decide, and an entry for a terminal
    // emulator then gets Control-Shift-V.
    if (const auto names = impl_->namesOfWindowOf(application)) {
        if (auto known = knownTerminalPaste(names->windowClass)) return known;
        if (auto known = knownTerminalPaste(names->instance)) return known;
    }
    if (!application.bundleIdentifier) return std::nullopt;
    if (auto known = knownTerminalPaste(*application.bundleIdentifier)) return known;
    for (const auto& entry : impl_->applications()) {
        // The first entry with the id settles the answer, also when it is no terminal.
        if (entry.id != *application.bundleIdentifier) continue;
        return DesktopApplications::isTerminalEmulator(entry) ? std::optional(TerminalPaste::controlShiftV) : std::nullopt;
    }
    return std::nullopt;
}

// The topmost client of the process in the window manager's stacking order; without a window
// manager, its topmost mapped top-level window.
bool FreedesktopWorkspace::activateApplication(std::int64_t pid) {
    if (!impl_->connection) return false;
    const auto stacking = impl_->cardinals(impl_->root, "_NET_CLIENT_LIST_STACKING");
    // A window manager that follows the EWMH convention sets this property on the root window, so
    // its presence decides both where candidates come from and how the window is activated.
    const bool managed = !impl_->cardinals(impl_->root, "_NET_SUPPORTING_WM_CHECK").empty();
    std::vector<xcb_window_t> candidates(stacking.begin(), stacking.end());
    if (!managed) {
        auto tree = reply(xcb_query_tree_reply(impl_->connection, xcb_query_tree(impl_->connection, impl_->root), nullptr));
        if (tree) {
            // Both lists run from bottom to top, so the search below goes backwards and stops at
            // the topmost window of the process.
            const xcb_window_t* children = xcb_query_tree_children(tree.get());
            candidates.assign(children, children + xcb_query_tree_children_length(tree.get()));
        }
    }
    std::optional<xcb_window_t> window;
    for (auto candidate = candidates.rbegin(); candidate != candidates.rend() && !window; ++candidate)
        if (impl_->names(*candidate).pid == pid) window = *candidate;
    if (!window) return false;
    xcb_void_cookie_t cookie;
    if (managed) {
        // The request is a message to the root window with the substructure masks, which is how it
        // reaches the window manager; it then raises and focuses the window by its own rules.
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = *window;
        message.type = impl_->atom("_NET_ACTIVE_WINDOW");
        message.data.data32[0] = 2;  // from a pager, which the window manager obeys
        message.data.data32[1] = XCB_CURRENT_TIME;
        cookie = xcb_send_event_checked(impl_->connection, 0, impl_->root,
                                        XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                                        reinterpret_cast<const char*>(&message));
    } else {
        // With no window manager to ask, the window is raised and given the focus directly. Should
        // it disappear, the focus reverts to the pointer root.
        const std::uint32_t above = XCB_STACK_MODE_ABOVE;
        xcb_configure_window(impl_->connection, *window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
        cookie = xcb_set_input_focus_checked(impl_->connection, XCB_INPUT_FOCUS_POINTER_ROOT, *window, XCB_CURRENT_TIME);
    }
    // The check waits for the server and yields an error only if the request failed. True
    // therefore means that the server accepted it, not that a window manager acted on it.
    return !reply(xcb_request_check(impl_->connection, cookie));
}

std::vector<RunningApplication> FreedesktopWorkspace::runningApplications() const {
    std::vector<RunningApplication> applications;
    if (!impl_->connection) return applications;
    const auto& entries = impl_->applications();
    for (std::uint32_t window : impl_->cardinals(impl_->root, "_NET_CLIENT_LIST")) {
        const WindowNames names = impl_->names(window);
        if (!names.applicationID && names.windowClass.empty()) continue;
        RunningApplication application = identify(names, entries);
        // One application can have many windows, and the first one listed stands for it: windows
        // of the same id with pids 10 and 20 give one result with pid 10.
        const bool listed = std::any_of(applications.begin(), applications.end(), [&](const RunningApplication& a) {
            return a.bundleIdentifier == application.bundleIdentifier;
        });
        if (!listed) applications.push_back(std::move(application));
    }
    impl_->afterRoundTrips();
    return applications;
}

std::optional<std::vector<OnScreenWindow>> FreedesktopWorkspace::onScreenWindows() const {
    if (!impl_->connection) return std::nullopt;
    // Interning the names up front lets the requests below, and the comparisons in describe, go
    // out without a round trip for each name.
    impl_->internAtoms({"_NET_SUPPORTING_WM_CHECK", "_NET_CLIENT_LIST_STACKING", "_NET_CURRENT_DESKTOP", "_NET_WM_DESKTOP",
                        "_NET_WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_OPACITY", "_NET_WM_PID", "_NET_WM_STATE_HIDDEN",
                        "_NET_WM_STATE_BELOW", "_NET_WM_STATE_ABOVE", "_NET_WM_WINDOW_TYPE_DESKTOP", "_NET_WM_WINDOW_TYPE_NORMAL",
                        "_NET_WM_WINDOW_TYPE_DIALOG", "_NET_WM_WINDOW_TYPE_DOCK"});
    // The three root properties are requested before any is read, and all are read before the
    // early return, so no reply stays queued.
    const auto askedCheck = impl_->askProperty(impl_->root, "_NET_SUPPORTING_WM_CHECK");
    const auto askedStacking = impl_->askProperty(impl_->root, "_NET_CLIENT_LIST_STACKING");
    const auto askedDesktop = impl_->askProperty(impl_->root, "_NET_CURRENT_DESKTOP");
    const bool managed = !Impl::cardinalsOf(impl_->propertyValue(askedCheck)).empty();
    const auto stacking = Impl::cardinalsOf(impl_->propertyValue(askedStacking));
    const auto desktop = Impl::cardinalsOf(impl_->propertyValue(askedDesktop));
    // No value means the windows cannot be listed this way; an empty list means that no client is
    // on screen.
    if (!managed) return std::nullopt;
    const auto session = impl_->display.session();
    // Without a session for the display layout, bounds stay relative to the root window's own
    // corner.
    const Point primary = session ? session->primaryOrigin() : Point{};
    std::vector<Impl::ClientQuestions> asked;
    asked.reserve(stacking.size());
    // The stacking list runs from bottom to top, so going backwards puts the topmost window first
    // in the result.
    for (auto window = stacking.rbegin(); window != stacking.rend(); ++window) asked.push_back(impl_->ask(*window));
    std::vector<OnScreenWindow> windows;
    for (const Impl::ClientQuestions& client : asked)
        if (auto described = impl_->describe(client, desktop.empty() ? 0 : desktop.front(), primary)) windows.push_back(*described);
    impl_->afterRoundTrips();
    return windows;
}

base::NotificationCenter& FreedesktopWorkspace::notificationCenter() { return impl_->center; }

bool FreedesktopWorkspace::launchApplication(const std::string& name) {
    // The name has to match exactly, and the first entry that has it is launched. The result says
    // whether gio was started, not whether the application came up.
    for (const auto& entry : impl_->applications())
        if (entry.name == name) return QProcess::startDetached("gio", {"launch", QString::fromStdString(entry.path.string())});
    return false;
}

void FreedesktopWorkspace::lockSession() {
    // The "auto" path lets logind find the caller's session, so no session id has to be looked up.
    impl_->sendToLogind("/org/freedesktop/login1/session/auto", "org.freedesktop.login1.Session", "Lock", {});
}

void FreedesktopWorkspace::suspend() {
    // The argument allows logind to ask the user for authorization if suspending needs it.
    impl_->sendToLogind("/org/freedesktop/login1", "org.freedesktop.login1.Manager", "Suspend", {true});
}

void FreedesktopWorkspace::toggleShowingDesktop() {
    if (!impl_->connection) return;
    const auto current = impl_->cardinals(impl_->root, "_NET_SHOWING_DESKTOP");
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = impl_->root;
    message.type = impl_->atom("_NET_SHOWING_DESKTOP");
    // Asks for the opposite of the present state: 1 becomes 0, while 0 or a missing property
    // becomes 1.
    message.data.data32[0] = (!current.empty() && current.front() != 0) ? 0 : 1;
    xcb_send_event(impl_->connection, 0, impl_->root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    // Nothing here waits for a reply to this message, so without the flush it could stay in xcb's
    // output buffer.
    xcb_flush(impl_->connection);
    impl_->afterRoundTrips();
}

}  // namespace platform
