/*
 * Turns real image files, made with ImageMagick's convert, into wallpapers and thumbnails and
 * checks their pixel sizes. The fixture's helper writes pictures into a temporary folder.
 * loadWallpaper reaches them through a scripted workspace, which also records the screens it was
 * asked about, while thumbnail takes a path directly. The convert and exiftool commands must be on
 * the path.
 */
#include <sonatrasettings/overlay/DesktopWallpaperLoader.h>

#include "WidgetApplicationFirst.h"

#include <platform/testing/ScriptedWorkspace.h>
#include <platform/testing/Testing.h>
#include <platform/ui/Screen.h>

#include <QImageReader>

#include <gtest/gtest.h>

#include <fstream>

namespace sonatrasettings {
namespace {

using platform::testing::runCommand;

class DesktopWallpaperLoaderIntegrationTest : public ::testing::Test {
protected:
    // A failed convert is reported but the path is still returned, because GoogleTest's ASSERT
    // macros need a function that returns void.
    std::filesystem::path picture(const std::string& name, const std::string& convertArguments) {
        const auto path = folder_ / name;
        const auto result = runCommand("convert " + convertArguments + " '" + path.string() + "'");
        EXPECT_EQ(result.exitStatus, 0) << result.output;
        return path;
    }
    platform::ui::Screen screen(double scale) {
        platform::ui::Screen main;
        main.frame = {{0, 0}, {1440, 900}};
        main.backingScaleFactor = scale;
        return main;
    }

    testing::WidgetApplicationFirst application_;
    platform::testing::TemporaryDirectory folder_;
    platform::testing::ScriptedWorkspace workspace_;
};

TEST_F(DesktopWallpaperLoaderIntegrationTest, AZeroTargetGivesNoneWithoutAskingTheDesktop) {
    // With a readable picture in place, an empty result can only come from the target size.
    workspace_.desktopImage = picture("small.png", "-size 40x30 xc:red");
    for (const QSizeF& target : {QSizeF(0, 260), QSizeF(400, 0), QSizeF(-1, 260)})
        EXPECT_FALSE(DesktopWallpaperLoader::loadWallpaper(target, screen(2), workspace_));
    // No recorded screen means the target was rejected before the workspace was queried.
    EXPECT_TRUE(workspace_.desktopImageScreens.empty());
    EXPECT_FALSE(DesktopWallpaperLoader::loadMainScreenWallpaper(QSizeF(0, 0)));
}

TEST_F(DesktopWallpaperLoaderIntegrationTest, DecodesAThumbnailOfTheTargetAtTheBackingScale) {
    workspace_.desktopImage = picture("landscape.jpg", "-size 4000x3000 gradient:navy-orange");
    // The longer target side sets the pixel limit: 400 × 2 = 800. The 4000 × 3000 picture shrinks
    // by 5 to 800 × 600, while pointSize keeps the 400 × 260 target.
    const auto wallpaper = DesktopWallpaperLoader::loadWallpaper(QSizeF(400, 260), screen(2), workspace_);
    ASSERT_TRUE(wallpaper);
    EXPECT_EQ(wallpaper->pixels.width(), 800) << "the longer side at most 400 × 2";
    EXPECT_EQ(wallpaper->pixels.height(), 600) << "proportions kept";
    EXPECT_EQ(wallpaper->pointSize, QSizeF(400, 260)) << "drawn stretched into the target";
    ASSERT_EQ(workspace_.desktopImageScreens.size(), 1u);

    const auto small = picture("small.png", "-size 300x200 xc:green");
    EXPECT_EQ(DesktopWallpaperLoader::thumbnail(small, 800)->size(), QSize(300, 200)) << "never enlarged";
}

TEST_F(DesktopWallpaperLoaderIntegrationTest, NeverDecodesTheWholePicture) {
    const auto large = picture("large.jpg", "-size 4000x3000 plasma:fractal");
    // A whole 4000 × 3000 decode needs 46 MB; the reader refuses any image above the limit.
    const int limit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(16);
    EXPECT_TRUE(QImageReader(QString::fromStdString(large.string())).read().isNull()) << "the limit stops a whole decode";
    // At 520 × 390 and 4 bytes a pixel the result takes about 0.8 MB, well under the 16 MB limit.
    const auto thumbnail = DesktopWallpaperLoader::thumbnail(large, 520.46);
    QImageReader::setAllocationLimit(limit);
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(thumbnail->width(), 520);
    EXPECT_EQ(thumbnail->height(), 390);
}

TEST_F(DesktopWallpaperLoaderIntegrationTest, AppliesTheStoredOrientationAndGivesNoneForWhatCannotBeRead) {
    const auto turned = picture("turned.jpg", "-size 1200x800 xc:purple");
    // Orientation 6 means a quarter turn on display, so 1200 × 800 counts as 800 × 1200 and fits
    // 600 as 400 × 600. Ignoring the tag would give 600 × 400.
    const auto tagged = runCommand("exiftool -overwrite_original -Orientation=6 -n '" + turned.string() + "'");
    ASSERT_EQ(tagged.exitStatus, 0) << tagged.output;
    const auto portrait = DesktopWallpaperLoader::thumbnail(turned, 600);
    ASSERT_TRUE(portrait);
    EXPECT_EQ(portrait->size(), QSize(400, 600));

    const auto broken = folder_ / "broken.jpg";
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // loader opens the file.
    std::ofstream(broken) << "not a picture";
    EXPECT_FALSE(DesktopWallpaperLoader::thumbnail(broken, 600));
    workspace_.desktopImage = broken;
    EXPECT_FALSE(DesktopWallpaperLoader::loadWallpaper(QSizeF(400, 260), screen(1), workspace_));
    workspace_.desktopImage.reset();
    EXPECT_FALSE(DesktopWallpaperLoader::loadWallpaper(QSizeF(400, 260), screen(1), workspace_));
}

}  // namespace
}  // namespace sonatrasettings
