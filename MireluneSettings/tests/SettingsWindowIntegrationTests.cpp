/*
 * Opens the settings window on a private X server and measures what is drawn there: colours,
 * contrast, scroll bars, cut texts and width. Both tests go through each section in the light and
 * the dark appearance, selecting it through the view model, letting the clock run and saving a
 * screenshot before they measure. The theme and the font are put in place while no window is open,
 * so each window is built with them from the start.
 */
#include "SettingsWindowFixture.h"
#include <platform/testing/Testing.h>

#include <mirelunestorage/StorageKeys.h>
#include <sonatrasettings/testing/GeneratedHistory.h>

#include <platform/testing/PrivateXServerTest.h>
#include <platform/ui/FormwellStyle.h>
#include <platform/ui/testing/TextContrast.h>
#include <platform/ui/testing/TextFit.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace mirelunesettings::testing {
namespace {

using platform::ui::ColorScheme;

// The whole window in a real window on a private X server managed by openbox.
class SettingsWindowOnXServer : public ::testing::Test, protected SettingsWindowFixture {
public:
    // A screen of 1280 by 900 pixels at 24 bits. It has to be wider than the window, since the
    // second test expects the opening width to be kept.
    static constexpr platform::testing::XServerSetup xServer{"1280x900x24", true};
};

MIRELUNE_X_SERVER_TEST_F(SettingsWindowIntegrationTest, SettingsWindowOnXServer, ScreenshotsOfEverySectionInBothAppearances) {
    for (const auto scheme : {ColorScheme::light, ColorScheme::dark}) {
        const std::string appearance = scheme == ColorScheme::light ? "light" : "dark";
        SCOPED_TRACE(appearance);
        // Must come before view(), which returns a window that is already open: the second round
        // would otherwise measure the light window under the name "dark". Writing the key alone
        // does not change an open window's scheme.
        closeView();
        mirelunestorage::StorageKeys.appTheme.write(appearance, *defaults_);
        auto& window = view();
        // This waits in real time, because the X server does not follow the manual clock. Without
        // it the window might be grabbed before it is on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, platform::testing::hangGuardMilliseconds));
        // Longer than the 0.05 s after which the setup buttons appear, so the toolbar is complete
        // in the first screenshot.
        settle(0.1);
        EXPECT_EQ(window.palette().color(QPalette::Window), platform::ui::FormwellStyle::palette(scheme).color(QPalette::Window))
            << "the window takes the chosen appearance";
        for (const auto section : SettingsSections::allCases()) {
            window.viewModel().select(section);
            settle(0.3);
            const std::string name = SettingsAnalyticsScreen{section}.screenName();
            platform::ui::testing::saveScreenshot(window, name + "-" + appearance);
            // The toolbar's and the title line's texts are this window's own; the pages check theirs.
            const QImage shot = window.grab().toImage();
            // The title line is null for a section without one, such as recognition models, and is
            // then skipped.
            for (QLabel* label : {window.productLabel(), window.titleLine()})
                if (label) {
                    // The image covers the whole window, so the label's corner is converted from
                    // its own coordinates to the window's.
                    const QRect area(label->mapTo(&window, QPoint(0, 0)), label->size());
                    EXPECT_GE(platform::ui::testing::drawnContrast(shot, area), 4.5) << name << ": " << label->text().toStdString();
                }
            for (const auto& bar : platform::ui::testing::measureScrollBars(window)) {
                // The two bounds pull apart: the handle has to stand out from what is around it,
                // while the track has to stay close to it.
                EXPECT_GE(bar.handle, 3) << name << ": the scroll bar's handle";
                EXPECT_LT(bar.track, 1.3) << name << ": the scroll bar's track";
            }
        }
    }
}

// A larger desktop font (qt6ct's, a quarter and a half larger) cuts no text of any section and
// widens none past the window the program opens: the sidebar's rows, labels, buttons and pickers
// take the room their words need, and each page wraps or shrinks its rows into the window's width.
MIRELUNE_X_SERVER_TEST_F(SettingsWindowIntegrationTest, SettingsWindowOnXServer, AtALargerFontEveryTextFits) {
    // The history and statistics pages with rows of every kind.
    auto entries = sonatrasettings::testing::generatedHistoryEntries(6, platform::Scheduler::shared().now(), 3600);
    // Entries 1, 2 and 3 become a polished, an automated and a failed one; 0, 4 and 5 stay as
    // generated. The indexes need at least four entries.
    entries[1].kind = keelbase::VoiceOperationHistoryKind::polishedRecognition;
    entries[1].polishedText = "A polished entry with its prompt and model.";
    entries[1].promptName = "Correct";
    entries[1].modelDisplayName = "GPT-4o mini";
    entries[2].kind = keelbase::VoiceOperationHistoryKind::aiAutomation;
    entries[2].automationMethod = keelbase::AIAutomationMethod::scriptAutomation;
    entries[2].automationCommand = "open the downloads folder";
    entries[2].automationResultSummary = "Opened the downloads folder.";
    entries[3].failureStatus = keelbase::VoiceOperationHistoryFailureStatus::asrFailure("The recognition service did not answer.");
    sonatra_.plantHistoryEntries(entries);
    // Each factor applies to this font and not to the one set last: 10 points become 12.5 and then
    // 15, where factors applied in turn would give 18.75.
    const QFont usual = QApplication::font();
    for (const double factor : {1.25, 1.5}) {
        QFont larger = usual;
        larger.setPointSizeF(usual.pointSizeF() * factor);
        QApplication::setFont(larger);
        for (const auto scheme : {ColorScheme::light, ColorScheme::dark}) {
            // Gives names such as "light-125" and "dark-150". Both factors are exact in binary, so
            // the conversion to int cuts nothing off.
            const std::string look = (scheme == ColorScheme::light ? "light-" : "dark-") + std::to_string(int(factor * 100));
            SCOPED_TRACE(look);
            closeView();
            mirelunestorage::StorageKeys.appTheme.write(scheme == ColorScheme::light ? "light" : "dark", *defaults_);
            auto& window = view();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, platform::testing::hangGuardMilliseconds));
            for (const auto section : SettingsSections::allCases()) {
                window.viewModel().select(section);
                settle(0.3);
                const std::string name = SettingsAnalyticsScreen{section}.screenName();
                platform::ui::testing::saveScreenshot(window, "larger-font-" + name + "-" + look);
                // ADD_FAILURE does not end the test, so one run lists the cut texts of each
                // section and look.
                for (const std::string& cut : platform::ui::testing::cutTexts(window)) ADD_FAILURE() << name << ": " << cut;
                // Content that needs more room can push a window wider, so an unchanged width
                // shows that this page did not. The check after it looks for content that reaches
                // past the width while the window stays as it is.
                EXPECT_EQ(window.width(), static_cast<int>(SettingsViewModel::openingWidth)) << name << ": the window keeps its width";
                for (const std::string& beyond : platform::ui::testing::contentBeyondWidth(window)) ADD_FAILURE() << name << ": " << beyond;
            }
        }
    }
}

}  // namespace
}  // namespace mirelunesettings::testing
