/*
 * Drives the view with mouse events and checks what reaches the model. Positions come from the
 * view's own cap frames, so the tests do not repeat layout numbers. The panel writes its highlight
 * and key presses to the model, while the preview keeps its hover to itself; the fake model's logs
 * tell the two apart. The last test follows a theme change from storage through the notification
 * to the widget's palette.
 */
#include <tappelin/TappelinNotifications.h>
#include <tappelin/TappelinView.h>
#include <tappelin/testing/FakeTappelinModel.h>

#include <mirelunestorage/StorageKeys.h>

#include <platform/ui/FormwellStyle.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <base/NotificationCenter.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using mirelunestorage::StorageKeys;
using tappelin::KeyItem;
using tappelin::TappelinView;
using tappelin::testing::FakeTappelinModel;

class TappelinViewUiTest : public ::testing::Test {
protected:
    TappelinViewUiTest() {
        platform::ui::testing::ensureWidgetApplication();
        StorageKeys.keyboardTheme.reset();
    }
    ~TappelinViewUiTest() override { StorageKeys.keyboardTheme.reset(); }

    static QPoint centreOf(TappelinView& view, const KeyItem& key) {
        const auto frame = view.capFrame(key);
        EXPECT_TRUE(frame) << key.id;
        // A missing cap is recorded as a failure but does not stop the test; the origin is
        // returned so that the empty frame is never read.
        return frame ? frame->center().toPoint() : QPoint();
    }

    // The pointer moving over the view, delivered to it alone.
    static void moveTo(TappelinView& view, QPoint location) {
        QMouseEvent event(QEvent::MouseMove, location, view.mapToGlobal(location), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        // sendEvent delivers at once and does not take ownership, so the event can live on the
        // stack and the result can be checked right after the call.
        QApplication::sendEvent(&view, &event);
    }

    FakeTappelinModel model;
};

TEST_F(TappelinViewUiTest, AClickPressesTheKeyUnderItAndTheArrowHalvesTheirOwnCodes) {
    TappelinView view(model, false, 1);
    view.resize(800, 320);  // larger than the keyboard, which sits centred
    view.show();
    // Centred: (800 - 715) / 2 = 42.5 and (320 - 294) / 2 = 13.
    EXPECT_EQ(view.keyboardFrame(), QRectF(42.5, 13, 715, 294));
    // The two arrows share one square but have frames of their own, so each click must report its
    // own code, 126 or 125.
    for (const KeyItem& key : {KeyItem("A", 0, 1), KeyItem("▲", 126, 1), KeyItem("▼", 125, 1), KeyItem("space", 49, 5)})
        QTest::mouseClick(&view, Qt::LeftButton, {}, centreOf(view, key));
    EXPECT_EQ(model.pressedKeys(),
              (std::vector<KeyItem>{KeyItem("A", 0, 1), KeyItem("▲", 126, 1), KeyItem("▼", 125, 1), KeyItem("space", 49, 5)}));

    // A press on one key released over another presses nothing.
    QTest::mousePress(&view, Qt::LeftButton, {}, centreOf(view, KeyItem("S", 1, 1)));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, centreOf(view, KeyItem("D", 2, 1)));
    // Still the four clicks from above.
    EXPECT_EQ(model.pressedKeys().size(), 4u);
}

TEST_F(TappelinViewUiTest, HoverHighlightsThroughTheModelAndThePreviewThroughItsOwnState) {
    TappelinView panel(model, false, 1);
    panel.resize(715, 294);
    panel.show();
    moveTo(panel, centreOf(panel, KeyItem("G", 5, 1)));
    EXPECT_EQ(model.highlightedKey(), KeyItem("G", 5, 1));
    moveTo(panel, centreOf(panel, KeyItem("H", 4, 1)));
    EXPECT_EQ(model.highlightedKey(), KeyItem("H", 4, 1));

    // The panel stays alive and has already logged highlights, so the preview is checked against
    // this count rather than against zero.
    const auto writes = model.highlightWrites().size();
    TappelinView preview(model, true, 0.5);
    preview.resize(357, 147);
    preview.show();
    moveTo(preview, centreOf(preview, KeyItem("J", 38, 1)));
    EXPECT_EQ(preview.viewModel().hoveredMiniKey(), KeyItem("J", 38, 1));
    EXPECT_TRUE(preview.viewModel().isHoveringMini());
    // A click on the preview must leave both logs as they were, although the same click on a panel
    // would press the key.
    QTest::mouseClick(&preview, Qt::LeftButton, {}, centreOf(preview, KeyItem("J", 38, 1)));
    EXPECT_EQ(model.highlightWrites().size(), writes);
    EXPECT_TRUE(model.pressedKeys().empty());
}

TEST_F(TappelinViewUiTest, ARequestedSchemeSetsThePanelsPalette) {
    QWidget host;
    // With the theme at "system" the view takes its darkness from this parent's palette, which
    // makes the starting state independent of the desktop.
    host.setPalette(platform::ui::FormwellStyle::palette(platform::ui::ColorScheme::dark));
    auto* view = new TappelinView(model, false, 1, &host);
    EXPECT_TRUE(view->isDarkModeActive());
    StorageKeys.keyboardTheme.write("light");
    base::NotificationCenter::defaultCenter().post(tappelin::TappelinNotifications::themeChanged);
    EXPECT_FALSE(view->isDarkModeActive());
    // The requested scheme is set on the view itself, overriding what it inherits from the dark
    // host.
    EXPECT_EQ(view->palette().color(QPalette::Window), platform::ui::FormwellStyle::palette(platform::ui::ColorScheme::light).color(QPalette::Window));
    StorageKeys.keyboardTheme.write("system");
    base::NotificationCenter::defaultCenter().post(tappelin::TappelinNotifications::themeChanged);
    // Going back to "system" has to drop the light palette again; if it stayed on the view, the
    // host's dark one could not show through.
    EXPECT_TRUE(view->isDarkModeActive());
    EXPECT_EQ(view->palette().color(QPalette::Window), platform::ui::FormwellStyle::palette(platform::ui::ColorScheme::dark).color(QPalette::Window));
}

}  // namespace
