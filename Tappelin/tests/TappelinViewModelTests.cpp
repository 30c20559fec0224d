/*
 * Checks the keyboard's view model and the drag modifier against a scripted model, without showing
 * a widget. Tests write settings to StorageKeys, post on the default NotificationCenter and then
 * read what the view model derives. Time comes from a ManualScheduler installed as the shared one,
 * and random numbers from a scripted function, so the preview's drift can be checked draw by draw.
 * Settings and the notification center are shared by the whole process, so the fixtures reset the
 * former and unregister from the latter. The geometry follows a 715 by 294 keyboard at scale 1,
 * with caps of 42, gaps of 6 and padding of 6.
 */
#include <tappelin/DragWindowModifier.h>
#include <tappelin/KeyItemLookup.h>
#include <tappelin/KeyboardRowView.h>
#include <tappelin/TappelinNotifications.h>
#include <tappelin/TappelinViewModel.h>
#include <tappelin/testing/FakeTappelinModel.h>

#include <mirelunestorage/StorageKeys.h>

#include <platform/testing/ManualScheduler.h>
#include <platform/ui/Paint.h>
#include <platform/ui/testing/FakeWindowPort.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <base/NotificationCenter.h>

#include <gtest/gtest.h>

namespace {

using mirelunestorage::StorageKeys;
using platform::ui::ColorScheme;
using tappelin::KeyItem;
using tappelin::TappelinViewModel;
using tappelin::testing::FakeTappelinModel;
using State = FakeTappelinModel::State;

// Runs before and after each test, because these values live in shared storage and a view model
// picks them up when it is built.
void resetAppearance() {
    StorageKeys.keyboardTheme.reset();
    StorageKeys.showTouchGlow.reset();
    StorageKeys.keyboardHaloColor.reset();
    StorageKeys.keyboardX.reset();
    StorageKeys.keyboardY.reset();
}

class TappelinViewModelTest : public ::testing::Test {
protected:
    TappelinViewModelTest() {
        platform::ui::testing::ensureWidgetApplication();
        resetAppearance();
    }
    ~TappelinViewModelTest() override { resetAppearance(); }

    // Draws from a script: each call takes the next value, mapped into [low, high].
    TappelinViewModel::Random scripted(std::vector<double> fractions) {
        // The draw is logged before the index is taken, so the first call uses fractions[1 %
        // size], not fractions[0]. With {0.0, 1.0, 0.5} the calls take 1.0, 0.5, 0.0 and then
        // repeat. The list must not be empty, since its size is the divisor, and the function must
        // not outlive the fixture whose log it writes to.
        return [this, fractions = std::move(fractions)](double low, double high) {
            draws.push_back({low, high});
            return low + (high - low) * fractions[draws.size() % fractions.size()];
        };
    }

