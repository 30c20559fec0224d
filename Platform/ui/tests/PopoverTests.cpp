/*
 * Tests where a popover goes and how it lives and ends. The placement is checked as plain
 * arithmetic on rectangles, without any widget. The remaining tests open real popovers on a label
 * in a small window, with a binding over a boolean that says whether the popover is presented.
 * Closing writes false to that binding and deletes the popover, while losing the anchor deletes it
 * without a write, so the tests watch the boolean and a guarded pointer together.
 */
#include <platform/ui/Popover.h>
#include <platform/ui/SemanticColors.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPointer>
#include <QKeyEvent>

#include <gtest/gtest.h>

namespace {

using platform::ui::Popover;
using Edge = Popover::Edge;

// The frame is in the anchor's coordinates, while the content rectangle and the arrow tip are
// relative to the frame. The frame is longer than the content by the arrow on the side that faces
// the anchor.
TEST(PopoverPlacementTest, SitsOnTheEdgeSlidesOnScreenAndFlipsWithoutRoom) {
    const QRect screen(0, 0, 1000, 800);
    const QSize size(340, 420);
    constexpr int arrow = Popover::arrowLength;
    // The nearest the tip may come to a corner: half the arrow's width beyond the rounding, so
    // that the arrow's base starts on the straight part of the edge.
    constexpr int inset = Popover::cornerRadius + Popover::arrowWidth / 2;
    struct Case {
        const char* name;
        QRect anchor;
        Edge preferred;
        bool rightToLeft;
        Popover::Placement expected;
    };
    // Centred, a 340-wide popover on an anchor around x 500 starts at 330 with its tip at 170.
    // Around x 950 it would end at 1120, so it slides back to 660 and the tip moves to 950 - 660 =
    // 290 to keep pointing at the anchor. Below an anchor that ends at 630 it would need 630 + 420
    // = 1050 of 800, so it flips above. Right-to-left reading mirrors the side but the edge is
    // still reported as trailing; only a lack of room turns it into leading.
    const Case cases[] = {
        {"below, centred", {400, 100, 200, 30}, Edge::bottom, false,
         {{330, 130, 340, 420 + arrow}, {0, arrow, 340, 420}, Edge::bottom, {170, 0}}},
        {"above, centred", {400, 700, 200, 30}, Edge::top, false,
         {{330, 700 - 420 - arrow, 340, 420 + arrow}, {0, 0, 340, 420}, Edge::top, {170, 420 + arrow}}},
        {"below, slid in from the left edge", {0, 100, 20, 30}, Edge::bottom, false,
         {{0, 130, 340, 420 + arrow}, {0, arrow, 340, 420}, Edge::bottom, {inset, 0}}},
        {"below, slid in from the right edge", {900, 100, 100, 30}, Edge::bottom, false,
         {{660, 130, 340, 420 + arrow}, {0, arrow, 340, 420}, Edge::bottom, {290, 0}}},
        {"below without room flips above", {400, 600, 200, 30}, Edge::bottom, false,
         {{330, 600 - 420 - arrow, 340, 420 + arrow}, {0, 0, 340, 420}, Edge::top, {170, 420 + arrow}}},
        {"trailing is right of the anchor", {100, 300, 30, 20}, Edge::trailing, false,
         {{130, 100, 340 + arrow, 420}, {arrow, 0, 340, 420}, Edge::trailing, {0, 210}}},
        {"trailing reading right to left is left of it", {600, 300, 30, 20}, Edge::trailing, true,
         {{600 - 340 - arrow, 100, 340 + arrow, 420}, {0, 0, 340, 420}, Edge::trailing, {340 + arrow, 210}}},
        {"trailing without room flips to leading", {800, 300, 30, 20}, Edge::trailing, false,
         {{800 - 340 - arrow, 100, 340 + arrow, 420}, {0, 0, 340, 420}, Edge::leading, {340 + arrow, 210}}},
    };
    // The four parts are compared separately, so a failure tells which one is off and in which
    // case.
    for (const Case& c : cases) {
        const auto placed = Popover::placement(c.anchor, size, c.preferred, screen, c.rightToLeft);
        EXPECT_EQ(placed.frame, c.expected.frame) << c.name;
        EXPECT_EQ(placed.content, c.expected.content) << c.name;
        EXPECT_EQ(placed.edge, c.expected.edge) << c.name;
        EXPECT_EQ(placed.arrowTip, c.expected.arrowTip) << c.name;
    }
    // No room on either side: the preferred edge stays.
    EXPECT_EQ(Popover::placement({400, 300, 200, 30}, {340, 600}, Edge::bottom, screen).edge, Edge::bottom);
}

// The label and the line edit are children of the window, which deletes them.
class PopoverUiTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.setGeometry(100, 100, 400, 200);
        anchor = new QLabel("Anchor", &window);
        anchor->setGeometry(150, 20, 100, 30);
        other = new QLineEdit(&window);
        other->setGeometry(20, 150, 100, 30);
        window.show();
        QApplication::processEvents();
    }

    // Sets the flag first, since the binding reads it. The popover is not owned by the caller: the
    // guarded pointer turns null once it is deleted. The default content is a new field for each
    // call, as a default argument is evaluated each time.
    QPointer<Popover> open(Edge edge, QWidget* content = new QLineEdit) {
        presented = true;
        auto* popover = new Popover(*anchor, edge, platform::ui::Binding<bool>::over(presented));
        // A fixed size makes the popover's measures independent of fonts and style.
        content->setFixedSize(200, 120);
        popover->setContent(content);
        popover->present();
        QApplication::processEvents();
        return popover;
    }

    // Must stay declared before the window: members are initialised in order, and a QWidget cannot
    // be constructed before the application exists.
    bool application = (platform::ui::testing::ensureWidgetApplication(), true);
    QWidget window;
    QLabel* anchor = nullptr;
    QLineEdit* other = nullptr;
    bool presented = false;
};

