#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace platform::ui::testing {

// What a window on the display of $DISPLAY shows, as the X server gives the pixels of its part on
// the screen: a hash of them and whether they are all of one colour (a window not yet painted).
// Two pictures are equal when their pixels are.
struct WindowPicture {
    std::uint64_t pixelHash = 0;
    bool oneColour = true;

    bool operator==(const WindowPicture&) const = default;
};

// None for a window that is unknown, not viewable (unmapped, or gone meanwhile) or off the screen.
std::optional<WindowPicture> windowPicture(std::uint32_t window);

// Judges the pictures of one window, looked at again and again, until they settle: one picture of
// more than one colour, other than `before`, for a quarter of a second on end. (A person would
// see a window that changes within that time still moving; one that animates never settles.)
class PictureSettling {
public:
    explicit PictureSettling(std::optional<WindowPicture> before = std::nullopt) : before_(before) {}

    // Whether the pictures have settled with `now`, the latest look.
    bool settledWith(const std::optional<WindowPicture>& now);

    static constexpr std::chrono::milliseconds stillFor{250};
    // How far apart to look: a look takes the window's whole picture through the X server, some
    // 4 MB and 10 ms of work between the two processes in a sanitized build, and five looks in a
    // quarter second tell a settled picture as well as twelve.
    static constexpr std::chrono::milliseconds lookEvery{50};

private:
    std::optional<WindowPicture> before_;
    std::optional<WindowPicture> last_;
    std::chrono::steady_clock::time_point lastSince_;
};

}  // namespace platform::ui::testing
