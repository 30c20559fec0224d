#pragma once

#include <platform/ui/testing/WindowPicture.h>

#include <QPoint>
#include <QRect>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mirelune::testing {

// One of the started program's windows on the display of $DISPLAY, driven as a person drives it:
// xdotool moves the pointer, clicks and types, and the window's pictures are read back.
class ProgramWindow {
public:
    explicit ProgramWindow(std::uint32_t id) : id_(id) {}

    // The process's visible managed window with exactly that title.
    static std::optional<ProgramWindow> titled(std::int64_t processID, const std::string& title);
    // The process's visible override-redirect windows (its menus and popovers), top-level only.
    static std::vector<ProgramWindow> popups(std::int64_t processID);

    std::uint32_t id() const { return id_; }
    // The window manager's frame around it, title bar included, and the window's own area, in
    // root coordinates; empty once the window is gone.
    QRect frame() const;
    QRect client() const;
    // What it shows; none while it is not on screen.
    std::optional<platform::ui::testing::WindowPicture> picture() const;
    // Whether its pictures settle (platform::ui::testing::PictureSettling; a window that animates
    // never settles: use changesFrom); false at once when the window is gone.
    bool settles(const std::optional<platform::ui::testing::WindowPicture>& before = std::nullopt) const;
    bool changesFrom(const std::optional<platform::ui::testing::WindowPicture>& before) const;

    // The pointer at `at` in the window's own coordinates.
    void pointAt(QPoint at) const;
    // A click at `at` in the window's own coordinates, with the keys of `modifiers` ("shift") held.
    void click(QPoint at, const std::string& modifiers = {}) const;
    void rightClick(QPoint at) const;
    // Turns of the wheel at `at`, down for positive `notches`.
    void scroll(QPoint at, int notches) const;
    // Keys as xdotool names them ("Return", "Down Return") and text typed a key at a time.
    static void keys(const std::string& sequence);
    static void type(const std::string& text);

    static constexpr std::chrono::seconds hangGuard{30};

private:
    std::uint32_t id_;
};

}  // namespace mirelune::testing
