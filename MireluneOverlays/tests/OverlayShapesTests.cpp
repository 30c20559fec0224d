/*
 * Checks the drawing parts of the overlays: the notch outline, the mask and window that reveal a
 * growing surface, the spinner and the panel background. The geometry is tested as plain values,
 * with no widgets. The widget tests create the application first, and the spinner and surface run
 * on a shared manual scheduler that stops them partway. Some of them also save screenshots.
 */
#include <mireluneoverlays/NotchShape.h>
#include <mireluneoverlays/OverlayPanelBackground.h>
#include <mireluneoverlays/StandardOverlayAnimatedSurface.h>
#include <mireluneoverlays/StandardOverlayAnimatedSurfaceModel.h>
#include <mireluneoverlays/VoiceCaptureOverlaySpinningLoader.h>

#include <platform/testing/ManualScheduler.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <QLabel>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

using namespace mireluneoverlays;
using platform::Rect;
using platform::Size;

TEST(NotchShapeTest, FlaresAtTheTopAndRoundsAtTheBottom) {
    // The flare radius is 10 and the bottom radius 8. The left side therefore runs down x = 10
    // from y = 10 to 40 − 8 = 32 and meets the bottom edge at x = 10 + 8 = 18. The right side
    // mirrors it at 200 − 18 = 182 and 190.
    const QPainterPath path = NotchShape{10, 8}.path(QRectF(0, 0, 200, 40));
    // Where each segment ends (Qt keeps a quadratic curve as a cubic: two controls, then the end).
    std::vector<QPointF> ends;
    for (int i = 0; i < path.elementCount(); ++i) {
        const auto element = path.elementAt(i);
        // Qt stores a cubic as one curve element followed by two data elements, and the second of
        // those is the end point. A data element is thus an end when no other data element follows
        // it. The bounds test comes first so that i + 1 is not read past the last element.
        const bool curveEnd = element.type == QPainterPath::CurveToDataElement &&
                              (i + 1 == path.elementCount() || path.elementAt(i + 1).type != QPainterPath::CurveToDataElement);
        if (element.isMoveTo() || element.isLineTo() || curveEnd) ends.emplace_back(element.x, element.y);
    }
    const std::vector<QPointF> expected{{0, 0}, {10, 10}, {10, 32}, {18, 40}, {182, 40}, {190, 32}, {190, 10}, {200, 0}};
    EXPECT_EQ(ends, expected);
    // The filled outline spans the whole top edge, and 180 points lower down.
    EXPECT_TRUE(path.contains(QPointF(0.5, 0.001)));
    // The flares reach the full width just at the top edge, so the probe sits a thousandth of a
    // point below it.
    EXPECT_TRUE(path.contains(QPointF(199.5, 0.001)));
    EXPECT_FALSE(path.contains(QPointF(9, 20)));
    EXPECT_TRUE(path.contains(QPointF(11, 20)));
    EXPECT_TRUE(path.contains(QPointF(189, 20)));
    EXPECT_FALSE(path.contains(QPointF(191, 20)));
    // Radii 0 fill the rectangle.
    const QPainterPath square = NotchShape{0, 0}.path(QRectF(0, 0, 200, 40));
    EXPECT_EQ(square.boundingRect(), QRectF(0, 0, 200, 40));
    EXPECT_TRUE(square.contains(QPointF(0.5, 39.5)));
}

TEST(StandardOverlayRevealMaskTest, SoftBandsWhileGrowing) {
    struct Case {
        const char* name;
        Size visible, target;
        bool fromBottom;
        std::vector<MaskStop> horizontal, vertical;
    };
    // The fade band is 14 points wide, so full opacity lasts until 1 − 14 / 80 = 0.825 of the way
    // across.
    const double band = 1 - 14.0 / 80;  // 100 wide, less the 10-point insets
    // At 34 points, 34 − 20 = 14 is left and the band covers all of it. At 20 points nothing is
    // left, and the result must still be a full fade, not a division by zero. Vertically there are
    // no insets: 28 high gives 1 − 14 / 28 = 0.5, and a height of 10, less than the band, stops at
    // 0. An empty list means no mask in that direction.
    const Case cases[] = {
        {"growing across", {100, 50}, {300, 50}, false, {{0, 1}, {band, 1}, {1, 0}}, {}},
        {"34 points across is a full fade", {34, 50}, {300, 50}, false, {{0, 1}, {0, 1}, {1, 0}}, {}},
        {"20 points across too", {20, 50}, {300, 50}, false, {{0, 1}, {0, 1}, {1, 0}}, {}},
        {"within half a point", {299.6, 49.6}, {300, 50}, false, {}, {}},
        {"growing down", {300, 28}, {300, 50}, false, {}, {{0, 1}, {0.5, 1}, {1, 0}}},
        {"growing up", {300, 28}, {300, 50}, true, {}, {{0, 0}, {0.5, 1}, {1, 1}}},
        {"low surfaces fade whole", {300, 10}, {300, 50}, false, {}, {{0, 1}, {0, 1}, {1, 0}}},
    };
    for (const Case& c : cases) {
        const StandardOverlayRevealMask mask{c.visible, c.target, c.fromBottom};
        EXPECT_EQ(mask.horizontalStops(), c.horizontal) << c.name;
        EXPECT_EQ(mask.verticalStops(), c.vertical) << c.name;
    }
}

