#include <tappelin/KeyCapContainerView.h>
#include <tappelin/KeyItemLookup.h>
#include <tappelin/testing/FakeTappelinModel.h>

#include <mirelunestorage/StorageKeys.h>

#include <platform/testing/ManualScheduler.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <gtest/gtest.h>

namespace {

using tappelin::KeyCapContainerView;
using tappelin::KeyItem;
using tappelin::testing::FakeTappelinModel;
using State = FakeTappelinModel::State;

class KeyCapContainerViewTest : public ::testing::Test {
protected:
    KeyCapContainerViewTest() {
        platform::ui::testing::ensureWidgetApplication();
        mirelunestorage::StorageKeys.keyPressBurstEffect.reset();
    }
    ~KeyCapContainerViewTest() override { mirelunestorage::StorageKeys.keyPressBurstEffect.reset(); }

    KeyCapContainerView container(const KeyItem& key, bool isMini = false, bool isHoveringMini = false,
                                  std::optional<KeyItem> hoveredMiniKey = std::nullopt) {
        return {key, model, isMini, isHoveringMini, hoveredMiniKey, true, Qt::cyan, 42, 355, 7.5, 1,
                [this](std::optional<KeyItem> key) { miniHovers.push_back(key); }};
    }
    tappelin::KeyCapView cap(const KeyItem& key, bool isMini = false) { return container(key, isMini).caps().front().cap; }