    platform::testing::ManualScheduler clock{base::Date{1000}};
    // Declared after the clock it refers to, so it is destroyed before that clock.
    platform::testing::ScopedSharedScheduler shared{clock};
    FakeTappelinModel model;
    // The bounds asked for, not the values returned. The log also drives the index in scripted(),
    // so clearing it would restart the sequence.
    std::vector<std::pair<double, double>> draws;
};

TEST_F(TappelinViewModelTest, EveryRowFillsTheSameWidth) {
    struct Case {
        std::size_t row;
        double nonSquareWidth;
    };
    // What the square caps and gaps leave of 703 is shared by the wider caps. One wide cap beside
    // thirteen squares gets 703 - 13*42 - 13*6 = 79; two beside eleven squares get (703 - 11*42 -
    // 12*6) / 2 = 84.5 each.
    const Case cases[] = {{0, 79}, {1, 79}, {2, 79}, {3, 84.5}, {4, 108.5}};
    TappelinViewModel view(model, false, 1);
    auto rows = view.rows(true);
    ASSERT_EQ(rows.size(), 6u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        for (const auto& container : rows[c.row].containers())
            if (container.key.width != 1) {
                EXPECT_NEAR(container.calculatedWidth(), c.nonSquareWidth, 1e-9);
            }
    }
    const auto bottom = rows[5].containers();
    // Here the shares are unequal: of the 355 left over, one sixth is 59.17 and four sixths are
    // 236.67.
    EXPECT_NEAR(bottom[3].calculatedWidth(), 59.17, 0.005);
    EXPECT_NEAR(bottom[4].calculatedWidth(), 236.67, 0.005);
    EXPECT_DOUBLE_EQ(rows[5].remainingWidth(), 355);

    // Every row ends at the right padding: 703 wide from 6 in.
    for (const auto& placed : view.layout(true))
        if (placed.frame.right() > 708) {
            EXPECT_NEAR(placed.frame.right(), 709, 1e-9);
        }
    EXPECT_NEAR(view.layout(true).back().frame.bottom(), 288, 1e-9);

    // An all-square row: nothing shared, every cap 42.
    tappelin::KeyboardRowView square{{KeyItem("A", 0, 1), KeyItem("S", 1, 1)}, model};
    // With no wide cap the total is zero, so the width calculation must not depend on dividing by
    // it.
    EXPECT_EQ(square.totalNonSquareRelativeWidth(), 0);
    for (const auto& container : square.containers()) EXPECT_EQ(container.calculatedWidth(), 42);
}

TEST_F(TappelinViewModelTest, AtHalfScaleKeysAreTwentyOnePointsWithThreePointGaps) {
    TappelinViewModel view(model, true, 0.5);
    const auto placed = view.layout(false);
    // The full-size measures halved: 42 to 21, 6 to 3, 294 to 147 and 715 to 357.5. Adding 3 to
    // the last edges accounts for the padding; index 13 is the last cap of the first row.
    EXPECT_DOUBLE_EQ(placed[0].frame.width(), 21);
    EXPECT_DOUBLE_EQ(placed[1].frame.left() - placed[0].frame.right(), 3);
    EXPECT_DOUBLE_EQ(placed[0].frame.top(), 3);
    EXPECT_NEAR(placed.back().frame.bottom() + 3, 147, 1e-9);
    EXPECT_NEAR(placed[13].frame.right() + 3, 357.5, 1e-9);
}

TEST_F(TappelinViewModelTest, ThemeAndHaloColourTables) {
    struct Theme {
        const char* stored;
        bool isMini;
        bool darkUnderLightSystem;
        bool darkUnderDarkSystem;
        std::optional<ColorScheme> requested;
    };
    // Being dark and requesting a scheme are separate answers. "system" follows the scheme passed
    // in and requests nothing, while the preview with "dark" draws dark but still requests
    // nothing.
    const Theme themes[] = {
        {"system", false, false, true, std::nullopt},
        {"light", false, false, false, ColorScheme::light},
        {"dark", false, true, true, ColorScheme::dark},
        {"sepia", false, false, false, ColorScheme::dark},
        {"dark", true, true, true, std::nullopt},
    };
    for (const Theme& t : themes) {
        SCOPED_TRACE(std::string(t.stored) + (t.isMini ? " preview" : ""));
        StorageKeys.keyboardTheme.write(t.stored);
        // Built after the write, because no notification is posted here and construction is what
        // picks up the stored theme.
        TappelinViewModel view(model, t.isMini, 1);
        EXPECT_EQ(view.isDarkModeActive(ColorScheme::light), t.darkUnderLightSystem);
        EXPECT_EQ(view.isDarkModeActive(ColorScheme::dark), t.darkUnderDarkSystem);
        EXPECT_EQ(view.requestedColorScheme(), t.requested);
    }

    using namespace platform::ui::Paint;
    const QColor cyan = TappelinViewModel::haloColor("cyan");
    EXPECT_EQ(TappelinViewModel::haloColor("yellow"), yellow());
    EXPECT_EQ(TappelinViewModel::haloColor("green"), green());
    EXPECT_EQ(TappelinViewModel::haloColor("blue"), blue());
    EXPECT_EQ(TappelinViewModel::haloColor("white"), white());
    // "purple" has a colour of its own, whereas an unknown or empty name falls back to cyan.
    EXPECT_NE(TappelinViewModel::haloColor("purple"), cyan);
    EXPECT_EQ(TappelinViewModel::haloColor("magenta"), cyan);
    EXPECT_EQ(TappelinViewModel::haloColor(""), cyan);
}

TEST_F(TappelinViewModelTest, SettingsAreRereadOnlyOnTheirNotifications) {
    TappelinViewModel view(model, false, 1);
    StorageKeys.keyboardHaloColor.write("green");
    StorageKeys.keyboardTheme.write("dark");
    StorageKeys.showTouchGlow.write(false);
    // Still the default: storing a value does not reach a live view model until the matching
    // notification is posted. Each post below refreshes its own setting and leaves the others
    // stale, which the checks in between rely on.
    EXPECT_EQ(view.haloColorName(), "cyan");
    auto& center = base::NotificationCenter::defaultCenter();
    center.post(tappelin::TappelinNotifications::haloColorChanged);
    EXPECT_EQ(view.haloColorName(), "green");
    EXPECT_EQ(view.themeMode(), "system");
    center.post(tappelin::TappelinNotifications::themeChanged);
    EXPECT_EQ(view.themeMode(), "dark");
    EXPECT_TRUE(view.showTouchGlow());
    center.post(tappelin::TappelinNotifications::glowChanged);
    EXPECT_FALSE(view.showTouchGlow());
}

TEST_F(TappelinViewModelTest, ContentVisibilityAndBackgrounds) {
    struct Case {
        bool isMini, animations, visible;
        double scale, opacity;
    };
    // Content shrinks to 0.8 and fades to 0 only when three things meet: it is the panel,
    // animations are on and the content is hidden. Changing any one of them gives full size and
    // opacity.
    const Case cases[] = {
        {false, true, true, 1, 1}, {false, true, false, 0.8, 0}, {false, false, false, 1, 1}, {true, true, false, 1, 1},
    };
    for (const Case& c : cases) {
        model.script([&](State& s) {
            s.isKeyboardAnimationsEnabled = c.animations;
            s.isKeyboardContentVisible = c.visible;
        });
        TappelinViewModel view(model, c.isMini, 1);
        EXPECT_EQ(view.contentScale(), c.scale);
        EXPECT_EQ(view.contentOpacity(), c.opacity);
    }
    TappelinViewModel panel(model, false, 1), preview(model, true, 1);
    EXPECT_TRUE(panel.panelBackgrounds(true).isMaterial);
    EXPECT_TRUE(panel.panelBackgrounds(true).isDragEnabled);
    EXPECT_EQ(panel.panelBackgrounds(true).tint, platform::ui::Paint::black(0.3));
    EXPECT_FALSE(preview.panelBackgrounds(true).isDragEnabled);
    EXPECT_EQ(preview.panelBackgrounds(false).base, QColor::fromRgbF(0.92f, 0.92f, 0.92f, 1));
    EXPECT_EQ(preview.panelBackgrounds(true).base, QColor::fromRgbF(0.15f, 0.15f, 0.15f, 1));
    EXPECT_EQ(panel.borderColor(false), platform::ui::Paint::black(0.12));
}

TEST_F(TappelinViewModelTest, TheGlowFollowsTheFocusAndTheSwitches) {
    model.script([](State& s) {
        s.keyboardFocusX = 0.25;
        s.keyboardFocusY = 0.75;
        s.isTouchGlowVisible = false;
    });
    TappelinViewModel panel(model, false, 2), preview(model, true, 1);
    EXPECT_EQ(panel.glow(), std::nullopt);
    ASSERT_TRUE(preview.glow());  // the preview ignores the model's glow visibility
    // The preview keeps its own centre instead of the model's focus of (0.25, 0.75).
    EXPECT_EQ(preview.glow()->centre, QPointF(0.5, 0.5));
    model.script([](State& s) { s.isTouchGlowVisible = true; });
    ASSERT_TRUE(panel.glow());
    // The model measures y from the bottom and the glow from the top, so a focus of 0.75 becomes 1
    // - 0.75 = 0.25.
    EXPECT_EQ(panel.glow()->centre, QPointF(0.25, 0.25));
    EXPECT_DOUBLE_EQ(panel.glow()->radius, 160);
    // QColor stores alpha in 16 bits, so 0.18 comes back slightly rounded and needs a tolerance.
    EXPECT_NEAR(panel.glow()->stops[0].color.alphaF(), 0.18, 1e-4);
    EXPECT_NEAR(panel.glow()->stops[1].color.alphaF(), 0.04, 1e-4);

    StorageKeys.showTouchGlow.write(false);
    base::NotificationCenter::defaultCenter().post(tappelin::TappelinNotifications::glowChanged);
    // The stored switch outranks both the model's visibility flag, which is still true, and the
    // preview's habit of ignoring that flag.
    EXPECT_EQ(panel.glow(), std::nullopt);
    EXPECT_EQ(preview.glow(), std::nullopt);
}

TEST_F(TappelinViewModelTest, PreviewHoverPutsTheGlowUnderThePointerAtAnyScale) {
    struct Case {
        QPointF unitPointer;  // top-left origin
        QPointF focus;        // bottom-left origin
    };
    // The y axis flips and both axes are clamped to 0..1. The pointer (1.2, -0.1) gives x = 1.2,
    // cut to 1, and y = 1 - (-0.1) = 1.1, also cut to 1.
    const Case cases[] = {{{0, 0}, {0, 1}}, {{1, 1}, {1, 0}}, {{0.5, 0.5}, {0.5, 0.5}}, {{1.2, -0.1}, {1, 1}}};
    for (const double scale : {1.0, 0.5}) {
        TappelinViewModel view(model, true, scale);
        for (const Case& c : cases) {
            // hover() takes view coordinates, so the unit pointer is multiplied by the scaled
            // size; the resulting focus must be the same at both scales.
            view.hover({c.unitPointer.x() * 715 * scale, c.unitPointer.y() * 294 * scale});
            EXPECT_EQ(view.mockTouch(), c.focus);
            EXPECT_TRUE(view.isHoveringMini());
        }
    }
    TappelinViewModel panel(model, false, 1);
    panel.hover({0, 0});
    EXPECT_FALSE(panel.isHoveringMini());
}

TEST_F(TappelinViewModelTest, TheIdlePreviewFloatsEveryThreePointEightSeconds) {
    // Each move takes three draws, so every move gets the same script: a duration of 3.5 and
    // coordinates of 0.5 and 0.15.
    TappelinViewModel view(model, true, 1, scripted({0.0, 1.0, 0.5}));
    view.appear();
    EXPECT_TRUE(view.isFloating());
    ASSERT_EQ(draws.size(), 3u);  // the first move at once: a duration and two coordinates
    EXPECT_EQ(draws[0], (std::pair<double, double>{2.0, 3.5}));
    EXPECT_EQ(draws[1], (std::pair<double, double>{0.15, 0.85}));
    EXPECT_EQ(draws[2], (std::pair<double, double>{0.15, 0.85}));
    // This is the longest duration a move can draw. The next move starts at 3.8, so the 0.3
    // advanced below completes the period.
    clock.advance(platform::Duration(3.5));
    const QPointF first = view.mockTouch();
    EXPECT_GE(first.x(), 0.15);
    EXPECT_LE(first.y(), 0.85);
    EXPECT_EQ(draws.size(), 3u);
    clock.advance(platform::Duration(0.3));
    EXPECT_EQ(draws.size(), 6u);
    clock.advance(platform::Duration(3.8));
    EXPECT_EQ(draws.size(), 9u);

    // Hovering stops the moves; the task goes on ticking.
    view.hover({100, 100});
    const QPointF held = view.mockTouch();
    // Two full periods pass, enough for six more draws if hovering did not hold the moves back.
    clock.advance(platform::Duration(7.6));
    EXPECT_EQ(draws.size(), 9u);
    EXPECT_EQ(view.mockTouch(), held);
    EXPECT_TRUE(view.isFloating());

    // Leaving starts a new drift at once.
    view.hoverEnded();
    EXPECT_EQ(draws.size(), 12u);
    view.disappear();
    EXPECT_FALSE(view.isFloating());
    clock.advance(platform::Duration(10));
    EXPECT_EQ(draws.size(), 12u);

    TappelinViewModel panel(model, false, 1, scripted({0.5}));
    panel.appear();
    EXPECT_FALSE(panel.isFloating());
}

class DragWindowModifierTest : public TappelinViewModelTest {
protected:
    DragWindowModifierTest() {
        // The observer captures this fixture, so the destructor must remove it before the fixture
        // goes; the center outlives the test.
        token_ = base::NotificationCenter::defaultCenter().addObserver(tappelin::TappelinNotifications::siriRemoteKeyboardWindowDidMove(),
                                                                      [this](const base::Notification&) { ++posts; });
    }
    ~DragWindowModifierTest() override { base::NotificationCenter::defaultCenter().removeObserver(token_); }

