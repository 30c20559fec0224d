#include <platform/testing/PrivateXServerTest.h>
#include <platform/ui/WindowFrame.h>
#include <platform/ui/testing/ManagedFrame.h>
#include <platform/ui/testing/WidgetApplication.h>
#include <platform/ui/testing/X11TestDisplay.h>

#include <platform/testing/PrivateXServer.h>
#include <platform/testing/Testing.h>

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

namespace WindowFrame = platform::ui::WindowFrame;
using platform::ui::testing::managedFrame;
using platform::ui::testing::X11TestDisplay;

class WindowFrameOnXServer : public ::testing::Test {
protected:
    // A window placed before it is shown, then again while it is shown: each time its frame, as
    // the X server has it, is the rectangle asked for, also where the window's minimum size would
    // leave no room for the decorations.
    static void expectTheFrameCoversEachRectangle() {
        QWidget window;
        window.setWindowTitle("Framed");
        window.setMinimumSize(680, 770);
        for (const QRect frame : {QRect(300, 30, 680, 770), QRect(100, 60, 640, 500)}) {
            WindowFrame::place(window, frame);
            window.show();
            // The window hears of its new geometry from the X server a little after the server has it.
            EXPECT_TRUE(X11TestDisplay::settles(
                [&] { return managedFrame(std::uint32_t(window.winId())) == frame && window.frameGeometry() == frame; }))
                << "the X server has " << describe(managedFrame(std::uint32_t(window.winId()))) << ", the window "
                << describe(window.frameGeometry());
            EXPECT_TRUE(frame.contains(window.geometry()));
        }
    }

    static std::string describe(std::optional<QRect> frame) {
        if (!frame) return "no frame";
        return std::to_string(frame->x()) + "," + std::to_string(frame->y()) + " " + std::to_string(frame->width()) + " x " +
               std::to_string(frame->height());
    }
};

MIRELUNE_OWN_PROCESS_TEST_F(WindowFrameIntegrationTest, WindowFrameOnXServer, UnderAWindowManagerTheFrameWithItsTitleBarCoversTheRectangle) {
    X11TestDisplay display;
    expectTheFrameCoversEachRectangle();
}

MIRELUNE_OWN_PROCESS_TEST_F(WindowFrameIntegrationTest, WindowFrameOnXServer, WithoutAWindowManagerTheClientAreaCoversTheRectangle) {
    platform::testing::PrivateXServer server("1280x800x24");
    platform::testing::ScopedEnvironment platform("QT_QPA_PLATFORM", "xcb");
    platform::ui::testing::ensureWidgetApplication();
    expectTheFrameCoversEachRectangle();
}

}  // namespace
