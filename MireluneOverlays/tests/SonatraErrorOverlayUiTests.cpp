/*
 * Runs the error panel with its real widgets in a fake window port and works them with mouse
 * clicks and pointer events. A click on the header's sign goes through to the panel, which
 * measures again and resizes the window after a short wait; the pointer over the card pauses the
 * ring. The model's callbacks are counted, and time moves only when a test advances the manual
 * scheduler. The port does not lay widgets out, so the tests copy its frame size to the hosted
 * view themselves.
 */
#include "ResultOverlayTestValues.h"

#include "SonatraErrorCloseAction.h"
#include "SonatraErrorHeader.h"

#include <mireluneoverlays/CountdownRingView.h>
#include <mireluneoverlays/SonatraErrorOverlayPanel.h>
#include <mireluneoverlays/SonatraErrorOverlayRootView.h>
#include <mireluneoverlays/SonatraErrorOverlayView.h>
#include <mireluneoverlays/VoiceCaptureOverlayModel.h>

#include <platform/testing/ManualScheduler.h>
#include <platform/ui/testing/FakeWindowPort.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <QAbstractButton>
#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace mireluneoverlays;
using namespace mireluneoverlays::testing;
using platform::Duration;
using platform::ui::testing::FakeWindowPort;

// The raw JSON is much longer than the message inside it, which is what makes the details view
// taller than the summary.
const char* quotaError = R"(Transcription failed: {"error": {"message": "You exceeded your current quota, please check your plan and billing details.", "type": "insufficient_quota", "code": 429}})";

class SonatraErrorOverlayUiTest : public ::testing::Test {
protected:
    SonatraErrorOverlayUiTest() {
        model.set_sonatraErrorStrings({"Capture failed", "Close"});
        model.set_connectedRemoteName(std::string("Living Room Remote"));
        model.set_dismissSonatraErrorOverlay([this] { ++dismissals; });
        model.set_keepSonatraErrorOverlayVisible([this] { ++keeps; });
        // The constructor body runs after the panel member has been built, so the strings, the
        // remote's name and the error reach a panel that already exists and must follow its model.
        model.set_sonatraErrorPresentation(SonatraErrorPresentation(quotaError));
    }
    // The body of a destructor runs before the members go, so the widgets are deleted while the
    // panel, the model and the scheduler are still there.
    ~SonatraErrorOverlayUiTest() override { delete window->hosted(); }
    // The cast relies on the panel having hosted its root view, which happens here because no
    // other view factory is given.
    SonatraErrorOverlayView& card() { return *static_cast<SonatraErrorOverlayRootView*>(window->hosted())->card(); }
    void advance(double seconds) { scheduler.advance(Duration(seconds)); }
    // Shown as the dashboard shows it: measured, placed, ordered front, its content on screen.
    void show() {
        panel.refreshLayout();
        panel.positionOnTargetScreen();
        window->orderFrontRegardless();
        // The size is read after layout and placement; before them the frame would not yet be the
        // measured one.
        window->hosted()->resize(int(window->frame().size.width), int(window->frame().size.height));
        window->hosted()->show();
    }

    // Before the panel makes its widgets.
    const bool application = (platform::ui::testing::ensureWidgetApplication(), true);
    platform::testing::ManualScheduler scheduler;
    platform::testing::ScopedSharedScheduler shared{scheduler};
    VoiceCaptureOverlayModel model;
    std::shared_ptr<FakeWindowPort> window = std::make_shared<FakeWindowPort>();
    SonatraErrorOverlayPanel panel{&model, plainScreen(), window};
    int dismissals = 0, keeps = 0;
};

TEST_F(SonatraErrorOverlayUiTest, TheSignSwitchesToTheDetailsAndThePanelMeasuresAgain) {
    // Off for the summary and on for the details, so the two screenshots cover both looks of the
    // card.
    model.set_overlayLiquidGradientEnabled(false);
    show();
    const auto summarySize = window->frame().size;
    EXPECT_TRUE(card().header().summary()->isVisible());
    EXPECT_EQ(card().header().sign()->toolTip().toStdString(), "Show Details");
    advance(0.3);
    platform::ui::testing::saveScreenshot(*window->hosted(), "summary");

    model.set_overlayLiquidGradientEnabled(true);
    QTest::mouseClick(card().header().sign(), Qt::LeftButton);
    EXPECT_EQ(keeps, 1);
    // A resize of a visible panel is held back for about 16 ms, so 20 ms are enough for it to
    // arrive.
    advance(0.02);
    EXPECT_TRUE(card().header().details()->isVisible());
    EXPECT_EQ(card().header().sign()->toolTip().toStdString(), "Show Summary");
    EXPECT_GT(window->frame().size.height, summarySize.height);
    window->hosted()->resize(int(window->frame().size.width), int(window->frame().size.height));
    platform::ui::testing::saveScreenshot(*window->hosted(), "details");

    QTest::mouseClick(card().header().sign(), Qt::LeftButton);
    advance(0.02);
    EXPECT_EQ(keeps, 1);
    // Going back must give exactly the first size, with nothing left over from the taller details.
    EXPECT_EQ(window->frame().size, summarySize);
}

TEST_F(SonatraErrorOverlayUiTest, ThePointerOverTheCardPausesItsRing) {
    show();
    advance(1);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    // The event is sent straight to the card, as no real pointer moves during the test; it has
    // taken effect when the call returns.
    QApplication::sendEvent(&card(), &enter);
    const double progress = card().closeAction().ring().progress();
    advance(3);
    EXPECT_EQ(card().closeAction().ring().progress(), progress);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&card(), &leave);
    advance(1);
    EXPECT_LT(card().closeAction().ring().progress(), progress);
    QTest::mouseClick(&card().closeAction(), Qt::LeftButton);
    // Only 2 s of the 6 s count have run, the hovered 3 s being left out, so this dismissal can
    // come only from the click.
    EXPECT_EQ(dismissals, 1);
    EXPECT_EQ(card().reminder().text().toStdString(), "Press Back on Living Room Remote to close this pop-up.");
}

TEST_F(SonatraErrorOverlayUiTest, TheCardRisesIntoPlace) {
    show();
    // Read before the clock moves, so this is the full offset at which the entrance begins.
    EXPECT_EQ(card().drawnRise(), 18);
    advance(0.3);
    EXPECT_EQ(card().drawnRise(), 0);
}

}  // namespace
