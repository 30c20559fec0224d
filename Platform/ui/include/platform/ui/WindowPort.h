#pragma once

#include <platform/Geometry.h>
#include <platform/ui/Animation.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace platform::ui {

class Notifier;

// Window levels of the overlays, lowest first.
inline constexpr int floatingWindowLevel = 3;
inline constexpr int statusWindowLevel = 25;

// What a window shows to the hook before dispatch.
struct WindowEvent {
    enum class Kind { leftDrag, leftRelease, keyPress };
    Kind kind = Kind::leftDrag;
    Point screenLocation;  // overlay coordinates, for the mouse kinds
    int key = 0;           // Qt::Key, for key presses
    std::string text;      // what the key press types, for key presses
    friend bool operator==(const WindowEvent&, const WindowEvent&) = default;
};

// A managed window that the user may resize between the two content sizes.
struct ManagedResizing {
    Size minimumContentSize;
    Size maximumContentSize;
    std::string title;
    friend bool operator==(const ManagedResizing&, const ManagedResizing&) = default;
};

// The window a panel controller drives, in overlay coordinates (origin at the primary display's
// bottom-left, y up). OverlayWindow is the real one; tests drive FakeWindowPort. Main thread.
class WindowPort {
public:
    virtual ~WindowPort() = default;

    virtual Rect frame() const = 0;
    virtual void setFrame(const Rect& frame) = 0;
    virtual double alpha() const = 0;
    virtual void setAlpha(double alpha) = 0;
    // Ordered in on screen, whatever the alpha.
    virtual bool isVisible() const = 0;
    // Shows the window at the front of its level without taking the keyboard.
    virtual void orderFrontRegardless() = 0;
    // Shows the window at the front of its level and gives it the keyboard now.
    virtual void makeKeyAndOrderFront() = 0;
    virtual void orderOut() = 0;
    // A newer animation of the same property replaces a running one, whose completion then runs.
    virtual void animateFrame(const Rect& frame, const Animation& animation, std::function<void()> completion = {}) = 0;
    virtual void animateAlpha(double alpha, const Animation& animation, std::function<void()> completion = {}) = 0;

    virtual void setLevel(int level) = 0;
    virtual void setIgnoresMouseEvents(bool ignores) = 0;
    // The parts of the window (window-local, top-left origin) that take clicks; the rest passes
    // them to what lies below. None: the whole window.
    virtual void setInputRegion(std::optional<std::vector<Rect>> region) = 0;
    // The window takes the keyboard on the first press inside it, never when shown.
    virtual void setTakesKeyboardOnClick(bool takes) = 0;
    virtual void setMovableByBackground(bool movable) = 0;
    // None: a borderless overlay again.
    virtual void setManagedResizing(std::optional<ManagedResizing> resizing) = 0;

    // changed() whenever the window moved.
    virtual Notifier& moves() = 0;
    // Sees left drags, left-button releases and key presses before they are dispatched.
    virtual void setEventHook(std::function<void(const WindowEvent&)> hook) = 0;
    // Asked when the window manager (or the user through it) asks the window to close; false
    // keeps the window open. None: the window closes.
    virtual void setCloseRequestHandler(std::function<bool()> handler) = 0;
    // Makes `content` the window's one transparent child, filling it. The content never sizes
    // the window: panels size their windows themselves.
    virtual void configureTransparentHosting(QWidget* content) = 0;
};

}  // namespace platform::ui
