#include "PaintedOutline.h"
#include "XcbNative.h"

#include <platform/ui/Compositing.h>
#include <platform/ui/OverlayWindow.h>
#include <platform/ui/Paint.h>
#include <platform/ui/testing/PatternedDesktop.h>
#include <platform/ui/testing/WidgetApplication.h>
#include <platform/ui/testing/X11TestDisplay.h>

#include <platform/testing/PrivateCompositor.h>
#include <platform/testing/PrivateXServerTest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QScreen>

#include <gtest/gtest.h>

#include <xcb/shape.h>

#include <chrono>
#include <cstdlib>

namespace {

using platform::ui::OverlayWindow;
using platform::ui::testing::PatternedDesktop;
using platform::ui::testing::X11TestDisplay;
namespace Paint = platform::ui::Paint;

constexpr std::chrono::seconds hangGuard{30};

TEST(PaintedOutlineTest, TheOutlineHoldsThePixelsOpaqueEnoughInBandsOfEqualRows) {
    QImage image(8, 6, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    for (int y = 1; y < 4; ++y)
        for (int x = 2; x < 5; ++x) image.setPixelColor(x, y, QColor(0, 0, 0, 200));  // a square
    image.setPixelColor(6, 2, QColor(0, 0, 0, 200));                                  // a lone pixel beside it
    image.setPixelColor(6, 3, QColor(0, 0, 0, 40));                                   // shadow-faint: left out
    image.setPixelColor(7, 5, QColor(0, 0, 0, OverlayWindow::minimumShapeAlpha));     // just enough
    EXPECT_EQ(platform::ui::paintedOutline(image, OverlayWindow::minimumShapeAlpha),
              (std::vector<QRect>{QRect(2, 1, 3, 1), QRect(2, 2, 3, 1), QRect(6, 2, 1, 1), QRect(2, 3, 3, 1), QRect(7, 5, 1, 1)}));
    image.fill(Qt::transparent);
    EXPECT_TRUE(platform::ui::paintedOutline(image, OverlayWindow::minimumShapeAlpha).empty());
}

// A card as the overlays draw one: a soft shadow round a translucent dark rounded panel.
class ShadowedCard final : public QWidget {
public:
    static constexpr int margin = 30;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPainterPath card = Paint::roundedRect(QRectF(rect()).adjusted(margin, margin, -margin, -margin), 16);
        Paint::drawShadow(painter, card, {Paint::black(0.22), 14, QPointF(0, 6)});
        Paint::fillUltraThinMaterial(painter, card);
        painter.fillPath(card, Paint::white(0.08));
    }
};

// The window's bounding shape as the server has it now, in the window's coordinates.
QRegion serverShape(const QWidget& window) {
    xcb_connection_t* connection = platform::ui::x11Connection();
    auto* reply = xcb_shape_get_rectangles_reply(
        connection, xcb_shape_get_rectangles(connection, xcb_window_t(window.winId()), XCB_SHAPE_SK_BOUNDING), nullptr);
    QRegion shape;
    if (!reply) return shape;
    const xcb_rectangle_t* rectangles = xcb_shape_get_rectangles_rectangles(reply);
    for (int i = 0; i < xcb_shape_get_rectangles_rectangles_length(reply); ++i)
        shape += QRect(rectangles[i].x, rectangles[i].y, rectangles[i].width, rectangles[i].height);
    std::free(reply);
    return shape;
}

class OverlayShapeOnXServer : public ::testing::Test {
public:
    static constexpr platform::testing::XServerSetup xServer{"1280x720x24", true};

protected:
    OverlayShapeOnXServer() {
        desktop.show();
        window.setFrame({{200, 200}, {300, 200}});
        window.configureTransparentHosting(new ShadowedCard);
        window.orderFrontRegardless();
    }