TEST(StandardOverlayAnimatedSurfaceModelTest, ShowsAWindowAtTheAnchoredEdge) {
    struct Case {
        StandardOverlayAnimatedSurfaceModel surface;
        Rect window;
    };
    // Each visible side is at least one point, even for zero or negative sizes. The window is
    // centred across, (300 − 200) / 2 = 50, and sits at the top, or at the bottom with y = 80 − 40
    // = 40.
    const Case cases[] = {
        {{0, 0, {300, 80}, false, 20}, {{149.5, 0}, {1, 1}}},
        {{-5, -5, {300, 80}, true, 20}, {{149.5, 79}, {1, 1}}},
        {{200, 40, {300, 80}, false, 20}, {{50, 0}, {200, 40}}},
        {{200, 40, {300, 80}, true, 20}, {{50, 40}, {200, 40}}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.surface.visibleWindow(), c.window);
}

class Filled final : public QWidget {
public:
    explicit Filled(QColor color) : color_(color) {}
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), color_); }

private:
    QColor color_;
};

TEST(OverlayShapesUiTest, TheSpinnerTurnsOnTheFrameClockAndASurfaceGrows) {
    platform::ui::testing::ensureWidgetApplication();
    platform::testing::ManualScheduler scheduler;
    platform::testing::ScopedSharedScheduler shared(scheduler);

    for (const bool island : {true, false}) {
        VoiceCaptureOverlaySpinningLoader spinner(island);
        EXPECT_EQ(spinner.sizeHint(), island ? QSize(11, 11) : QSize(14, 14));
        EXPECT_EQ(spinner.lineWidth(), island ? 1.5 : 2);
        spinner.show();
        // Half a turn in 0.4 s makes a turn last 0.8 s. The extra millisecond makes sure that
        // rounding does not leave the frame at 0.4 s undelivered.
        scheduler.advance(platform::Duration(0.4 + 0.001));  // through the frame at 0.4 s
        EXPECT_NEAR(spinner.angle(), 180, 0.5);
        // The angle wraps, so a full turn later it reads 180 again and not 540.
        scheduler.advance(platform::Duration(0.8));
        EXPECT_NEAR(spinner.angle(), 180, 0.5);  // a whole turn later, at the same speed
    }

    auto* content = new QLabel("Transcribing the quarterly report");
    content->setStyleSheet("color: white; font-size: 15px; padding: 10px 20px;");
    auto* backing = new Filled(QColor(20, 20, 24, 230));
    StandardOverlayAnimatedSurface surface(backing, content);
    surface.setTargetSize({300, 60});
    surface.setCornerRadius(20);
    surface.animateSize({300, 60}, platform::ui::Animation::spring(0.22, 1.0));
    surface.show();
    // Short enough to catch the spring on its way, with the visible width strictly between the
    // one-point minimum and the target of 300.
    scheduler.advance(platform::Duration(0.1));
    const Size visible = surface.model().visibleSize();
    EXPECT_GT(visible.width, 1);
    EXPECT_LT(visible.width, 300);
    surface.resize(surface.sizeHint());
    platform::ui::testing::saveScreenshot(surface, "surface-mid-growth");
    scheduler.advance(platform::Duration(2));
    EXPECT_NEAR(surface.model().visibleSize().width, 300, 0.01);
    // Once the visible size is within half a point of the target the mask is dropped, so the
    // finished surface has no soft edge.
    EXPECT_TRUE(surface.model().revealMask().horizontalStops().empty());
}

TEST(OverlayPanelBackgroundUiTest, TheTwoCompositions) {
    platform::ui::testing::ensureWidgetApplication();
    for (const auto kind : {OverlayPanelBackgroundStyle::Kind::liquidGradient, OverlayPanelBackgroundStyle::Kind::glass}) {
        OverlayPanelBackgroundStyle style{kind, 20, QColor(255, 255, 255, 40), 1, {}, QColor(0, 0, 0, 115)};
        style.look.cornerRadius = 3;  // the background's own radius wins
        OverlayPanelBackground background(style);
        background.resize(300, 80);
        background.show();
        const bool liquid = kind == OverlayPanelBackgroundStyle::Kind::liquidGradient;
        // Despite its name, glass() returns the gradient glass view, which exists for the liquid
        // gradient kind and is null for the glass kind. The checks below depend on that.
        EXPECT_EQ(background.glass() != nullptr, liquid);
        if (liquid) {
            EXPECT_EQ(background.glass()->cornerRadius(), 20);
            EXPECT_EQ(background.glass()->geometry(), background.rect());
        }
        platform::ui::testing::saveScreenshot(background, liquid ? "background-liquid-gradient" : "background-glass");
    }
}

}  // namespace
