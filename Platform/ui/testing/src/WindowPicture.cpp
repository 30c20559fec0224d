#include <platform/ui/testing/WindowPicture.h>

#include "XcbClient.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string_view>

namespace platform::ui::testing {

namespace {

// The `depth` low bits of each pixel of `pixelSize` bytes in 64 bits of pixels (depth < 64).
std::uint64_t visibleBits(std::size_t pixelSize, int depth) {
    const std::uint64_t pixel = (std::uint64_t(1) << depth) - 1;
    std::uint64_t mask = 0;
    for (std::size_t shift = 0; shift < 64; shift += 8 * pixelSize) mask |= pixel << shift;
    return mask;
}

// The pixels' hash and whether they are all one colour. A pixel's bits above the window's depth
// are cleared first, in the server's reply itself: the server does not promise what they hold.
// Tests look at windows many times a second in unoptimised, sanitized builds, so nothing is copied
// and the loop clears eight bytes at a time; the hash and the comparison are the standard library's
// compiled code. The pixels equal themselves one pixel further on only when all have the first
// one's colour. (Z-format rows of 8, 16 or 32 bits carry no padding, so the reply's length is a
// whole number of pixels, and xcb's replies are allocated whole, aligned for 64-bit words.)
WindowPicture pictureOf(std::uint8_t* bytes, std::size_t length, std::size_t pixelSize, int depth) {
    const bool wholeWords = pixelSize <= sizeof(std::uint64_t) && sizeof(std::uint64_t) % pixelSize == 0;
    if (wholeWords && depth < int(8 * pixelSize)) {
        const std::uint64_t mask = visibleBits(pixelSize, depth);
        const std::size_t words = length / sizeof(std::uint64_t);
        auto* word = reinterpret_cast<std::uint64_t*>(bytes);
        for (std::uint64_t* const end = word + words; word != end; ++word) *word &= mask;
        for (std::size_t index = words * sizeof(std::uint64_t); index < length; ++index) {
            bytes[index] &= std::uint8_t(mask >> (8 * (index % sizeof(std::uint64_t))));
        }
    }
    const std::string_view pixels(reinterpret_cast<const char*>(bytes), length);
    const bool oneColour = pixels.size() <= pixelSize || std::memcmp(pixels.data(), pixels.data() + pixelSize, pixels.size() - pixelSize) == 0;
    return WindowPicture{std::hash<std::string_view>{}(pixels), oneColour};
}

}  // namespace

std::optional<WindowPicture> windowPicture(std::uint32_t window) {
    const XcbConnection connection = openXcbConnection();
    xcb_connection_t* const x = connection.get();
    if (xcb_connection_has_error(x)) return std::nullopt;
    // Nothing may move or resize the window between the look at its place and the one at its
    // pixels, or the server refuses a rectangle that no longer lies inside it. (Every early return
    // ends the grab with the connection.)
    xcb_grab_server(x);
    const xcb_screen_t* const screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
    const auto attributes = xcbReply(xcb_get_window_attributes_reply(x, xcb_get_window_attributes(x, window), nullptr));
    if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE) return std::nullopt;
    const auto geometry = xcbReply(xcb_get_geometry_reply(x, xcb_get_geometry(x, window), nullptr));
    const auto placed = xcbReply(xcb_translate_coordinates_reply(x, xcb_translate_coordinates(x, window, screen->root, 0, 0), nullptr));
    if (!geometry || !placed) return std::nullopt;
    // The server gives only what lies on the screen, as a person sees it.
    const int left = std::max(0, -int(placed->dst_x));
    const int top = std::max(0, -int(placed->dst_y));
    const int width = std::min(int(geometry->width), int(screen->width_in_pixels) - placed->dst_x) - left;
    const int height = std::min(int(geometry->height), int(screen->height_in_pixels) - placed->dst_y) - top;
    if (width <= 0 || height <= 0) return std::nullopt;
    const auto image = xcbReply(xcb_get_image_reply(x,
                                                      xcb_get_image(x, XCB_IMAGE_FORMAT_Z_PIXMAP, window, std::int16_t(left), std::int16_t(top),
                                                                    std::uint16_t(width), std::uint16_t(height), ~0u),
                                                      nullptr));
    xcb_ungrab_server(x);
    xcb_flush(x);
    if (!image) return std::nullopt;
    const auto length = static_cast<std::size_t>(xcb_get_image_data_length(image.get()));
    const std::size_t pixels = std::size_t(width) * std::size_t(height);
    // Z-format pixels of 8, 16 or 32 bits fill their rows without padding.
    const std::size_t pixelSize = std::max<std::size_t>(1, length / pixels);
    return pictureOf(xcb_get_image_data(image.get()), length, pixelSize, image->depth);
}

bool PictureSettling::settledWith(const std::optional<WindowPicture>& now) {
    const auto at = std::chrono::steady_clock::now();
    if (now != last_) {
        last_ = now;
        lastSince_ = at;
        return false;
    }
    return now && now != before_ && !now->oneColour && at - lastSince_ >= stillFor;
}

}  // namespace platform::ui::testing
