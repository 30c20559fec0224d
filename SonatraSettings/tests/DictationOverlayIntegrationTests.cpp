/*
 * Drives the dictation and overlay settings pages as real windows: one test drags a row with the
 * pointer, the others take screenshots, measure contrast and wait for wallpapers to load. The
 * fixture gives every test a fake desktop and a folder of its own, and its helpers show a window
 * in a colour scheme, save a picture of it and check that it can be read. Microphone state, model
 * values and the desktop picture are set before the widget that shows them is built, and the tests
 * process events by hand wherever a result arrives later.
 */
#include <sonatrasettings/dictation/DictationSettingsPageWidget.h>
#include <sonatrasettings/overlay/FontPickerWidget.h>
#include <sonatrasettings/overlay/OverlayScreenPreview.h>
#include <sonatrasettings/overlay/OverlaySettingsPageWidget.h>

#include "dictation/DictationFixtures.h"
#include "dictation/TranscriptionInputRow.h"

#include <platform/testing/PrivateXServerTest.h>
#include <platform/testing/ScriptedWorkspace.h>
#include <platform/testing/Testing.h>
#include <platform/ui/FormwellStyle.h>
#include <platform/ui/testing/ScopedWorkspace.h>
#include <platform/ui/testing/TextContrast.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QTest>

#include <gtest/gtest.h>

#include <future>
#include <sstream>

namespace sonatrasettings {
namespace {

using platform::ui::ColorScheme;
using testing::systemMicrophone;
using testing::virtualMicrophone;

// Before the application is made: GSettings keeps its backend from the first use on (a keyfile
// in a folder of the test's).
struct SettingsBackendFirst {
    // Declared first because settingsHome below takes its path; members are destroyed in reverse
    // order, so the environment is put back before the folder object goes.
    platform::testing::TemporaryDirectory settingsFolder;
    platform::testing::ScopedEnvironment settingsBackend{"GSETTINGS_BACKEND", "keyfile"};
    platform::testing::ScopedEnvironment settingsHome{"XDG_CONFIG_HOME", settingsFolder.path().string()};
};

// The pages on a private X server under openbox: the real drag and the screenshots.
class DictationPagesOnXServer : public ::testing::Test, protected SettingsBackendFirst, protected testing::DictationFixture {
public:
    // The screen is large enough for the tallest page shown here, 620 by 980, to fit without being
    // cut.
    static constexpr platform::testing::XServerSetup xServer{"1280x1000x24", true};

protected:

    // The scheme is applied before the window is shown, so its first paint already has the right
    // colours. A failed ASSERT leaves only this helper; the calling test runs on with the failure
    // recorded.
    void showIn(QWidget& window, ColorScheme scheme) {
        platform::ui::FormwellStyle::applyColorScheme(window, scheme);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, platform::testing::hangGuardMilliseconds));
        platform::testing::processEvents();
    }
    // Pending events are handled first so that the picture includes changes made just before the
    // call. "dictation-page" in the light scheme is saved as "dictation-page-light".
    void save(QWidget& widget, const std::string& name, ColorScheme scheme) {
        platform::testing::processEvents();
        platform::ui::testing::saveScreenshot(widget, name + (scheme == ColorScheme::light ? "-light" : "-dark"));
    }
    // Every label and titled button of the window, and the painted titles of the rows given, read
    // at 4.5:1; the switches and the round test buttons carry no text. Each check box stands out
    // 3:1.
    void expectReadable(QWidget& window, const std::vector<QWidget*>& paintedRows = {}) {
        platform::testing::processEvents();
        for (const auto& text : platform::ui::testing::measureTexts(window)) {
            // A control without text is reported under this class name instead, so there is no
            // lettering whose contrast could be judged.
            if (text.text != "QAbstractButton") {
                EXPECT_GE(text.contrast, 4.5) << text.text;
            }
        }
        for (const auto& boundary : platform::ui::testing::measureControlBoundaries(window)) EXPECT_GE(boundary.contrast, 3) << boundary.text;
        // Painted rows have no label widget to measure, so their contrast is taken from the pixels
        // of one grab of the whole window.
        const QImage shot = window.grab().toImage();
        for (QWidget* row : paintedRows) {
            // The row's place is mapped into window coordinates, since the grab covers the window.
            // Three pixels are cut from each side to keep the row's edge out of the measurement: a
            // row of 600 by 40 is read as 594 by 34.
            const QRect title(row->mapTo(&window, QPoint(3, 3)), row->size() - QSize(6, 6));
            EXPECT_GE(platform::ui::testing::drawnContrast(shot, title), 4.5) << row->objectName().toStdString();
        }
    }
    // Each call builds a new page over the fixture's shared model, microphone_ and dragOver_. What
    // a test sets on these before the call is there when the page is made, and a drag in the page
    // writes its target back to dragOver_.
    std::unique_ptr<DictationSettingsPageWidget> dictationPage() {
        auto widget = std::make_unique<DictationSettingsPageWidget>(std::make_unique<DictationSettingsPage>(
            model(), platform::ui::Binding<std::optional<std::string>>::over(dragOver_), microphone_));
        widget->resize(620, 720);
        return widget;
    }