    tappelin::DragWindowModifier drag(bool enabled, platform::ui::WindowPort* window) {
        // The pointer is read from the fixture at each call, so a test moves the mouse by
        // assigning to it. A null window stands for a missing panel, and a real one must outlive
        // the modifier.
        return tappelin::DragWindowModifier(enabled, [window] { return window; }, [this] { return std::optional(pointer); });
    }

    platform::Point pointer{500, 500};
    int posts = 0;
    base::NotificationCenter::Token token_;
};

TEST_F(DragWindowModifierTest, MovesThePanelByThePointersMovementAndStoresEachOrigin) {
    platform::ui::testing::FakeWindowPort window;
    window.setFrame({{100, 200}, {715, 294}});
    auto modifier = drag(true, &window);
    modifier.dragChanged();
    // The first change only fixes the starting point, so the window stays put, yet it counts as
    // one of the three posts below.
    EXPECT_EQ(window.frame().origin, (platform::Point{100, 200}));
    pointer = {515, 495};
    modifier.dragChanged();
    pointer = {530, 490};
    modifier.dragChanged();
    // The pointer went from (500, 500) to (530, 490), so the origin moves by (30, -10). Adding the
    // whole offset to the already moved origin at each step would end at x = 145.
    EXPECT_EQ(window.frame().origin, (platform::Point{130, 190}));
    EXPECT_EQ(StorageKeys.keyboardX.read(), 130);
    EXPECT_EQ(StorageKeys.keyboardY.read(), 190);
    EXPECT_EQ(posts, 3);
    modifier.dragEnded();
    EXPECT_EQ(posts, 4);
    EXPECT_EQ(modifier.startLocation(), std::nullopt);
}

TEST_F(DragWindowModifierTest, WithoutAPanelOnlyTheEndPostsAndThePreviewNeverDrags) {
    auto modifier = drag(true, nullptr);
    modifier.dragChanged();
    EXPECT_EQ(posts, 0);
    EXPECT_EQ(StorageKeys.keyboardX.read(), std::nullopt);
    modifier.dragEnded();
    EXPECT_EQ(posts, 1);

    platform::ui::testing::FakeWindowPort window;
    window.setFrame({{100, 200}, {715, 294}});
    auto preview = drag(false, &window);
    preview.dragChanged();
    pointer = {600, 600};
    preview.dragChanged();
    preview.dragEnded();
    EXPECT_EQ(window.frame().origin, (platform::Point{100, 200}));
    // The count is still the 1 left by the modifier without a window: a disabled modifier posts
    // nothing, even at the end of the drag.
    EXPECT_EQ(posts, 1);
}

}  // namespace
