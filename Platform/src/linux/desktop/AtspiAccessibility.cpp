#include <platform/Accessibility.h>

#include "linux/desktop/ShellFocusedApplication.h"

#include <QDBusConnection>
#include <QDBusMessage>

// AT-SPI's headers are C and name GLib; they stay in this file.
#include <atspi/atspi.h>

#include <cstdlib>

#include <cmath>
#include <deque>
#include <utility>
#include <vector>

namespace platform {

namespace {

// What libatspi waits for an answer unless told otherwise, and for an application to start.
constexpr gint defaultTimeoutMs = 800;
constexpr gint startupTimeMs = 15000;
// A focused descendant is looked for this far when the application lacks the Collection interface.
constexpr int walkLimit = 4000;

template <class T>
struct GObjectRef {
    T* object = nullptr;
    GObjectRef() = default;
    explicit GObjectRef(T* adopted) : object(adopted) {}
    GObjectRef(const GObjectRef&) = delete;
    GObjectRef& operator=(const GObjectRef&) = delete;
    ~GObjectRef() {
        if (object) g_object_unref(object);
    }
    T* get() const { return object; }
    explicit operator bool() const { return object != nullptr; }
};

// A call's error is only a failed answer here.
struct Failure {
    GError* error = nullptr;
    ~Failure() {
        if (error) g_error_free(error);
    }
    GError** out() { return &error; }
    bool failed() const { return error != nullptr; }
};

struct AtspiObject final : AccessibilityObject {
    explicit AtspiObject(AtspiAccessible* adopted) : accessible(adopted) {}
    ~AtspiObject() override { g_object_unref(accessible); }
    AtspiAccessible* accessible;
    gint timeoutMs = defaultTimeoutMs;
};

AccessibilityElement elementOf(AtspiAccessible* adopted) { return {0, std::make_shared<AtspiObject>(adopted)}; }

AtspiObject* atspiObject(const AccessibilityElement& element) { return dynamic_cast<AtspiObject*>(element.object.get()); }

// Every request to the element waits as long as the element was told.
class TimeoutScope {
public:
    explicit TimeoutScope(const AtspiObject& object) : changed_(object.timeoutMs != defaultTimeoutMs) {
        if (changed_) atspi_set_timeout(object.timeoutMs, startupTimeMs);
    }
    ~TimeoutScope() {
        if (changed_) atspi_set_timeout(defaultTimeoutMs, startupTimeMs);
    }
    TimeoutScope(const TimeoutScope&) = delete;
    TimeoutScope& operator=(const TimeoutScope&) = delete;

private:
    bool changed_;
};

bool hasState(AtspiAccessible* accessible, AtspiStateType state) {
    // States change without the events that would keep libatspi's copy fresh.
    atspi_accessible_clear_cache(accessible);
    GObjectRef<AtspiStateSet> states(atspi_accessible_get_state_set(accessible));
    return states && atspi_state_set_contains(states.get(), state);
}

std::vector<AtspiAccessible*> childrenOf(AtspiAccessible* accessible) {
    std::vector<AtspiAccessible*> children;
    Failure failure;
    const gint count = atspi_accessible_get_child_count(accessible, failure.out());
    if (failure.failed()) return children;
    for (gint index = 0; index < count; ++index) {
        Failure childFailure;
        if (AtspiAccessible* child = atspi_accessible_get_child_at_index(accessible, index, childFailure.out())) children.push_back(child);
    }
    return children;
}

void unrefAll(std::vector<AtspiAccessible*>& accessibles) {
    for (AtspiAccessible* accessible : accessibles)
        if (accessible) g_object_unref(accessible);
    accessibles.clear();
}

// The first descendant in the focused state: one Collection match where the application offers
// it, else a breadth-first walk of bounded size.
AtspiAccessible* focusedDescendant(AtspiAccessible* root) {
    if (GObjectRef<AtspiCollection> collection(atspi_accessible_get_collection_iface(root)); collection) {
        GObjectRef<AtspiStateSet> focused(atspi_state_set_new(nullptr));
        atspi_state_set_add(focused.get(), ATSPI_STATE_FOCUSED);
        GObjectRef<AtspiMatchRule> rule(atspi_match_rule_new(focused.get(), ATSPI_Collection_MATCH_ALL, nullptr,
                                                             ATSPI_Collection_MATCH_ALL, nullptr, ATSPI_Collection_MATCH_ALL,
                                                             nullptr, ATSPI_Collection_MATCH_ALL, FALSE));
        Failure failure;
        GArray* matches = atspi_collection_get_matches(collection.get(), rule.get(), ATSPI_Collection_SORT_ORDER_CANONICAL, 1, TRUE,
                                                       failure.out());
        if (!failure.failed() && matches) {
            AtspiAccessible* found = matches->len > 0 ? g_array_index(matches, AtspiAccessible*, 0) : nullptr;
            for (guint index = 1; index < matches->len; ++index) g_object_unref(g_array_index(matches, AtspiAccessible*, index));
            g_array_free(matches, TRUE);
            if (found) return found;
            return nullptr;
        }
        if (matches) g_array_free(matches, TRUE);
    }
    std::deque<AtspiAccessible*> pending;
    for (AtspiAccessible* child : childrenOf(root)) pending.push_back(child);
    AtspiAccessible* found = nullptr;
    for (int visited = 0; !pending.empty() && visited < walkLimit && !found; ++visited) {
        AtspiAccessible* current = pending.front();
        pending.pop_front();
        if (hasState(current, ATSPI_STATE_FOCUSED)) {
            found = current;
            break;
        }
        for (AtspiAccessible* child : childrenOf(current)) pending.push_back(child);
        g_object_unref(current);
    }
    for (AtspiAccessible* left : pending) g_object_unref(left);
    return found;
}

// The application's window in the active state.
AtspiAccessible* activeWindow(AtspiAccessible* application) {
    auto windows = childrenOf(application);
    AtspiAccessible* found = nullptr;
    for (AtspiAccessible*& window : windows)
        if (!found && hasState(window, ATSPI_STATE_ACTIVE)) std::swap(found, window);
    unrefAll(windows);
    return found;
}

bool isDesktop(AtspiAccessible* accessible) {
    Failure failure;
    return atspi_accessible_get_role(accessible, failure.out()) == ATSPI_ROLE_DESKTOP_FRAME && !failure.failed();
}

AtspiAccessible* focusedElementOf(AtspiAccessible* accessible) {
    if (!isDesktop(accessible)) return focusedDescendant(accessible);
    auto applications = childrenOf(accessible);
    AtspiAccessible* found = nullptr;
    for (AtspiAccessible* application : applications) {
        GObjectRef<AtspiAccessible> window(activeWindow(application));
        if (window) {
            found = focusedDescendant(application);
            break;
        }
    }
    unrefAll(applications);
    return found;
}

AtspiAccessible* childAt(AtspiAccessible* accessible, gint index) {
    Failure failure;
    return atspi_accessible_get_child_at_index(accessible, index, failure.out());
}

AtspiAccessible* parentOf(AtspiAccessible* accessible) {
    Failure failure;
    return atspi_accessible_get_parent(accessible, failure.out());
}

std::optional<std::string> nameOf(AtspiAccessible* accessible) {
    Failure failure;
    gchar* name = atspi_accessible_get_name(accessible, failure.out());
    if (!name) return std::nullopt;
    std::string result(name);
    g_free(name);
    return result;
}

AtspiAccessible* applicationNamed(AtspiAccessible* desktop, const std::string& name) {
    auto applications = childrenOf(desktop);
    AtspiAccessible* found = nullptr;
    for (AtspiAccessible*& application : applications)
        if (!found && nameOf(application) == name) std::swap(found, application);
    unrefAll(applications);
    return found;
}

// Whether `menu` is GNOME Shell's application menu: the second item of the top bar's left box,
// after the Activities button.
bool isShellApplicationMenu(AtspiAccessible* menu) {
    GObjectRef<AtspiAccessible> item(parentOf(menu));
    Failure failure;
    if (!item || atspi_accessible_get_index_in_parent(item.get(), failure.out()) != 1 || failure.failed()) return false;
    GObjectRef<AtspiAccessible> box(parentOf(item.get()));
    GObjectRef<AtspiAccessible> first(box ? childAt(box.get(), 0) : nullptr);
    GObjectRef<AtspiAccessible> button(first ? childAt(first.get(), 0) : nullptr);
    Failure roleFailure;
    return button && atspi_accessible_get_role(button.get(), roleFailure.out()) == ATSPI_ROLE_TOGGLE_BUTTON && !roleFailure.failed();
}

// The name GNOME Shell's top bar gives the application of the focused window, on its application
// menu. The menu keeps the last name while nothing has the focus (the overview, an empty
// desktop), but takes clicks only while it shows an application: it counts only while sensitive.
std::optional<std::string> shellsFocusedApplicationName(AtspiAccessible* desktop) {
    GObjectRef<AtspiAccessible> shell(applicationNamed(desktop, "gnome-shell"));
    GObjectRef<AtspiCollection> collection(shell ? atspi_accessible_get_collection_iface(shell.get()) : nullptr);
    if (!collection) return std::nullopt;
    GObjectRef<AtspiStateSet> sensitive(atspi_state_set_new(nullptr));
    atspi_state_set_add(sensitive.get(), ATSPI_STATE_SENSITIVE);
    GArray* roles = g_array_new(FALSE, FALSE, sizeof(AtspiRole));
    const AtspiRole menu = ATSPI_ROLE_MENU;
    g_array_append_val(roles, menu);
    GObjectRef<AtspiMatchRule> rule(atspi_match_rule_new(sensitive.get(), ATSPI_Collection_MATCH_ALL, nullptr, ATSPI_Collection_MATCH_ALL,
                                                         roles, ATSPI_Collection_MATCH_ANY, nullptr, ATSPI_Collection_MATCH_ALL, FALSE));
    g_array_free(roles, TRUE);
    Failure failure;
    GArray* menus = atspi_collection_get_matches(collection.get(), rule.get(), ATSPI_Collection_SORT_ORDER_CANONICAL, 0, TRUE, failure.out());
    std::optional<std::string> shown;
    for (guint index = 0; menus && index < menus->len; ++index) {
        AtspiAccessible* candidate = g_array_index(menus, AtspiAccessible*, index);
        if (!shown && isShellApplicationMenu(candidate)) {
            atspi_accessible_clear_cache(candidate);
            shown = nameOf(candidate);
        }
        g_object_unref(candidate);
    }
    if (menus) g_array_free(menus, TRUE);
    if (shown && shown->empty()) return std::nullopt;
    return shown;
}

struct TextRange {
    gint start = 0;
    gint end = 0;
};

// The first selection, or an empty range at the caret.
std::optional<TextRange> selectionOf(AtspiText* text) {
    Failure countFailure;
    const gint count = atspi_text_get_n_selections(text, countFailure.out());
    if (countFailure.failed()) return std::nullopt;
    if (count > 0) {
        Failure failure;
        AtspiRange* range = atspi_text_get_selection(text, 0, failure.out());
        if (failure.failed() || !range) return std::nullopt;
        TextRange selection{std::min(range->start_offset, range->end_offset), std::max(range->start_offset, range->end_offset)};
        g_free(range);
        return selection;
    }
    Failure failure;
    const gint caret = atspi_text_get_caret_offset(text, failure.out());
    if (failure.failed()) return std::nullopt;
    return TextRange{caret, caret};
}

std::optional<std::string> textBetween(AtspiText* text, gint start, gint end) {
    Failure failure;
    gchar* characters = atspi_text_get_text(text, start, end, failure.out());
    if (failure.failed() || !characters) return std::nullopt;
    std::string result(characters);
    g_free(characters);
    return result;
}

std::optional<std::string> selectedText(AtspiAccessible* accessible) {
    GObjectRef<AtspiText> text(atspi_accessible_get_text_iface(accessible));
    if (!text) return std::nullopt;
    Failure countFailure;
    const gint count = atspi_text_get_n_selections(text.get(), countFailure.out());
    if (countFailure.failed()) return std::nullopt;
    if (count == 0) return std::string();
    const auto selection = selectionOf(text.get());
    if (!selection) return std::nullopt;
    return textBetween(text.get(), selection->start, selection->end);
}

std::optional<std::string> wholeText(AtspiAccessible* accessible) {
    GObjectRef<AtspiText> text(atspi_accessible_get_text_iface(accessible));
    if (!text) return std::nullopt;
    Failure failure;
    const gint length = atspi_text_get_character_count(text.get(), failure.out());
    if (failure.failed()) return std::nullopt;
    return textBetween(text.get(), 0, length);
}

AtspiEditableText* editableTextOf(AtspiAccessible* accessible) {
    if (!hasState(accessible, ATSPI_STATE_EDITABLE)) return nullptr;
    return atspi_accessible_get_editable_text_iface(accessible);
}

// The inserted length counts UTF-16 units for Qt's bridge and bytes for ATK's, as each reads it.
gint insertionLength(AtspiAccessible* accessible, const std::string& value) {
    Failure failure;
    GObjectRef<AtspiAccessible> application(atspi_accessible_get_application(accessible, failure.out()));
    gchar* toolkit = application ? atspi_accessible_get_toolkit_name(application.get(), nullptr) : nullptr;
    const bool countsUtf16 = toolkit && g_ascii_strcasecmp(toolkit, "Qt") == 0;
    g_free(toolkit);
    if (!countsUtf16) return static_cast<gint>(value.size());
    glong units = 0;
    gunichar2* utf16 = g_utf8_to_utf16(value.c_str(), static_cast<glong>(value.size()), nullptr, &units, nullptr);
    g_free(utf16);
    return static_cast<gint>(units);
}

bool replaceSelection(AtspiAccessible* accessible, const std::string& value) {
    GObjectRef<AtspiEditableText> editable(editableTextOf(accessible));
    GObjectRef<AtspiText> text(atspi_accessible_get_text_iface(accessible));
    if (!editable || !text) return false;
    const auto selection = selectionOf(text.get());
    if (!selection) return false;
    if (selection->end > selection->start) {
        Failure failure;
        if (!atspi_editable_text_delete_text(editable.get(), selection->start, selection->end, failure.out()) || failure.failed())
            return false;
    }
    if (value.empty()) return true;
    Failure failure;
    return atspi_editable_text_insert_text(editable.get(), selection->start, value.c_str(), insertionLength(accessible, value),
                                           failure.out()) &&
           !failure.failed();
}

bool replaceContents(AtspiAccessible* accessible, const std::string& value) {
    GObjectRef<AtspiEditableText> editable(editableTextOf(accessible));
    if (!editable) return false;
    Failure failure;
    return atspi_editable_text_set_text_contents(editable.get(), value.c_str(), failure.out()) && !failure.failed();
}

// libatspi ends the process when it cannot reach the accessibility bus, so the session bus is
// asked first, with a time limit, whether the bus is there.
bool connectToAccessibilityBus() {
    static const bool connected = [] {
        if (!std::getenv("AT_SPI_BUS_ADDRESS")) {
            QDBusConnection session = QDBusConnection::sessionBus();
            if (!session.isConnected()) return false;
            const QDBusMessage reply = session.call(
                QDBusMessage::createMethodCall("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress"), QDBus::Block, 5000);
            if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty() ||
                reply.arguments().first().toString().isEmpty())
                return false;
        }
        atspi_init();
        return true;
    }();
    return connected;
}

// The X11 backend answers for windows; AT-SPI for what lies inside applications. A missing
// accessibility bus only means that no element is found.
class DesktopAccessibility final : public Accessibility {
public:
    DesktopAccessibility() : windows_(makeX11Accessibility()), atspi_(connectToAccessibilityBus()) {}

