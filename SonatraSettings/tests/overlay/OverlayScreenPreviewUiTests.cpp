/*
 * Renders the preview widget off-screen and follows its loading of the desktop picture. The tests
 * read pixels from grabbed images at places taken from the widget's current layout, so they hold
 * at whatever size it has. Loading is counted through the screens recorded by a scripted
 * workspace, and it completes only once events are processed.
 */
#include <sonatrasettings/overlay/OverlayPreviewPictures.h>
#include <sonatrasettings/overlay/OverlayScreenPreview.h>

#include "WidgetApplicationFirst.h"

#include <platform/testing/ScriptedWorkspace.h>
#include <platform/testing/Testing.h>
#include <platform/ui/FormwellStyle.h>
#include <platform/ui/testing/ScopedWorkspace.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace sonatrasettings {
namespace {

class OverlayScreenPreviewUiTest : public ::testing::Test {
protected:
    testing::WidgetApplicationFirst application_;
    platform::testing::TemporaryDirectory folder_;
    platform::testing::ScriptedWorkspace workspace_;
    // The preview is never handed a workspace, so this one is installed around it for the test. It
    // refers to workspace_ and must be declared after it, so that it is undone first.
    platform::ui::testing::ScopedWorkspace scopedWorkspace_{workspace_};
};

TEST_F(OverlayScreenPreviewUiTest, TheResourcePicturesAreOursAndReadOnce) {
    const auto& frame = OverlayPreviewPictures::macBookFrameImage();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->size(), QSize(3207, 1942));
    // The opening starts at (324, 66), and adding 1280 and 833 moves well inside it. The next
    // pixel, at x = 300, lies left of the opening and so on the bezel.
    EXPECT_EQ(qAlpha(frame->pixel(324 + 1280, 66 + 833)), 0) << "the screen opening is transparent";
    EXPECT_EQ(qAlpha(frame->pixel(300, 900)), 255) << "the bezel is not";
    const auto& sphere = OverlayPreviewPictures::siriSphereImage();
    ASSERT_TRUE(sphere);
    EXPECT_EQ(sphere->width(), sphere->height());
    EXPECT_EQ(&frame, &OverlayPreviewPictures::macBookFrameImage());
}

TEST_F(OverlayScreenPreviewUiTest, WithoutItsPicturesTheScreenAndTheGradientSphereStillShow) {
    for (const auto scheme : {platform::ui::ColorScheme::light, platform::ui::ColorScheme::dark}) {
        // An empty set of pictures stands for missing resources, leaving neither a frame nor a
        // sphere picture to draw.
        OverlayScreenPreview preview(OverlayScreenPreview::Pictures{});
        platform::ui::FormwellStyle::applyColorScheme(preview, scheme);
        preview.setInputs({"siri", 24, "System", false, false, true});
        const QImage shot = preview.grab().toImage();
        const auto layout = preview.currentLayout();
        const QRgb grey = layout.screenFill.rgb();
        // The largest difference in any one colour channel, from 0 to 255, so a change in a single
        // channel is enough to count.
        const auto distance = [](QRgb a, QRgb b) {
            return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
        };
        // A difference of 1 allows for rounding the grey to 8 bits. The point lies 3 pixels inside
        // the corner, away from the screen's edge.
        EXPECT_LE(distance(shot.pixel(layout.screen.topLeft().toPoint() + QPoint(3, 3)), grey), 1) << "the screen where the frame would be";
        EXPECT_GT(distance(shot.pixel(layout.sphere->center().toPoint()), grey), 3) << "the radial gradient stands in for the sphere";
    }
}

// The Siri style at the page's size, with the sample the page shows, to look at in both appearances.
TEST_F(OverlayScreenPreviewUiTest, TheSiriStyleInLightAndDark) {
    for (const auto scheme : {platform::ui::ColorScheme::light, platform::ui::ColorScheme::dark}) {
        OverlayScreenPreview preview;
        platform::ui::FormwellStyle::applyColorScheme(preview, scheme);
        preview.setInputs({"siri", 10, "System", true, false, true});
        preview.resize(350, 212);
        // Each scheme has its own name, so the second screenshot does not replace the first.
        const auto file = platform::ui::testing::saveScreenshot(preview, scheme == platform::ui::ColorScheme::light ? "siri-light" : "siri-dark");
        EXPECT_TRUE(std::filesystem::exists(file)) << file;
    }
}

TEST_F(OverlayScreenPreviewUiTest, LoadsThePictureWhenShownAndOnlyForTheLatestScreenSize) {
    const auto picture = folder_ / "desktop.png";
    ASSERT_EQ(platform::testing::runCommand("convert -size 64x40 xc:teal '" + picture.string() + "'").exitStatus, 0);
    workspace_.desktopImage = picture;
    OverlayScreenPreview preview;
    EXPECT_FALSE(preview.desktopWallpaper());
    preview.show();
    EXPECT_FALSE(preview.desktopWallpaper()) << "the load runs on a later turn of the main loop";
    platform::testing::processEvents();
    ASSERT_TRUE(preview.desktopWallpaper());
    EXPECT_EQ(workspace_.desktopImageScreens.size(), 1u);
    EXPECT_EQ(preview.desktopWallpaper()->pointSize, preview.currentLayout().screen.size());

    // Style, text size and switches change but the screen's size does not, so the loaded picture
    // is kept.
    preview.setInputs({"top", 40, "System", true, true, false});
    platform::testing::processEvents();
    EXPECT_EQ(workspace_.desktopImageScreens.size(), 1u) << "new inputs keep the key";

    // No events run between the two resizes. Both change the rounded screen size, to 262 × 170 and
    // then 265 × 172, so a load for each would bring the count to 3.
    preview.setFixedSize(352, 212);
    preview.setFixedSize(356, 212);
    platform::testing::processEvents();
    EXPECT_EQ(workspace_.desktopImageScreens.size(), 2u) << "one load, for the latest size";
    EXPECT_EQ(preview.desktopWallpaper()->pointSize, preview.currentLayout().screen.size());
    const QImage shot = preview.grab().toImage();
    // PNG is lossless and the picture is one flat colour, so scaling leaves an exact teal. The
    // point 40 below the centre avoids the panel, which the top style places near the upper edge.
    EXPECT_EQ(shot.pixelColor(preview.currentLayout().screen.center().toPoint() + QPoint(0, 40)), QColor("teal"));
}

}  // namespace
}  // namespace sonatrasettings