    platform::testing::ManualScheduler clock{base::Date{1000}};
    platform::testing::ScopedSharedScheduler shared{clock};
    FakeTappelinModel model;
    std::vector<std::optional<KeyItem>> miniHovers;
    const KeyItem leftShift{"shift", 56, 2.25};
    const KeyItem rightShift{"shift", 60, 2.25};
    const KeyItem a{"A", 0, 1};
    const KeyItem space{"space", 49, 5};
};

TEST_F(KeyCapContainerViewTest, ATapWithinAFifteenthOfASecondOfAMoveIsIgnoredEvenWhenTheClockGoesBack) {
    clock.advance(platform::Duration(10));
    model.script([&](State& s) { s.lastWindowMoveTime = clock.uptime(); });
    const auto view = container(a);
    clock.advance(platform::Duration(0.15));
    view.tap(a);
    EXPECT_TRUE(model.pressedKeys().empty());
    clock.advance(platform::Duration(0.001));
    view.tap(a);
    EXPECT_EQ(model.pressedKeys(), std::vector<KeyItem>{a});

    // Setting the wall clock back after a move changes nothing: the guard is on uptime.
    model.script([&](State& s) { s.lastWindowMoveTime = clock.uptime(); });
    clock.advance(platform::Duration(1));
    clock.setNow(base::Date{0});
    view.tap(a);
    EXPECT_EQ(model.pressedKeys().size(), 2u);
}

TEST_F(KeyCapContainerViewTest, ModifierFlagsLightBothKeysOfTheirPair) {
    struct Case {
        const char* name;
        std::function<void(State&)> flags;
        std::set<std::uint16_t> lit;
    };
    const Case cases[] = {
        {"shift", [](State& s) { s.isShiftActive = true; }, {56, 60, 57}},
        {"option", [](State& s) { s.isOptionActive = true; }, {58, 61}},
        {"command", [](State& s) { s.isCommandActive = true; }, {54, 55}},
        {"control", [](State& s) { s.isControlActive = true; }, {59}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model.script([&](State& s) { s = State{}; c.flags(s); });
        for (const auto& row : tappelin::keyboardLayout())
            for (const KeyItem& key : row) {
                SCOPED_TRACE(key.id);
                const auto view = container(key);
                EXPECT_EQ(view.isModifierActive(key), c.lit.contains(key.keyCode));
                EXPECT_EQ(view.isKeyHighlighted(key), c.lit.contains(key.keyCode));
            }
    }
}

TEST_F(KeyCapContainerViewTest, HighlightRules) {
    struct Case {
        const char* name;
        std::function<void(State&)> state;
        bool isMini;
        bool isHoveringMini;
        std::optional<KeyItem> hoveredMiniKey;
        KeyItem key;
        bool highlighted;
    };
    const KeyItem b{"B", 11, 1};
    const Case cases[] = {
        {"highlighted key", [&](State& s) { s.highlightedKey = a; }, false, false, std::nullopt, a, true},
        {"another key", [&](State& s) { s.highlightedKey = b; }, false, false, std::nullopt, a, false},
        {"pressed", [](State& s) { s.physicallyPressedKeyCodes = {0}; }, false, false, std::nullopt, a, true},
        {"transitioning hides pressed", [](State& s) { s.physicallyPressedKeyCodes = {0}; s.isKeyboardTransitioning = true; }, false, false, std::nullopt, a, false},
        {"transitioning hides modifiers", [](State& s) { s.isShiftActive = true; s.isKeyboardTransitioning = true; }, false, false, std::nullopt, leftShift, false},
        {"same label, other code", [&](State& s) { s.highlightedKey = rightShift; }, false, false, std::nullopt, leftShift, false},
        {"preview away: space", [&](State& s) { s.highlightedKey = a; }, true, false, std::nullopt, space, true},
        {"preview away: not the model's", [&](State& s) { s.highlightedKey = a; }, true, false, std::nullopt, a, false},
        {"preview hovering: the hovered key", [](State&) {}, true, true, a, a, true},
        {"preview hovering: not space", [](State&) {}, true, true, a, space, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model.script([&](State& s) { s = State{}; c.state(s); });
        EXPECT_EQ(container(c.key, c.isMini, c.isHoveringMini, c.hoveredMiniKey).isKeyHighlighted(c.key), c.highlighted);
    }
}

TEST_F(KeyCapContainerViewTest, LeavingAKeyClearsOnlyItsOwnHighlight) {
    container(leftShift).hover(leftShift, true);
    EXPECT_EQ(model.highlightedKey(), leftShift);
    container(rightShift).hover(rightShift, true);
    container(leftShift).hover(leftShift, false);
    EXPECT_EQ(model.highlightedKey(), rightShift);
    container(rightShift).hover(rightShift, false);
    EXPECT_EQ(model.highlightedKey(), std::nullopt);
    EXPECT_EQ(model.highlightWrites().size(), 3u);

    // The preview writes its own binding, never the model.
    container(a, true, true).hover(a, true);
    container(a, true, true).hover(a, false);
    EXPECT_EQ(miniHovers, (std::vector<std::optional<KeyItem>>{a, std::nullopt}));
    EXPECT_EQ(model.highlightWrites().size(), 3u);
}

TEST_F(KeyCapContainerViewTest, TheArrowKeySplitsIntoTwoHalvesThatPressTheirOwnCodes) {
    const KeyItem arrows("▲▼", 126, 1);
    model.script([](State& s) {
        s.longPressKeyCode = 125;
        s.longPressAlternates = {"x"};
        s.isShiftActive = true;
    });
    const auto view = container(arrows);
    const auto caps = view.caps();
    ASSERT_EQ(caps.size(), 2u);
    EXPECT_EQ(caps[0].cap.key.id, "▲-126");
    EXPECT_EQ(caps[1].cap.key.id, "▼-125");
    EXPECT_EQ(caps[0].frame, QRectF(0, 0, 42, 20));
    EXPECT_EQ(caps[1].frame, QRectF(0, 22, 42, 20));
    EXPECT_TRUE(caps[0].cap.longPressAlternates.empty());
    EXPECT_EQ(caps[1].cap.longPressAlternates, std::vector<std::string>{"x"});
    EXPECT_FALSE(caps[0].cap.isModifierActive);
    caps[0].cap.tap();
    caps[1].cap.tap();
    EXPECT_EQ(model.pressedKeys(), (std::vector<KeyItem>{KeyItem("▲", 126, 1), KeyItem("▼", 125, 1)}));
}

TEST_F(KeyCapContainerViewTest, ThePreviewShowsNoPressesBurstsOrAlternatesButKeepsTheHalo) {
    const auto burst = base::UUID::random();
    model.script([&](State& s) {
        s.keyBackgroundLitKeyCodes = {0};
        s.keyBackgroundFadingKeyCodes = {0};
        s.activeKeyBursts = {{burst, 0}};
        s.keyHaloIntensity = {{0, 0.5}};
        s.longPressKeyCode = 0;
        s.longPressAlternates = {"à"};
        s.isShiftActive = true;
        s.siriRemoteBatteryLevel = 50;
        s.batterySequenceState = tappelin::BatterySequenceState::batteryDisplay;
    });
    const auto full = cap(a), mini = cap(a, true);
    EXPECT_TRUE(full.isBackgroundLit && full.isBackgroundFading && full.isShiftActive);
    EXPECT_EQ(full.burstLayerIDs, std::vector<base::UUID>{burst});
    EXPECT_EQ(full.longPressAlternates, std::vector<std::string>{"à"});
    EXPECT_FALSE(mini.isBackgroundLit || mini.isBackgroundFading || mini.isShiftActive);
    EXPECT_TRUE(mini.burstLayerIDs.empty());
    EXPECT_TRUE(mini.longPressAlternates.empty());
    EXPECT_DOUBLE_EQ(mini.haloIntensity, 0.5);
    EXPECT_TRUE(mini.showsHalo());
    const auto miniSpace = cap(space, true);
    EXPECT_EQ(miniSpace.batterySequenceState, tappelin::BatterySequenceState::idle);
    EXPECT_EQ(miniSpace.batteryLevel, std::nullopt);
    EXPECT_EQ(cap(space).batteryLevel, 50);

    // A tap in the preview presses nothing, a hover still reports.
    mini.tap();
    EXPECT_TRUE(model.pressedKeys().empty());
}

TEST_F(KeyCapContainerViewTest, OnlyTheLongPressedKeyGetsAlternatesAndTheBurstSettingIsReadEachTime) {
    model.script([](State& s) { s.longPressAlternates = {"è"}; });
    EXPECT_TRUE(cap(KeyItem("E", 14, 1)).longPressAlternates.empty());
    model.script([](State& s) { s.longPressKeyCode = 14; });
    EXPECT_EQ(cap(KeyItem("E", 14, 1)).longPressAlternates, std::vector<std::string>{"è"});
    EXPECT_TRUE(cap(a).longPressAlternates.empty());

    const auto first = base::UUID::random(), second = base::UUID::random();
    model.script([&](State& s) {
        s.activeKeyBursts = {{first, 0}, {second, 0}};
        s.keyHaloIntensity = {{0, 0.3}};
    });
    EXPECT_EQ(cap(a).burstLayers(), (std::vector<base::UUID>{first, second}));
    mirelunestorage::StorageKeys.keyPressBurstEffect.write(false);
    EXPECT_TRUE(cap(a).burstLayers().empty());
    EXPECT_FALSE(cap(a).showsHalo());
}

TEST_F(KeyCapContainerViewTest, KeyWidthsFromTheRowsShares) {
    struct Case {
        KeyItem key;
        double total;
        double width;
    };
    const Case cases[] = {
        {{"A", 0, 1}, 7.5, 42},
        {{"space", 49, 5}, 7.5, 5 / 7.5 * 355},
        {{"space", 49, 5}, 0, 42},
    };
    for (const Case& c : cases) {
        KeyCapContainerView view = container(c.key);
        view.totalNonSquareRelativeWidth = c.total;
        EXPECT_DOUBLE_EQ(view.calculatedWidth(), c.width);
    }
}

}  // namespace