    bool isProcessTrusted() override { return windows_->isProcessTrusted(); }
    std::optional<AccessibilityElement> elementAt(Point point) override { return windows_->elementAt(point); }
    std::optional<std::string> role(AccessibilityElement element) override { return windows_->role(std::move(element)); }
    std::optional<AccessibilityElement> parent(AccessibilityElement element) override { return windows_->parent(std::move(element)); }
    std::optional<Point> position(AccessibilityElement element) override { return windows_->position(std::move(element)); }
    std::optional<Size> size(AccessibilityElement element) override { return windows_->size(std::move(element)); }
    bool setPosition(AccessibilityElement element, Point position) override { return windows_->setPosition(std::move(element), position); }
    std::optional<AccessibilityElement> mainWindow(std::int32_t pid) override { return windows_->mainWindow(pid); }
    std::optional<AccessibilityElement> focusedWindow(std::int32_t pid) override { return windows_->focusedWindow(pid); }

    std::optional<AccessibilityElement> applicationElement(std::int32_t pid) override {
        if (!atspi_) return std::nullopt;
        GObjectRef<AtspiAccessible> desktop(atspi_get_desktop(0));
        if (!desktop) return std::nullopt;
        auto applications = childrenOf(desktop.get());
        std::optional<AccessibilityElement> found;
        for (AtspiAccessible*& application : applications) {
            Failure failure;
            if (!found && static_cast<std::int32_t>(atspi_accessible_get_process_id(application, failure.out())) == pid &&
                !failure.failed())
                found = elementOf(std::exchange(application, nullptr));
        }
        unrefAll(applications);
        return found;
    }

