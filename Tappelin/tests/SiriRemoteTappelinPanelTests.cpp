#include <tappelin/ScaleContainer.h>
#include <tappelin/SiriRemoteTappelinPanel.h>
#include <tappelin/TappelinHostingView.h>
#include <tappelin/TappelinNotifications.h>

#include <mirelunestorage/StorageKeys.h>

#include <platform/ui/testing/FakeWindowPort.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <base/NotificationCenter.h>

#include <QApplication>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

using mirelunestorage::StorageKeys;
using tappelin::ScaleContainer;
using tappelin::SiriRemoteTappelinPanel;
using tappelin::TappelinHostingView;

TEST(ScaleContainerTest, OneScaleFitsTheKeyboardIntoTheOfferedSpace) {
    struct Case {
        platform::Size offered;
        double scale;
    };
    const Case cases[] = {{{357.5, 300}, 0.5}, {{1430, 294}, 1}, {{715, 588}, 1}, {{715, 294}, 1}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(ScaleContainer::scale(c.offered), c.scale);
}

class SiriRemoteTappelinPanelTest : public ::testing::Test {
protected:
    SiriRemoteTappelinPanelTest() {
        platform::ui::testing::ensureWidgetApplication();
        StorageKeys.keyboardX.reset();
        StorageKeys.keyboardY.reset();
        token_ = base::NotificationCenter::defaultCenter().addObserver(tappelin::TappelinNotifications::siriRemoteKeyboardWindowDidMove(),
                                                                      [this](const base::Notification&) { ++posts; });
    }
    ~SiriRemoteTappelinPanelTest() override {
        base::NotificationCenter::defaultCenter().removeObserver(token_);
        StorageKeys.keyboardX.reset();
        StorageKeys.keyboardY.reset();
    }

    int posts = 0;
    base::NotificationCenter::Token token_;
};

TEST_F(SiriRemoteTappelinPanelTest, AStatusLevelWindowThatNeverTakesTheKeyboard) {
    platform::ui::testing::FakeWindowPort window;
    QWidget content;
    SiriRemoteTappelinPanel panel(window, &content);
    EXPECT_EQ(window.frame(), (platform::Rect{{0, 0}, {715, 294}}));
    EXPECT_EQ(window.level(), platform::ui::statusWindowLevel);
    EXPECT_FALSE(window.takesKeyboardOnClick());
    EXPECT_FALSE(window.movableByBackground());
    EXPECT_EQ(window.hosted(), &content);
    EXPECT_FALSE(SiriRemoteTappelinPanel::canBecomeKey());
    EXPECT_EQ(SiriRemoteTappelinPanel::firstVisible(), nullptr);
    window.orderFrontRegardless();
    EXPECT_EQ(SiriRemoteTappelinPanel::firstVisible(), &panel);
}

TEST_F(SiriRemoteTappelinPanelTest, EveryMoveIsStoredThenPostedUntilThePanelIsGone) {
    platform::ui::testing::FakeWindowPort window;
    QWidget content;
    const int before = posts;
    {
        SiriRemoteTappelinPanel panel(window, &content);
        const int created = posts;
        window.setFrame({{300, 40}, {715, 294}});
        EXPECT_EQ(StorageKeys.keyboardX.read(), 300);
        EXPECT_EQ(StorageKeys.keyboardY.read(), 40);
        EXPECT_EQ(posts, created + 1);
        window.moves().notify();  // another client moved it
        EXPECT_EQ(posts, created + 2);
    }
    const int destroyed = posts;
    EXPECT_GE(destroyed, before + 2);
    window.setFrame({{10, 10}, {715, 294}});
    EXPECT_EQ(posts, destroyed);
    EXPECT_EQ(StorageKeys.keyboardX.read(), 300);
}

TEST(TappelinHostingViewUiTest, TheScrollIsForwardedAboveAHundredthAndAlwaysConsumed) {
    platform::ui::testing::ensureWidgetApplication();
    auto* root = new QWidget;
    TappelinHostingView hosting(root);
    hosting.resize(715, 294);
    hosting.show();
    EXPECT_EQ(root->size(), QSize(715, 294));
    std::vector<double> deltas;

    struct Case {
        const char* name;
        QPoint pixelDelta;
        QPoint angleDelta;
        bool withHandler;
        std::vector<double> forwarded;
    };
    const Case cases[] = {
        {"too small", {}, {0, 0}, true, {}},
        {"pixels", {0, -3}, {0, -360}, true, {-3}},
        {"one notch down", {}, {0, -120}, true, {-1}},
        {"half a notch up", {}, {0, 60}, true, {0.5}},
        {"no handler", {}, {0, 120}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        deltas.clear();
        hosting.setOnScrollWheel(c.withHandler ? tappelin::TappelinScrollHandling::ScrollHandler([&](double d) { deltas.push_back(d); })
                                               : nullptr);
        QWheelEvent event({10, 10}, {10, 10}, c.pixelDelta, c.angleDelta, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        event.setAccepted(false);
        QApplication::sendEvent(&hosting, &event);
        EXPECT_TRUE(event.isAccepted());
        EXPECT_EQ(deltas, c.forwarded);
    }
    deltas.clear();
    hosting.setOnScrollWheel([&](double d) { deltas.push_back(d); });
    hosting.scrollWheel(0.005);
    hosting.scrollWheel(-2.5);
    EXPECT_EQ(deltas, std::vector<double>{-2.5});
}

TEST(ScaleContainerUiTest, BuildsItsContentForTheScaleAndFillsItself) {
    platform::ui::testing::ensureWidgetApplication();
    std::vector<double> scales;
    ScaleContainer container([&](double scale) {
        scales.push_back(scale);
        return new QWidget;
    });
    container.resize(1430, 294);
    container.show();
    EXPECT_EQ(container.content()->size(), QSize(1430, 294));
    container.resize(2000, 294);  // the same scale: the content is kept
    container.resize(357, 300);
    EXPECT_EQ(scales.size(), 2u);
    EXPECT_DOUBLE_EQ(scales.front(), 1);
    EXPECT_NEAR(scales.back(), 357.0 / 715, 1e-12);
}

}  // namespace
