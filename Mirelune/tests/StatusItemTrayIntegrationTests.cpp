#include <mirelune/StatusBarController.h>
#include <mirelune/StatusPopover.h>
#include <mirelune/testing/RecordingShellDashboard.h>
#include <mirelune/testing/ShellDoubles.h>

#include <platform/testing/InMemoryDefaults.h>
#include <platform/testing/ManualScheduler.h>
#include <platform/testing/PrivateXServerTest.h>
#include <platform/testing/Testing.h>
#include <platform/ui/Appearance.h>
#include <platform/ui/testing/DesktopPeer.h>
#include <platform/ui/testing/TextContrast.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QSystemTrayIcon>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace mirelune {
namespace {

using namespace std::chrono_literals;
namespace ui = platform::ui::testing;

// The tray panel of DesktopPeer: 200 by 32 pixels at the top right of the 1366-pixel screen.
const QRect panelArea(1166, 0, 200, 32);

// The program's item in a real XEmbed tray, under a dark desktop appearance (qt6ct's "darker"
// palette), which must not decide the icon's ink: the tray's colours do.
class StatusItemInTray : public ::testing::Test {
public:
    static constexpr platform::testing::XServerSetup xServer{"1366x768x24", true};

protected:
    struct Tray {
        const char* name;
        bool dark;
        std::optional<QColor> told;  // the symbol colour the tray tells
        QColor ink;                  // what the symbol must be drawn in
        QColor other;                // what must not be drawn: the other ink, or the outline
    };

    // Shows the item in the tray, once the tray has placed it; the screen's picture of the panel,
    // saved as a screenshot, and of the item.
    void expectReadableIn(const Tray& tray) {
        ui::ensureWidgetApplication();
        platform::ui::setSystemColorSchemeOverride(platform::ui::ColorScheme::dark);
        auto panel = ui::DesktopPeer::trayPanel(tray.dark);
        if (tray.told) ui::setTrayColors(*tray.told);
        StatusPopover popover(std::make_unique<QLabel>("Remote"));
        StatusBarController controller(popover, [] {}, dashboard, *defaults, StatusMenuActions(dashboard, alerts, {}));
        ASSERT_TRUE(controller.statusItem()) << "no item in the tray";
        expectDrawnIn(controller, tray);
        platform::ui::setSystemColorSchemeOverride(std::nullopt);
    }

    // Once the tray has placed the item and the looks after placing have run.
    void expectDrawnIn(StatusBarController& controller, const Tray& tray) {
        const auto events = [] { QCoreApplication::processEvents(); };
        ASSERT_TRUE(platform::testing::eventually([&] { return panelArea.contains(controller.statusItem()->geometry()); }, events, 30s))
            << "the tray never placed the item";
        scheduler.advance(platform::Duration(2.0));
        const QRect item = controller.statusItem()->geometry();
        QImage picture;
        const auto drawnInInk = [&] {
            picture = QGuiApplication::primaryScreen()->grabWindow(0, panelArea.x(), panelArea.y(), panelArea.width(), panelArea.height()).toImage();
            int inked = 0, other = 0;
            const QRect local = item.translated(-panelArea.topLeft());
            for (int y = local.top(); y <= local.bottom(); ++y)
                for (int x = local.left(); x <= local.right(); ++x) {
                    inked += picture.pixelColor(x, y).rgb() == tray.ink.rgb();
                    other += picture.pixelColor(x, y).rgb() == tray.other.rgb();
                }
            return inked >= local.width() * local.height() / 8 && other == 0;
        };
        EXPECT_TRUE(platform::testing::eventually(drawnInInk, events, 10s)) << "the symbol is not drawn in the " << tray.name << " tray's ink";
        ui::saveScreenshot(picture.scaled(picture.size() * 4), std::string("tray-icon-") + tray.name);
        EXPECT_GE(ui::drawnContrast(picture, item.translated(-panelArea.topLeft())), 4.5);
    }

    static inline const Tray light{"light", false, std::nullopt, QColor(0x1c, 0x1c, 0x1e), QColor(Qt::white)};
    static inline const Tray dark{"dark", true, std::nullopt, QColor(Qt::white), QColor(0x1c, 0x1c, 0x1e)};

    platform::testing::ManualScheduler scheduler{base::Date{500}};
    platform::testing::ScopedSharedScheduler installed{scheduler};
    std::unique_ptr<platform::UserDefaults> defaults = platform::testing::inMemoryDefaults();
    std::vector<std::string> calls;
    testing::RecordingShellDashboard dashboard{calls};
    testing::ScriptedAlertPresenter alerts;
};

MIRELUNE_X_SERVER_TEST_F(StatusItemTrayIntegrationTest, StatusItemInTray, OnALightTrayTheSymbolIsNearBlack) {
    expectReadableIn(light);
}

MIRELUNE_X_SERVER_TEST_F(StatusItemTrayIntegrationTest, StatusItemInTray, OnADarkTrayTheSymbolIsWhite) {
    expectReadableIn(dark);
}

MIRELUNE_X_SERVER_TEST_F(StatusItemTrayIntegrationTest, StatusItemInTray, ATrayThatTellsItsSymbolColourGetsIt) {
    expectReadableIn({"told-colour", false, QColor(0x10, 0x30, 0x80), QColor(0x10, 0x30, 0x80), QColor(Qt::white)});
}

// A tray that takes another's place paints a moment after it appears: the item reads it again as
// it does when first shown, without waiting for a click.
MIRELUNE_X_SERVER_TEST_F(StatusItemTrayIntegrationTest, StatusItemInTray, ATrayThatTakesAnothersPlaceGetsItsInk) {
    ui::ensureWidgetApplication();
    auto panel = ui::DesktopPeer::trayPanel(light.dark);
    StatusPopover popover(std::make_unique<QLabel>("Remote"));
    StatusBarController controller(popover, [] {}, dashboard, *defaults, StatusMenuActions(dashboard, alerts, {}));
    ASSERT_TRUE(controller.statusItem()) << "no item in the tray";
    expectDrawnIn(controller, light);
    panel.reset();
    panel = ui::DesktopPeer::trayPanel(dark.dark);
    expectDrawnIn(controller, {"replaced-by-dark", true, std::nullopt, dark.ink, dark.other});
}

}  // namespace
}  // namespace mirelune