    std::optional<AccessibilityElement> systemWideElement() override {
        if (!atspi_) return std::nullopt;
        AtspiAccessible* desktop = atspi_get_desktop(0);
        if (!desktop) return std::nullopt;
        return elementOf(desktop);
    }

    void setMessagingTimeout(const AccessibilityElement& element, double seconds) override {
        if (AtspiObject* object = atspiObject(element)) object->timeoutMs = static_cast<gint>(std::lround(seconds * 1000));
    }

    AccessibilityValue attributeValue(const AccessibilityElement& element, const std::string& attribute) override {
        AtspiObject* object = atspiObject(element);
        if (!object) return {};
        TimeoutScope timeout(*object);
        if (attribute == focusedUIElementAttribute) return elementResult(focusedElementOf(object->accessible));
        if (attribute == focusedWindowAttribute) return elementResult(activeWindow(object->accessible));
        if (attribute == selectedTextAttribute) return stringResult(selectedText(object->accessible));
        if (attribute == valueAttribute) return stringResult(wholeText(object->accessible));
        return {};
    }

    bool setAttributeValue(const AccessibilityElement& element, const std::string& attribute, const std::string& value) override {
        AtspiObject* object = atspiObject(element);
        if (!object) return false;
        TimeoutScope timeout(*object);
        if (attribute == selectedTextAttribute) return replaceSelection(object->accessible, value);
        if (attribute == valueAttribute) return replaceContents(object->accessible, value);
        return false;
    }

