#include <mirelune/StatusItemIcon.h>

#include <platform/ui/testing/TextContrast.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

#include <optional>

namespace {

using mirelune::StatusItemIcon::panelSizes;
namespace StatusItemIcon = mirelune::StatusItemIcon;

const QColor white(Qt::white);
const QColor nearBlack(0x1c, 0x1c, 0x1e);
const QColor lightTray(0xdc, 0xda, 0xd5);  // a GTK tray's grey
const QColor darkTray(0x1d, 0x1d, 0x1d);   // GNOME's top bar

// The tray's word comes first, then what is behind the item; the desktop's appearance never
// counts, only GNOME's top bar, which is dark in both.
TEST(StatusItemIconTest, TheInkFollowsTheTrayNotTheDesktopsAppearance) {
    struct Case {
        const char* name;
        StatusItemIcon::Tray tray;
        const char* desktop;
        std::optional<QColor> ink;
    };
    const Case cases[] = {
        {"light tray", {std::nullopt, lightTray}, "XFCE", nearBlack},
        {"dark tray", {std::nullopt, darkTray}, "XFCE", white},
        {"mid grey tray", {std::nullopt, QColor(0x80, 0x80, 0x80)}, "", nearBlack},
        {"a light tray on GNOME", {std::nullopt, lightTray}, "ubuntu:GNOME", nearBlack},
        {"the tray's own colour", {QColor(0x10, 0x30, 0x80), darkTray}, "XFCE", QColor(0x10, 0x30, 0x80)},
        {"GNOME's top bar", {}, "GNOME", white},
        {"nothing known", {}, "XFCE", std::nullopt},
        {"nothing known, no desktop", {}, "", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(StatusItemIcon::ink(c.tray, c.desktop), c.ink) << c.name;
}

// The symbol's solid ink and the icon's clear corners, where the tray is read.
void expectSymbolIn(const QImage& drawn, const QColor& ink) {
    for (const QPoint corner : {QPoint(0, 0), QPoint(drawn.width() - 1, 0), QPoint(0, drawn.height() - 1),
                                QPoint(drawn.width() - 1, drawn.height() - 1)})
        EXPECT_EQ(drawn.pixelColor(corner).alpha(), 0) << "a clear corner";
    bool solid = false;
    for (int py = 0; py < drawn.height() && !solid; ++py)
        for (int px = 0; px < drawn.width() && !solid; ++px)
            solid = drawn.pixelColor(px, py).alpha() == 255 && drawn.pixelColor(px, py).rgb() == ink.rgb();
    EXPECT_TRUE(solid) << "the symbol's body is solid ink";
}

// Each panel size has a drawing of its own in the ink the tray asks for, clear around the symbol:
// no square behind it and no blur from scaling a larger drawing down. Without an ink the symbol
// is near black in a white outline, which reads on both trays.
TEST(StatusItemIconTest, TheRemoteSymbolIsDrawnAtEachPanelSizeInAnInkThatReadsOnTheTray) {
    platform::ui::testing::ensureWidgetApplication();
    struct Drawing {
        QColor tray;
        std::optional<QColor> ink;
    };
    const Drawing drawings[] = {{darkTray, white}, {lightTray, nearBlack}, {darkTray, std::nullopt}, {lightTray, std::nullopt}};
    const int column = 16 + 22 + 24 + 32 + 5 * 8;
    QImage strip(4 * column, 40, QImage::Format_RGB32);
    QPainter painter(&strip);
    int x = 0;
    for (const Drawing& drawing : drawings) {
        const QIcon icon = StatusItemIcon::make(drawing.ink);
        painter.fillRect(x, 0, column, strip.height(), drawing.tray);
        x += 8;
        for (const int size : panelSizes) {
            SCOPED_TRACE(size);
            EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size)));
            const QImage drawn = icon.pixmap(QSize(size, size), 1.0).toImage();
            ASSERT_EQ(drawn.size(), QSize(size, size));
            expectSymbolIn(drawn, drawing.ink.value_or(nearBlack));
            if (!drawing.ink) expectSymbolIn(drawn, white);
            const QRect placed(x, (strip.height() - size) / 2, size, size);
            painter.drawImage(placed.topLeft(), drawn);
            x += size + 8;
        }
    }
    painter.end();
    for (int drawing = 0; drawing < 4; ++drawing)
        EXPECT_GE(platform::ui::testing::drawnContrast(strip, QRect(drawing * column, 0, column, strip.height())), 4.5) << drawing;
    platform::ui::testing::saveScreenshot(strip, "tray-icons-on-dark-and-light-panels");
}

}  // namespace