    platform::testing::TemporaryDirectory folder_;
    // Must come before scopedWorkspace_, which is constructed from it and has to be destroyed
    // before it.
    platform::testing::ScriptedWorkspace workspace_;
    platform::ui::testing::ScopedWorkspace scopedWorkspace_{workspace_};
};

MIRELUNE_X_SERVER_TEST_F(DictationOverlayIntegrationTest, DictationPagesOnXServer, DraggingARowWithThePointerReordersTheList) {
    setDevices({virtualMicrophone(), systemMicrophone("A"), systemMicrophone("B"), systemMicrophone("C")});
    auto page = dictationPage();
    showIn(*page, ColorScheme::light);
    // Both points are in screen coordinates, because xdotool moves the pointer on the screen and
    // knows nothing of the window. They are taken after showIn, once the page has its final place.
    const QPoint from = page->rowOf("A")->mapToGlobal(page->rowOf("A")->rect().center());
    const QPoint to = page->rowOf("C")->mapToGlobal(page->rowOf("C")->rect().center());
    std::ostringstream script;
    // The pauses give the application time to handle the press before the pointer starts to move.
    script << "xdotool mousemove " << from.x() << " " << from.y() << " sleep 0.3 mousedown 1 sleep 0.3";
    // The way is cut into ten small moves so that the page sees a drag in progress and not one
    // jump. Multiplying before dividing makes the last step land exactly on the target: over a
    // distance of 96 the first step is 9 and the tenth 96.
    for (int step = 1; step <= 10; ++step)
        script << " mousemove " << from.x() << " " << from.y() + (to.y() - from.y()) * step / 10 << " sleep 0.1";
    script << " sleep 0.3 mouseup 1";
    // The drag runs its own event loop on this thread, so the pointer moves from another one.
    auto pointer = std::async(std::launch::async, [command = script.str()] { return platform::testing::runCommand(command); });
    // Events are processed inside the condition because this thread owns the widgets; without that
    // the pointer's events would never reach the page and the order could not change.
    const bool reordered = platform::testing::eventually(
        [&] {
            QApplication::processEvents();
            // A is dropped on C and takes the place after it, so A, B, C becomes B, C, A. The
            // virtual microphone is not part of the stored order.
            return model().sonatraSettings().transcriptionInputDevicePriority == std::vector<std::string>{"B", "C", "A"};
        },
        platform::testing::hangGuard);
    // Waits for the script to end, so its exit status is known and the button has been released
    // before the page is destroyed.
    const auto result = pointer.get();
    EXPECT_EQ(result.exitStatus, 0) << result.output;
    EXPECT_TRUE(reordered);
    // A finished drag must leave no row marked as the drop target.
    EXPECT_EQ(dragOver_, std::nullopt);
}

MIRELUNE_X_SERVER_TEST_F(DictationOverlayIntegrationTest, DictationPagesOnXServer, ScreenshotsOfTheDictationPage) {
    setDevices({virtualMicrophone(), systemMicrophone("A", true), systemMicrophone("B"), systemMicrophone("C")});
    // Index 0 is the virtual microphone, so the names go to devices 1 to 3, which are A, B and C.
    model().update([](auto& live) {
        live.transcriptionInputDevices[1].name = "Built-in Microphone";
        live.transcriptionInputDevices[2].name = "USB Headset";
        live.transcriptionInputDevices[3].name = "Conference Speakerphone";
        live.isSiriRemoteConnected = true;
        live.siriRemoteBatteryLevel = 72;
        live.hasTestRecording = true;
        live.testRecordingAmplitudes = {0.05f, 0.2f, 0.4f, 0.3f, 0.6f, 0.2f, 0.1f, 0.35f, 0.5f, 0.15f, 0.05f, 0.3f, 0.45f, 0.2f};
        live.testRecordingPlaybackProgress = 0.4;
        live.isTestRecordingPlaying = true;
    });
    store({}, "B");
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        // Set again in each pass, because the second half of the pass before it ended with access
        // denied.
        microphone_->setAuthorization(platform::MicrophoneAuthorization::authorized);
        auto granted = dictationPage();
        showIn(*granted, scheme);
        save(*granted, "dictation-page", scheme);
        const auto rows = granted->visibleRows();
        // The rows are copied into a vector of plain QWidget pointers, the type expectReadable
        // takes.
        expectReadable(*granted, {rows.begin(), rows.end()});
        dragOver_ = "C";
        // No pointer drag is under way here, so the highlight is switched on by hand: the row's
        // present content is copied, only isDropTarget is changed, and the copy is set back.
        granted->rowOf("C")->setContent([&] {
            auto content = granted->rowOf("C")->content();
            content.isDropTarget = true;
            return content;
        }());
        save(*granted, "dictation-page-drop-target", scheme);
        dragOver_.reset();

        microphone_->setAuthorization(platform::MicrophoneAuthorization::denied);
        // Disconnected for the page without access only; the end of the pass connects the remote
        // again, so the dark pass starts from the same state as the light one.
        model().update([](auto& live) { live.isSiriRemoteConnected = false; });
        auto denied = dictationPage();
        showIn(*denied, scheme);
        save(*denied, "dictation-page-access-card", scheme);
        expectReadable(*denied);
        EXPECT_TRUE(denied->permissionCard()->isVisible());
        model().update([](auto& live) { live.isSiriRemoteConnected = true; });
    }
}