    std::optional<FocusedAccessible> focusedAccessible() override {
        if (!atspi_) return std::nullopt;
        GObjectRef<AtspiAccessible> desktop(atspi_get_desktop(0));
        if (!desktop) return std::nullopt;
        GObjectRef<AtspiAccessible> focused(focusedElementOf(desktop.get()));
        if (!focused) return shownByShell(desktop.get());
        Failure failure;
        GObjectRef<AtspiAccessible> application(atspi_accessible_get_application(focused.get(), failure.out()));
        if (!application) return std::nullopt;
        FocusedAccessible found;
        if (gchar* name = atspi_accessible_get_name(application.get(), nullptr)) {
            found.applicationName = name;
            g_free(name);
        }
        Failure pidFailure;
        found.processIdentifier = atspi_accessible_get_process_id(application.get(), pidFailure.out());
        Failure roleFailure;
        found.isTerminal = atspi_accessible_get_role(focused.get(), roleFailure.out()) == ATSPI_ROLE_TERMINAL && !roleFailure.failed();
        return found;
    }

private:
    // A window that does not describe itself, a native Wayland terminal's say, is known by what the
    // shell shows of it.
    static std::optional<FocusedAccessible> shownByShell(AtspiAccessible* desktop) {
        const auto name = shellsFocusedApplicationName(desktop);
        if (!name) return std::nullopt;
        return linux_backend::focusedApplicationShownAs(*name, DesktopApplications::list(DesktopApplications::folders()));
    }

    static AccessibilityValue elementResult(AtspiAccessible* adopted) {
        if (!adopted) return {};
        return elementOf(adopted);
    }
    static AccessibilityValue stringResult(std::optional<std::string> text) {
        if (!text) return {};
        return std::move(*text);
    }

    std::shared_ptr<Accessibility> windows_;
    bool atspi_;
};

}  // namespace

std::shared_ptr<Accessibility> makeDesktopAccessibility() { return std::make_shared<DesktopAccessibility>(); }

}  // namespace platform
