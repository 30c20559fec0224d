#include "ResultOverlayTestValues.h"

#include <mireluneoverlays/AccessibilityWindowTracker.h>
#include <mireluneoverlays/TerminalCompletionOverlayPanel.h>
#include <mireluneoverlays/TerminalCompletionOverlayRootView.h>
#include <mireluneoverlays/console/AutomationCompletionCountdownControl.h>

#include <platform/testing/ManualScheduler.h>
#include <platform/testing/ScriptedAccessibility.h>
#include <platform/ui/testing/FakeWindowPort.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <QAbstractButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace mireluneoverlays;
using namespace mireluneoverlays::testing;
using platform::Duration;
using platform::Point;
using platform::Rect;
using platform::testing::ScriptedAccessibility;
using platform::ui::testing::FakeWindowPort;

constexpr std::int32_t terminalPid = 4242;

// A 1440 × 900 primary display with a 25-point menu bar and the Dock's 70 points below.
platform::ui::Screen primary() { return {{{0, 0}, {1440, 900}}, {{0, 70}, {1440, 805}}, 0, {}, {}, 1}; }

class TerminalCompletionOverlayPanelTest : public ::testing::Test {
protected:
    TerminalCompletionOverlayPanel& panel(platform::ui::Screen target = primary()) {
        panel_ = std::make_unique<TerminalCompletionOverlayPanel>("Done", TerminalCompletionOverlayPanel::TerminalWindowRef{terminalPid, "xterm", {}},
                                                                  std::move(target), [] {}, windowPort, accessibility, 900,
                                                                  TerminalCompletionOverlayPanel::RootViewFactory{});
        return *panel_;
    }
    // A window given top-left from the primary display.
    platform::AccessibilityElement window(Rect topLeftFrame) { return accessibility->addWindow(topLeftFrame); }

    platform::testing::ManualScheduler scheduler;
    platform::testing::ScopedSharedScheduler shared{scheduler};
    std::shared_ptr<ScriptedAccessibility> accessibility = std::make_shared<ScriptedAccessibility>();
    std::shared_ptr<FakeWindowPort> windowPort = std::make_shared<FakeWindowPort>();
    std::unique_ptr<TerminalCompletionOverlayPanel> panel_;
};

TEST_F(TerminalCompletionOverlayPanelTest, AFloatingBadgeThatLeavesTheKeyboardAlone) {
    panel();
    EXPECT_EQ(windowPort->level(), platform::ui::floatingWindowLevel);
    EXPECT_FALSE(windowPort->takesKeyboardOnClick());
    EXPECT_FALSE(windowPort->ignoresMouseEvents());
    EXPECT_EQ(windowPort->inputRegion(), std::nullopt);
    EXPECT_EQ(windowPort->frame().size, (platform::Size{320, 76}));
}