TEST_F(PopoverUiTest, OpensBelowItsAnchorWithTheArrowOnTheAnchorsEdge) {
    auto popover = open(Edge::bottom);
    ASSERT_TRUE(popover->isVisible());
    // The middle of the label's lower edge, (50, 30) in its own coordinates.
    const QPoint anchorBottomMiddle = anchor->mapToGlobal(QPoint(anchor->width() / 2, anchor->height()));
    EXPECT_EQ(popover->mapToGlobal(popover->currentPlacement().arrowTip), anchorBottomMiddle);
    EXPECT_EQ(popover->content()->size(), QSize(200, 120));
    // The content begins one arrow's length under the tip, so the arrow fills exactly the gap to
    // the anchor.
    EXPECT_EQ(popover->content()->mapToGlobal(QPoint(0, 0)).y(), anchorBottomMiddle.y() + Popover::arrowLength);
    popover->close();
}

TEST_F(PopoverUiTest, EscapeAndClosingWriteFalseOnceAndDeleteIt) {
    int writes = 0;
    presented = true;
    // A binding written out by hand in place of the one over the flag, so that the setter can
    // count its calls.
    auto* counted = new Popover(*anchor, Edge::bottom, {[&] { return presented; }, [&](const bool& value) {
                                                           presented = value;
                                                           ++writes;
                                                       }});
    counted->setContent(new QLabel("Content"));
    counted->present();
    QPointer<Popover> watched(counted);
    // Escape in the content goes up to the popover, as a field's unused keys do.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(counted->content(), &escape);
    QApplication::processEvents();
    // Processing events outside a running event loop leaves deferred deletions in the queue, so
    // they are delivered explicitly. Without this the pointer below could still be set.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(presented);
    // Both the key and the closing it causes could report the end; the binding must hear of it
    // once.
    EXPECT_EQ(writes, 1);
    EXPECT_TRUE(watched.isNull());
}

TEST_F(PopoverUiTest, GoingWithItsAnchorWritesNothing) {
    auto popover = open(Edge::bottom);
    // Deleting a child also takes it out of its parent, so the window does not delete it again. No
    // events run before the next check: the popover has to be gone at once.
    delete anchor;
    EXPECT_TRUE(popover.isNull());
    EXPECT_TRUE(presented);
}

TEST_F(PopoverUiTest, TakesTheAnchorWindowsPaletteAndSavesItsLooks) {
    for (const bool dark : {false, true}) {
        QPalette palette;
        palette.setColor(QPalette::Window, dark ? QColor(30, 30, 32) : QColor(240, 240, 242));
        palette.setColor(QPalette::WindowText, dark ? QColor(236, 236, 238) : QColor(28, 28, 30));
        // Set before the popover is opened, as the test is about what it takes from the anchor's
        // window when it appears.
        window.setPalette(palette);
        for (const Edge edge : {Edge::bottom, Edge::trailing}) {
            auto* label = new QLabel("Filter Models");
            label->setAlignment(Qt::AlignCenter);
            auto popover = open(edge, label);
            EXPECT_EQ(popover->palette().color(QPalette::Window), palette.color(QPalette::Window));
            // The primary text colour is looked up on the popover itself and has to come out as
            // the window's text colour.
            EXPECT_EQ(platform::ui::SemanticColors::primary(*popover), palette.color(QPalette::WindowText));
            platform::ui::testing::saveScreenshot(
                *popover, std::string("popover-") + (edge == Edge::bottom ? "below" : "trailing") + (dark ? "-dark" : "-light"));
            popover->close();
        }
    }
}

}  // namespace
