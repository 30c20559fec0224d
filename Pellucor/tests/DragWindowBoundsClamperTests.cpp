#include <pellucor/DragWindowBoundsClamper.h>

#include <platform/testing/FixedDisplays.h>
#include <platform/testing/ScriptedAccessibility.h>

#include <gtest/gtest.h>

namespace {

using platform::Point;
using platform::Rect;
using platform::testing::ScriptedAccessibility;

const Rect mainDisplay{{0, 0}, {1920, 1080}};
// 1280 by 1024 above and to the left of the main display.
const Rect upperLeftDisplay{{-1280, -1024}, {1280, 1024}};

struct Fixture {
    explicit Fixture(std::vector<Rect> displays)
        : accessibility(std::make_shared<ScriptedAccessibility>()),
          clamper(accessibility, std::make_shared<platform::testing::FixedDisplays>(std::move(displays))) {}
    std::shared_ptr<ScriptedAccessibility> accessibility;
    pellucor::DragWindowBoundsClamper clamper;
};

TEST(DragWindowBoundsClamperTest, TitleBarBands) {
    struct Case {
        double height;
        double band;
    };
    for (const Case c : {Case{100, 22}, Case{250, 30}, Case{500, 40}}) {
        SCOPED_TRACE(c.height);
        Fixture fixture({mainDisplay});
        fixture.accessibility->addWindow({{100, 100}, {400, c.height}});
        EXPECT_TRUE(fixture.clamper.isTitleBarRegion({300, 100}));
        EXPECT_TRUE(fixture.clamper.isTitleBarRegion({300, 100 + c.band - 0.5}));
        EXPECT_FALSE(fixture.clamper.isTitleBarRegion({300, 100 + c.band}));
        EXPECT_FALSE(fixture.clamper.isTitleBarRegion({50, 105}));  // no window there
    }
}

TEST(DragWindowBoundsClamperTest, PointClamps) {
    struct Case {
        const char* name;
        std::vector<Rect> displays;
        Point point;
        Point clamped;
    };
    const Case cases[] = {
        {"right of and above one display", {mainDisplay}, {2000, -5}, {1919, 0}},
        {"left of one display", {mainDisplay}, {-3, 500}, {0, 500}},
        {"an L-shaped union's empty corner counts as inside", {mainDisplay, upperLeftDisplay}, {-100, 500}, {-100, 500}},
        {"beyond the L-shaped union", {mainDisplay, upperLeftDisplay}, {-2000, -2000}, {-1280, -1024}},
        {"no displays", {}, {5000, -5000}, {5000, -5000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Fixture(c.displays).clamper.clampQuartzPointToScreens(c.point), c.clamped);
    }
}

TEST(DragWindowBoundsClamperTest, WindowClamps) {
    struct Case {
        const char* name;
        std::vector<Rect> displays;
        Rect window;
        std::optional<Point> written;
    };
    const Case cases[] = {
        {"past the right edge", {mainDisplay}, {{1500, 100}, {800, 600}}, Point{1120, 100}},
        {"already inside", {mainDisplay}, {{100, 100}, {800, 600}}, std::nullopt},
        {"oversized, far left", {mainDisplay}, {{-3000, 100}, {2500, 600}}, Point{-2452, 100}},
        {"oversized, far right", {mainDisplay}, {{1900, 100}, {2500, 600}}, Point{1872, 100}},
        {"a shift of 0.4 points", {mainDisplay}, {{1120.4, 480.4}, {800, 600}}, std::nullopt},
        {"no displays", {}, {{5000, 5000}, {800, 600}}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture fixture(c.displays);
        const auto window = fixture.accessibility->addWindow(c.window);
        EXPECT_EQ(fixture.clamper.clampWindowToScreens(window), c.written.has_value());
        if (c.written) {
            ASSERT_EQ(fixture.accessibility->writes().size(), 1u);
            EXPECT_EQ(fixture.accessibility->writes()[0].position, *c.written);
        } else {
            EXPECT_TRUE(fixture.accessibility->writes().empty());
        }
    }
}

TEST(DragWindowBoundsClamperTest, AWindowIsFoundAtMostElevenLevelsAboveTheHitElement) {
    for (const int depth : {11, 12}) {
        SCOPED_TRACE(depth);
        Fixture fixture({mainDisplay});
        const Rect frame{{0, 0}, {500, 500}};
        auto element = fixture.accessibility->add({ScriptedAccessibility::windowRole, std::nullopt, frame});
        const auto window = element;
        for (int level = 0; level < depth; ++level) element = fixture.accessibility->add({"AXGroup", element, frame});
        EXPECT_EQ(fixture.clamper.windowElement({10, 10}),
                  depth == 11 ? std::optional(window) : std::nullopt);
    }
}

TEST(DragWindowBoundsClamperTest, UnreadableOrUnsettableWindowsAreLeftAlone) {
    Fixture fixture({mainDisplay});
    const auto noFrame = fixture.accessibility->add({ScriptedAccessibility::windowRole});
    EXPECT_FALSE(fixture.clamper.clampWindowToScreens(noFrame));
    const auto fixed =
        fixture.accessibility->add({ScriptedAccessibility::windowRole, std::nullopt, Rect{{1500, 0}, {800, 600}}, false});
    EXPECT_FALSE(fixture.clamper.clampWindowToScreens(fixed));
    EXPECT_FALSE(fixture.clamper.isTitleBarRegion({10, 10}));
}

}  // namespace