MIRELUNE_X_SERVER_TEST_F(DictationOverlayIntegrationTest, DictationPagesOnXServer, ScreenshotsOfTheOverlayPageAndItsPreview) {
    // A PNG, which Qt reads itself: the JPEG plug-in's libjpeg keeps thread-local storage that
    // clang 14's LeakSanitizer misreads once loaded, and its tracer then crashes at one exit in 40.
    const auto picture = folder_ / "desktop.png";
    const auto made = platform::testing::runCommand("convert -size 1600x1000 gradient:'#1d4e89'-'#f5a25d' -swirl 60 '" + picture.string() + "'");
    // Without the picture the waits for a wallpaper below could only time out, so the test stops
    // here.
    ASSERT_EQ(made.exitStatus, 0) << made.output;
    model().setOverlayFontName("DejaVu Sans");
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        // A new page per scheme, so no popover or search text is carried over from the pass
        // before.
        OverlaySettingsPageWidget page(model());
        page.resize(620, 980);
        showIn(page, scheme);
        EXPECT_FALSE(page.preview()->desktopWallpaper()) << "no desktop picture: the grey";
        save(page, "overlay-page-grey", scheme);
        expectReadable(page, {page.fontPicker()->button()});

        // The picture is supplied only after the grey page has been saved. A separate preview is
        // then built, which starts with the picture in place and takes its inputs from the page.
        workspace_.desktopImage = picture;
        OverlayScreenPreview preview;
        preview.setInputs(page.page().previewInputs());
        showIn(preview, scheme);
        // The wallpaper is not there at once, and it can only arrive while events are being
        // processed, hence the polling.
        ASSERT_TRUE(platform::testing::eventually([&] {
            QApplication::processEvents();
            return preview.desktopWallpaper().has_value();
        }));
        for (const char* style : {"siri", "top", "bottom", "dynamicIsland"})
            for (const bool gradient : {true, false}) {
                // Starts from the page's inputs each time and changes two of them, so the pictures
                // differ in style and gradient alone. Four styles, two gradients and two schemes
                // give 16 files, such as "preview-siri-gradient-light".
                auto inputs = page.page().previewInputs();
                inputs.overlayStyle = style;
                inputs.overlayLiquidGradientEnabled = gradient;
                preview.setInputs(inputs);
                save(preview, std::string("preview-") + style + (gradient ? "-gradient" : "-plain"), scheme);
            }
        // Taken away again so that the next scheme's page finds no picture and shows the grey.
        workspace_.desktopImage.reset();

        QTest::mouseClick(page.fontPicker()->button(), Qt::LeftButton);
        platform::testing::processEvents();
        // The popover is opened by the click, so it is checked before the lines below use its
        // search field and list.
        ASSERT_TRUE(page.fontPicker()->popover());
        QTest::keyClicks(page.fontPicker()->searchField(), "deja");
        save(*page.fontPicker()->popover(), "font-popover-filtered", scheme);
        // The list paints its entries itself, so its viewport is passed as one painted area and
        // measured from pixels.
        expectReadable(*page.fontPicker()->popover(), {page.fontPicker()->list()->viewport()});
        page.fontPicker()->popover()->close();
    }
}

MIRELUNE_X_SERVER_TEST_F(DictationOverlayIntegrationTest, DictationPagesOnXServer, ThePreviewShowsTheDesktopsBackgroundSetting) {
    const auto picture = folder_ / "background.png";
    ASSERT_EQ(platform::testing::runCommand("convert -size 320x200 xc:teal '" + picture.string() + "'").exitStatus, 0);
    // The double quotes are for the shell; the single quotes inside them reach gsettings as part
    // of the value, which has to be written as a quoted string.
    const auto set = platform::testing::runCommand("gsettings set org.gnome.desktop.background picture-uri \"'file://" + picture.string() + "'\"");
    ASSERT_EQ(set.exitStatus, 0) << set.output;
    platform::ui::setWorkspace(nullptr);  // the desktop's own workspace
    OverlayScreenPreview preview;
    preview.setInputs({"top", 24, "System", true, true, true});
    showIn(preview, ColorScheme::dark);
    // Loading is awaited before the grab, as the pixel check below would otherwise read the
    // background shown without a picture.
    ASSERT_TRUE(platform::testing::eventually([&] {
        QApplication::processEvents();
        return preview.desktopWallpaper().has_value();
    }));
    const QImage shot = preview.grab().toImage();
    // The picture is one flat colour, so scaling or cropping it to the screen cannot change the
    // expected value. The point lies 40 pixels below the middle of the drawn screen.
    EXPECT_EQ(shot.pixelColor(preview.currentLayout().screen.center().toPoint() + QPoint(0, 40)), QColor("teal"));
    save(preview, "preview-desktop-background", ColorScheme::dark);
}

}  // namespace
}  // namespace sonatrasettings
