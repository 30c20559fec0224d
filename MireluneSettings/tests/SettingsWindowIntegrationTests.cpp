#include "SettingsWindowFixture.h"
#include <platform/testing/Testing.h>

#include <mirelunestorage/StorageKeys.h>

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

// A larger desktop font (qt6ct's, a quarter and a half larger) cuts no text of any section: the
// sidebar's rows, labels and buttons take the room their words need.
MIRELUNE_X_SERVER_TEST_F(SettingsWindowIntegrationTest, SettingsWindowOnXServer, AtALargerFontEveryTextFits) {
    const QFont usual = QApplication::font();
    for (const double factor : {1.25, 1.5}) {
        QFont larger = usual;
        larger.setPointSizeF(usual.pointSizeF() * factor);
        QApplication::setFont(larger);
        for (const auto scheme : {ColorScheme::light, ColorScheme::dark}) {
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
                for (const std::string& cut : platform::ui::testing::cutTexts(window)) ADD_FAILURE() << name << ": " << cut;
            }
        }
    }
}

}  // namespace
}  // namespace mirelunesettings::testing
