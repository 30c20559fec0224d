#pragma once

#include <platform/Geometry.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace platform {

// A backend's own handle to an element that is not a window (an AT-SPI object).
struct AccessibilityObject {
    virtual ~AccessibilityObject() = default;
};

// One user-interface element of any application: an X window by its id, or an element inside an
// application by the backend's handle.
struct AccessibilityElement {
    std::uint64_t id = 0;
    std::shared_ptr<AccessibilityObject> object;
    friend bool operator==(const AccessibilityElement&, const AccessibilityElement&) = default;
};

// The application whose element has the keyboard focus, and whether that element is a terminal;
// for a window that the accessibility bus does not describe, the application the desktop's shell
// shows for it (by its desktop entry's id, else its app id), a terminal as its entry or the terminal
// table says, with no process identifier (0).
struct FocusedAccessible {
    std::string applicationName;
    std::int64_t processIdentifier = 0;
    bool isTerminal = false;
    friend bool operator==(const FocusedAccessible&, const FocusedAccessible&) = default;
};

// What an attribute read gives: nothing (it failed, timed out or has another type), an element,
// or a string.
using AccessibilityValue = std::variant<std::monostate, AccessibilityElement, std::string>;

// The user interface of other applications. Every call may fail, giving absent or false.
class Accessibility {
public:
    static constexpr const char* windowRole = "AXWindow";
    static constexpr const char* focusedUIElementAttribute = "AXFocusedUIElement";
    static constexpr const char* focusedWindowAttribute = "AXFocusedWindow";
    static constexpr const char* selectedTextAttribute = "AXSelectedText";
    static constexpr const char* valueAttribute = "AXValue";

    virtual ~Accessibility() = default;

    // Whether this process may read and move other applications' windows.
    virtual bool isProcessTrusted() = 0;
    virtual std::optional<AccessibilityElement> elementAt(Point point) = 0;
    virtual std::optional<std::string> role(AccessibilityElement element) = 0;
    virtual std::optional<AccessibilityElement> parent(AccessibilityElement element) = 0;
    virtual std::optional<Point> position(AccessibilityElement element) = 0;
    virtual std::optional<Size> size(AccessibilityElement element) = 0;
    virtual bool setPosition(AccessibilityElement element, Point position) = 0;
    // The process's topmost window, and its window that has the keyboard focus; their frames
    // come from position() and size().
    virtual std::optional<AccessibilityElement> mainWindow(std::int32_t pid) = 0;
    virtual std::optional<AccessibilityElement> focusedWindow(std::int32_t pid) = 0;

    // The elements inside applications, where the backend reaches them; without, none.
    // The element of the application of `pid`, and the one that stands for every application.
    virtual std::optional<AccessibilityElement> applicationElement(std::int32_t pid);
    virtual std::optional<AccessibilityElement> systemWideElement();
    // How long requests to `element` wait for its application before they count as failed.
    virtual void setMessagingTimeout(const AccessibilityElement& element, double seconds);
    // The attributes focusedUIElementAttribute, focusedWindowAttribute, selectedTextAttribute
    // and valueAttribute.
    virtual AccessibilityValue attributeValue(const AccessibilityElement& element, const std::string& attribute);
    // Writes the text attributes; whether the application took the value.
    virtual bool setAttributeValue(const AccessibilityElement& element, const std::string& attribute, const std::string& value);
    // The focused element's application and role, across every application the backend reaches,
    // native Wayland ones included, else the focused window's application as GNOME Shell's top
    // bar shows it; none when nothing has the focus or nothing tells.
    virtual std::optional<FocusedAccessible> focusedAccessible();
};

// Windows of the X display of $DISPLAY; no elements inside applications.
std::shared_ptr<Accessibility> makeX11Accessibility();
// The windows of makeX11Accessibility(), and the elements inside applications over AT-SPI on
// the session's accessibility bus.
std::shared_ptr<Accessibility> makeDesktopAccessibility();

}  // namespace platform