TEST_F(TerminalCompletionOverlayPanelTest, DocksOnTheTerminalsWindowInsideTheVisibleFrame) {
    struct Case {
        const char* name;
        Rect topLeftFrame;
        platform::ui::Screen target;
        Point expected;
    };
    const platform::ui::Screen right{{{1440, 0}, {1000, 800}}, {{1440, 0}, {1000, 775}}, 0, {}, {}, 1};
    const Case cases[] = {
        // Maximised: from the menu bar down to the Dock.
        {"a maximised window: centred 12 above its lower edge", {{0, 25}, {1440, 805}}, primary(), {560, 82}},
        {"a small window", {{100, 100}, {600, 400}}, primary(), {240, 412}},
        {"partly off the left and bottom edges", {{-500, 700}, {600, 400}}, primary(), {0, 70}},
        {"a window on another screen is pulled onto the target", {{100, 100}, {600, 400}}, right, {1440, 412}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        accessibility->setMainWindow(terminalPid, window(c.topLeftFrame));
        panel(c.target).positionOnTerminalWindow();
        EXPECT_EQ(windowPort->frame().origin, c.expected);
    }
}

TEST_F(TerminalCompletionOverlayPanelTest, TheLookupsAndTheirFallback) {
    const Point fallback{560, 94};
    struct Case {
        const char* name;
        std::function<void()> script;
        Point expected;
    };
    const Case cases[] = {
        {"nothing found: the bottom centre + 24", [] {}, fallback},
        {"a main window without a frame falls back without the focused window",
         [&] {
             accessibility->setMainWindow(terminalPid, accessibility->add({platform::Accessibility::windowRole, std::nullopt, std::nullopt}));
             accessibility->setFocusedWindow(terminalPid, window({{100, 100}, {600, 400}}));
         },
         fallback},
        {"no main window but a focused one docks on the focused one",
         [&] { accessibility->setFocusedWindow(terminalPid, window({{100, 100}, {600, 400}})); }, {240, 412}},
        {"another process's window is not the terminal's", [&] { accessibility->setMainWindow(7, window({{100, 100}, {600, 400}})); }, fallback},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        accessibility = std::make_shared<ScriptedAccessibility>();
        c.script();
        panel().positionOnTerminalWindow();
        EXPECT_EQ(windowPort->frame().origin, c.expected);
    }
}

TEST_F(TerminalCompletionOverlayPanelTest, OneRetryAfterItsDelayAndNoneOncePanelIsGone) {
    panel().positionOnTerminalWindow();
    panel_->retryPositioning(Duration(0.4));
    const auto terminal = window({{100, 100}, {600, 400}});
    accessibility->setMainWindow(terminalPid, terminal);
    scheduler.advance(Duration(0.39));
    EXPECT_EQ(windowPort->frame().origin, (Point{560, 94}));
    scheduler.advance(Duration(0.02));
    EXPECT_EQ(windowPort->frame().origin, (Point{240, 412}));
    const auto changes = windowPort->frameChanges().size();
    scheduler.advance(Duration(1));
    EXPECT_EQ(windowPort->frameChanges().size(), changes);

    panel_->retryPositioning(Duration(0.4));
    panel_.reset();
    scheduler.advance(Duration(1));
    EXPECT_EQ(windowPort->frameChanges().size(), changes);
}

class TerminalCompletionOverlayUiTest : public ::testing::Test {
protected:
    TerminalCompletionOverlayUiTest() { platform::ui::testing::ensureWidgetApplication(); }
    std::unique_ptr<TerminalCompletionOverlayRootView> badge(const std::string& title) {
        auto view = std::make_unique<TerminalCompletionOverlayRootView>(title, [this] { ++closes; });
        view->resize(320, 76);
        view->show();
        return view;
    }

    platform::testing::ManualScheduler scheduler;
    platform::testing::ScopedSharedScheduler shared{scheduler};
    int closes = 0;
};

TEST_F(TerminalCompletionOverlayUiTest, AThreeLineTitleShowsTwoLines) {
    auto view = badge("Renamed 214 photos in Pictures/Holiday 2024 by the date they were taken, moved the duplicates to a folder of their own "
                      "and wrote a list of every change to rename-log.txt");
    EXPECT_EQ(view->shownTitleLines().size(), 2);
    EXPECT_TRUE(view->shownTitleLines().back().endsWith(QChar(0x2026)));
    EXPECT_EQ(view->size(), QSize(320, 76));
    EXPECT_EQ(badge("Done")->shownTitleLines(), QStringList{"Done"});
}

TEST_F(TerminalCompletionOverlayUiTest, TheCountdownClosesOnceAfterTenSeconds) {
    auto view = badge("Done");
    scheduler.advance(Duration(9.9));
    EXPECT_EQ(closes, 0);
    scheduler.advance(Duration(0.2));
    EXPECT_EQ(closes, 1);
    scheduler.advance(Duration(20));
    EXPECT_EQ(closes, 1);
}

TEST_F(TerminalCompletionOverlayUiTest, AClickOnTheCountdownKeepsTheBadgeAndAClickElsewhereClosesIt) {
    auto view = badge("Done");
    QTest::mouseClick(&view->countdown().pauseButton(), Qt::LeftButton);
    EXPECT_TRUE(view->countdown().model().isCountdownCancelled());
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, view->countdown().geometry().center());
    scheduler.advance(Duration(20));
    EXPECT_EQ(closes, 0);
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, QPoint(40, 20));
    EXPECT_EQ(closes, 1);
}

}  // namespace
