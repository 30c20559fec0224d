#include <platform/ui/testing/WindowPicture.h>

#include <platform/testing/PrivateXServer.h>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <thread>

namespace {

using platform::ui::testing::PictureSettling;
using platform::ui::testing::WindowPicture;
using platform::ui::testing::windowPicture;

// A window of the private server, painted by hand: its background, then rectangles of the
// screen's black pixel.
class HandPaintedWindow {
public:
    explicit HandPaintedWindow(std::uint32_t background) : connection_(xcb_connect(nullptr, nullptr), &xcb_disconnect) {
        xcb_connection_t* const x = connection_.get();
        const xcb_screen_t* const screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
        window_ = xcb_generate_id(x);
        const std::uint32_t values[] = {background};
        xcb_create_window(x, XCB_COPY_FROM_PARENT, window_, screen->root, 10, 10, 120, 80, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          screen->root_visual, XCB_CW_BACK_PIXEL, values);
        gc_ = xcb_generate_id(x);
        const std::uint32_t foreground[] = {screen->black_pixel};
        xcb_create_gc(x, gc_, window_, XCB_GC_FOREGROUND, foreground);
    }

    std::uint32_t id() const { return window_; }
    void map() { xcb_map_window(connection_.get(), window_); sync(); }
    void unmap() { xcb_unmap_window(connection_.get(), window_); sync(); }
    void moveTo(std::int32_t x) {
        const std::uint32_t values[] = {std::uint32_t(x)};
        xcb_configure_window(connection_.get(), window_, XCB_CONFIG_WINDOW_X, values);
        sync();
    }
    void fill(std::int16_t x, std::int16_t y) {
        const xcb_rectangle_t rectangle{x, y, 20, 10};
        xcb_poly_fill_rectangle(connection_.get(), window_, gc_, 1, &rectangle);
        sync();
    }

private:
    // A round trip: the server has done everything asked before it.
    void sync() { std::free(xcb_get_input_focus_reply(connection_.get(), xcb_get_input_focus(connection_.get()), nullptr)); }

    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection_;
    xcb_window_t window_ = 0;
    xcb_gcontext_t gc_ = 0;
};

TEST(WindowPictureIntegrationTest, APictureChangesWithThePixelsAndSaysWhenTheyAreAllOneColour) {
    platform::testing::PrivateXServer server;
    HandPaintedWindow window(0xffffffu);
    EXPECT_EQ(windowPicture(window.id()), std::nullopt) << "a window not yet mapped is not on screen";
    window.map();
    const auto blank = windowPicture(window.id());
    ASSERT_TRUE(blank.has_value());
    EXPECT_TRUE(blank->oneColour);
    EXPECT_EQ(windowPicture(window.id()), blank) << "the same pixels, the same picture";

    window.fill(5, 5);
    const auto painted = windowPicture(window.id());
    ASSERT_TRUE(painted.has_value());
    EXPECT_FALSE(painted->oneColour);
    EXPECT_NE(painted, blank);
    window.fill(60, 40);
    EXPECT_NE(windowPicture(window.id()), painted) << "a second rectangle elsewhere changes the picture";

    window.unmap();
    EXPECT_EQ(windowPicture(window.id()), std::nullopt);
    EXPECT_EQ(windowPicture(0x7fffffu), std::nullopt) << "an unknown window";
}

// A window that moves while it is looked at, half off the screen's edge, still shows a picture
// at every look: the server is asked for pixels of the place the window has.
TEST(WindowPictureIntegrationTest, AWindowMovingAtTheScreensEdgeShowsAPictureAtEveryLook) {
    platform::testing::PrivateXServer server;
    HandPaintedWindow window(0xffffffu);
    window.map();
    window.fill(70, 30);
    std::atomic<bool> looking = true;
    std::thread mover([&] {
        for (int step = 0; looking; ++step) window.moveTo(step % 2 ? -90 : -10);
    });
    int missing = 0;
    for (int look = 0; look < 300; ++look) missing += windowPicture(window.id()) ? 0 : 1;
    looking = false;
    mover.join();
    EXPECT_EQ(missing, 0) << "looks without a picture";
}

TEST(PictureSettlingTest, OnlyAPaintedNewPictureThatStaysForTheWholeTimeSettles) {
    const WindowPicture before{1, false};
    const WindowPicture painted{2, false};
    const WindowPicture blank{3, true};
    const auto stayed = [] { std::this_thread::sleep_for(PictureSettling::stillFor); };
    struct Case {
        const char* name;
        std::optional<WindowPicture> shown;
        bool settles;
    };
    for (const Case& row : {Case{"a painted new picture", painted, true}, Case{"the picture before", before, false},
                            Case{"one colour", blank, false}, Case{"no window", std::nullopt, false}}) {
        PictureSettling settling(before);
        EXPECT_FALSE(settling.settledWith(row.shown)) << row.name << ": the first look";
        stayed();
        EXPECT_EQ(settling.settledWith(row.shown), row.settles) << row.name;
    }

    PictureSettling settling;
    EXPECT_FALSE(settling.settledWith(before));
    stayed();
    EXPECT_FALSE(settling.settledWith(painted)) << "a change starts the time again";
    EXPECT_FALSE(settling.settledWith(painted));
    stayed();
    EXPECT_TRUE(settling.settledWith(painted));
}

}  // namespace