    // The screen as a person sees it at three points of the overlay: a corner well outside its
    // shadow, in the shadow under the card, and the card's middle.
    struct Seen {
        QColor corner, shadow, middle;
    };
    Seen seen() const {
        const QRect frame = window.geometry();
        const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        return {screen.pixelColor(cornerPoint()), screen.pixelColor(shadowPoint()), screen.pixelColor(frame.center())};
    }
    QPoint cornerPoint() const { return window.geometry().topLeft() + QPoint(3, 3); }
    QPoint shadowPoint() const { return QPoint(window.geometry().center().x(), window.geometry().bottom() - ShadowedCard::margin + 6); }
    bool desktopAt(const QColor& colour, QPoint point) const { return colour == PatternedDesktop::colourAt(point); }
    std::string described() const {
        const Seen now = seen();
        return "corner " + now.corner.name().toStdString() + ", shadow " + now.shadow.name().toStdString() + " (desktop " +
               PatternedDesktop::colourAt(shadowPoint()).name().toStdString() + "), middle " + now.middle.name().toStdString();
    }
    void saveScreen(const std::string& name) const {
        platform::ui::testing::saveScreenshot(QGuiApplication::primaryScreen()->grabWindow(0, 150, 280, 400, 280).toImage(), name);
    }

    // Nothing composites: the desktop shows around and under the shadow, the card in its opaque
    // form (its translucent dark over black), never a black box.
    bool showsShapedOverDesktop() const {
        const Seen now = seen();
        return desktopAt(now.corner, cornerPoint()) && desktopAt(now.shadow, shadowPoint()) && now.middle.red() < 40 &&
               now.middle.red() > 8;
    }
    // A compositor blends the whole window: the shadow darkens the desktop, the card lets it through.
    bool showsBlendedOverDesktop() const {
        const Seen now = seen();
        return desktopAt(now.corner, cornerPoint()) && now.shadow.red() < PatternedDesktop::colourAt(shadowPoint()).red() &&
               now.middle.red() > 60;
    }

    bool application = (platform::ui::testing::ensureWidgetApplication(), true);
    PatternedDesktop desktop;
    OverlayWindow window;
};

MIRELUNE_X_SERVER_TEST_F(OverlayShapeIntegrationTest, OverlayShapeOnXServer, WithoutACompositorTheDesktopShowsAroundWhatTheOverlayPaints) {
    ASSERT_TRUE(X11TestDisplay::shown(window));
    ASSERT_FALSE(platform::ui::Compositing::isActive());
    EXPECT_TRUE(X11TestDisplay::settles([&] { return showsShapedOverDesktop(); }, hangGuard)) << described();
    saveScreen("shaped-without-compositor");
    {
        platform::testing::PrivateCompositor compositor;
        EXPECT_TRUE(X11TestDisplay::settles([] { return platform::ui::Compositing::isActive(); }, hangGuard));
        EXPECT_TRUE(X11TestDisplay::settles([&] { return showsBlendedOverDesktop(); }, hangGuard)) << described();
        saveScreen("blended-by-compositor");
    }
    EXPECT_TRUE(X11TestDisplay::settles([] { return !platform::ui::Compositing::isActive(); }, hangGuard));
    EXPECT_TRUE(X11TestDisplay::settles([&] { return showsShapedOverDesktop(); }, hangGuard)) << "shaped again: " << described();
}

// The fixture ordered the window front and nothing has run the event loop since, so no paint has
// reached it: the shape it has now is the one the server maps it with.
MIRELUNE_X_SERVER_TEST_F(OverlayShapeIntegrationTest, OverlayShapeOnXServer, WithoutACompositorTheOverlayIsMappedAlreadyShaped) {
    const QRegion shape = serverShape(window);
    EXPECT_FALSE(shape.contains(QPoint(3, 3))) << "the corner outside the shadow shows black until the first paint";
    EXPECT_TRUE(shape.contains(QRect(QPoint(), window.size()).center())) << "the card is left out";
    ASSERT_TRUE(X11TestDisplay::shown(window));
    EXPECT_TRUE(X11TestDisplay::settles([&] { return showsShapedOverDesktop(); }, hangGuard)) << described();
}

}  // namespace
