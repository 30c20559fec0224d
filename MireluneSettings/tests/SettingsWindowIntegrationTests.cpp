#include "SettingsWindowFixture.h"
#include <platform/testing/Testing.h>

#include <mirelunestorage/StorageKeys.h>

#include <platform/testing/PrivateXServerTest.h>
#include <platform/ui/FormwellStyle.h>
#include <platform/ui/testing/TextContrast.h>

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
    static constexpr platform::testing::XServerSetup xServer{"1280x900x24", true};
};

MIRELUNE_X_SERVER_TEST_F(SettingsWindowIntegrationTest, SettingsWindowOnXServer, ScreenshotsOfEverySectionInBothAppearances) {
    for (const auto scheme : {ColorScheme::light, ColorScheme::dark}) {
        const std::string appearance = scheme == ColorScheme::light ? "light" : "dark";
        SCOPED_TRACE(appearance);
        closeView();
        mirelunestorage::StorageKeys.appTheme.write(appearance, *defaults_);
        auto& window = view();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, platform::testing::hangGuardMilliseconds));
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
            for (QLabel* label : {window.productLabel(), window.titleLine()})
                if (label) {
                    const QRect area(label->mapTo(&window, QPoint(0, 0)), label->size());
                    EXPECT_GE(platform::ui::testing::drawnContrast(shot, area), 4.5) << name << ": " << label->text().toStdString();
                }
            for (const auto& bar : platform::ui::testing::measureScrollBars(window)) {
                EXPECT_GE(bar.handle, 3) << name << ": the scroll bar's handle";
                EXPECT_LT(bar.track, 1.3) << name << ": the scroll bar's track";
            }
        }
    }
}

}  // namespace
}  // namespace mirelunesettings::testing
