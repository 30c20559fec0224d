#include <mirelune/StatusItemIcon.h>

#include <platform/ui/testing/TextContrast.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

using mirelune::StatusItemIcon::panelSizes;
using platform::ui::ColorScheme;
namespace StatusItemIcon = mirelune::StatusItemIcon;

TEST(StatusItemIconTest, GnomesTopBarIsDarkInBothAppearancesAndOtherPanelsFollowTheDesktop) {
    struct Case {
        const char* desktop;
        ColorScheme desktopScheme;
        ColorScheme panel;
    };
    const Case cases[] = {
        {"GNOME", ColorScheme::light, ColorScheme::dark},
        {"ubuntu:GNOME", ColorScheme::light, ColorScheme::dark},
        {"XFCE", ColorScheme::light, ColorScheme::light},
        {"XFCE", ColorScheme::dark, ColorScheme::dark},
        {"", ColorScheme::light, ColorScheme::light},
    };
    for (const Case& c : cases) EXPECT_EQ(StatusItemIcon::panelScheme(c.desktop, c.desktopScheme), c.panel) << c.desktop;
}

// Each panel size has a drawing of its own in the panel's ink, clear around the symbol: no square
// behind it and no blur from scaling a larger drawing down.
TEST(StatusItemIconTest, TheRemoteSymbolIsDrawnAtEachPanelSizeInAnInkThatReadsOnThePanel) {
    platform::ui::testing::ensureWidgetApplication();
    struct Panel {
        ColorScheme scheme;
        QColor colour;  // a panel of that kind: GNOME's top bar, a light tray's background
    };
    const Panel panels[] = {{ColorScheme::dark, QColor(0x1d, 0x1d, 0x1d)}, {ColorScheme::light, QColor(0xdc, 0xda, 0xd5)}};
    QImage strip(2 * (16 + 22 + 24 + 32 + 5 * 8), 40, QImage::Format_RGB32);
    QPainter painter(&strip);
    int x = 0;
    for (const Panel& panel : panels) {
        const QIcon icon = StatusItemIcon::make(panel.scheme);
        const QColor ink = StatusItemIcon::ink(panel.scheme);
        EXPECT_GE(platform::ui::testing::contrastRatio(ink, panel.colour), 4.5);
        painter.fillRect(x, 0, strip.width() / 2, strip.height(), panel.colour);
        x += 8;
        for (const int size : panelSizes) {
            SCOPED_TRACE(size);
            EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size)));
            const QImage drawn = icon.pixmap(QSize(size, size), 1.0).toImage();
            ASSERT_EQ(drawn.size(), QSize(size, size));
            EXPECT_EQ(drawn.pixelColor(0, 0).alpha(), 0);
            bool solid = false;
            for (int py = 0; py < size && !solid; ++py)
                for (int px = 0; px < size && !solid; ++px)
                    solid = drawn.pixelColor(px, py).alpha() == 255 && drawn.pixelColor(px, py).rgb() == ink.rgb();
            EXPECT_TRUE(solid) << "the symbol's body is solid ink";
            painter.drawImage(x, (strip.height() - size) / 2, drawn);
            x += size + 8;
        }
    }
    painter.end();
    platform::ui::testing::saveScreenshot(strip, "tray-icons-on-dark-and-light-panels");
}

}  // namespace
