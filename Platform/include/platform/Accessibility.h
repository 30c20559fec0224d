#pragma once

#include <platform/Geometry.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace platform {

// One user-interface element of any application (on X11, a window).
struct AccessibilityElement {
    std::uint64_t id = 0;
    friend bool operator==(const AccessibilityElement&, const AccessibilityElement&) = default;
};

// The user interface of other applications. Every call may fail, giving absent or false.
class Accessibility {
public:
    static constexpr const char* windowRole = "AXWindow";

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
};

// Windows of the X display of $DISPLAY.
std::shared_ptr<Accessibility> makeX11Accessibility();

}  // namespace platform
