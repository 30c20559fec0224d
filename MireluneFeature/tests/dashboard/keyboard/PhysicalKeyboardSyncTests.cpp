#include "KeyboardTestSupport.h"

#include <mirelunefeature/dashboard/PhysicalKeyboardSync.h>

#include <platform/testing/ScriptedModifierKeyState.h>

#include <algorithm>

namespace mirelunefeature {
namespace {

using platform::TapEvent;
using testing::KeyboardFixture;

constexpr std::uint16_t keyA = 0;    // alternates: eight
constexpr std::uint16_t keyD = 2;    // one alternate
constexpr std::uint16_t keyB = 11;   // one alternate
constexpr std::uint16_t keyQ = 12;
constexpr std::uint16_t keyE = 14;   // seven
constexpr std::uint16_t keyOne = 18;  // none
constexpr std::uint16_t offLayout = 105;
constexpr std::uint64_t shift = 0x20000;
constexpr std::uint64_t command = 0x100000;

struct Step {
    enum Kind { down, repeat, up, tagged, flags, wait, hide, stop, start } kind;
    std::uint64_t value = 0;
};

struct Expected {
    std::set<std::uint16_t> held;
    std::optional<std::uint16_t> highlighted;
    std::optional<std::uint16_t> longPressKey;
    std::size_t alternates = 0;
    int feedbacks = 0;  // press feedbacks started
    bool shift = false;
    bool command = false;
};

class PhysicalKeyboardSyncTest : public KeyboardFixture {
protected:
    void SetUp() override {
        KeyboardFixture::SetUp();
        platform::ModifierKeyState::setCurrent(std::make_shared<platform::testing::ScriptedModifierKeyState>(std::set<std::uint16_t>{}));
        dashboard.setTappelinActive(true);
    }
    void TearDown() override {
        sync->stop();
        platform::ModifierKeyState::setCurrent(nullptr);
    }

    void post(TapEvent event) {
        harness.eventTaps.post(event);
        harness.settle();
    }
    void key(std::uint32_t type, std::uint16_t code, bool repeat = false, std::int64_t tag = 0) {
        TapEvent event;
        event.type = type;
        event.keyCode = code;
        event.isAutoRepeat = repeat;
        event.eventSourceUserData = tag;
        post(event);
    }
    void run(const Step& step) {
        const auto code = static_cast<std::uint16_t>(step.value);
        switch (step.kind) {
        case Step::down: key(TapEvent::keyDown, code); break;
        case Step::repeat: key(TapEvent::keyDown, code, true); break;
        case Step::up: key(TapEvent::keyUp, code); break;
        case Step::tagged: key(TapEvent::keyDown, code, false, MireluneDashboardModel::keyEventTag); break;
        case Step::flags: post(TapEvent{TapEvent::flagsChanged, 0, 0, step.value}); break;
        case Step::wait: advance(double(step.value) / 1000); break;
        case Step::hide: dashboard.setTappelinActive(false); break;
        case Step::stop: sync->stop(); break;
        case Step::start: sync->start(dashboard); break;
        }
    }

    std::shared_ptr<PhysicalKeyboardSync> sync = PhysicalKeyboardSync::make(harness.eventTaps.factory(), harness.scheduler);
};

TEST_F(PhysicalKeyboardSyncTest, MirrorsThePhysicalKeysOntoTheKeyboard) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
        Expected expected;
    };
    const Case cases[] = {
        {"a key down holds and highlights it, with feedback", {{Step::down, keyQ}}, {{keyQ}, keyQ, {}, 0, 1}},
        {"its release empties the set and keeps no highlight", {{Step::down, keyQ}, {Step::up, keyQ}}, {{}, {}, {}, 0, 1}},
        {"repeats move the highlight back without feedback or a new timer",
         {{Step::down, keyA}, {Step::wait, 300}, {Step::down, keyQ}, {Step::repeat, keyA}, {Step::repeat, keyA}, {Step::wait, 250}},
         {{keyA, keyQ}, keyA, keyA, 8, 2}},
        {"alternates after half a second with two or more entries", {{Step::down, keyE}, {Step::wait, 500}}, {{keyE}, keyE, keyE, 7, 1}},
        {"releasing clears the alternates", {{Step::down, keyE}, {Step::wait, 600}, {Step::up, keyE}}, {{}, {}, {}, 0, 1}},
        {"one alternate shows nothing", {{Step::down, keyB}, {Step::wait, 800}}, {{keyB}, keyB, {}, 0, 1}},
        {"no alternates show nothing", {{Step::down, keyOne}, {Step::wait, 800}}, {{keyOne}, keyOne, {}, 0, 1}},
        {"an early release cancels the check",
         {{Step::down, keyA}, {Step::wait, 400}, {Step::up, keyA}, {Step::wait, 400}},
         {{}, {}, {}, 0, 1}},
        {"pressed again, the check restarts",
         {{Step::down, keyA}, {Step::wait, 400}, {Step::up, keyA}, {Step::down, keyA}, {Step::wait, 400}},
         {{keyA}, keyA, {}, 0, 2}},
        {"releasing the highlighted key moves it to the highest held key",
         {{Step::down, keyA}, {Step::down, keyE}, {Step::down, keyD}, {Step::up, keyD}},
         {{keyA, keyE}, keyE, {}, 0, 3}},
        {"a key off the layout is held, lit and leaves no highlight", {{Step::down, keyA}, {Step::down, offLayout}}, {{keyA, offLayout}, {}, {}, 0, 2}},
        {"releasing it moves the highlight past it", {{Step::down, keyA}, {Step::down, offLayout}, {Step::down, keyQ}, {Step::up, keyQ}},
         {{keyA, offLayout}, keyA, {}, 0, 3}},
        {"releasing a key that is not highlighted leaves the highlight",
         {{Step::down, keyA}, {Step::down, keyQ}, {Step::up, keyA}},
         {{keyQ}, keyQ, {}, 0, 2}},
        {"the dashboard's own tagged keys change nothing", {{Step::tagged, keyQ}}, {{}, {}, {}, 0, 0}},
        {"nothing while the keyboard is hidden", {{Step::hide}, {Step::down, keyQ}, {Step::flags, shift}}, {{}, {}, {}, 0, 0}},
        {"shift sets its flag and its release clears it", {{Step::flags, shift}, {Step::flags, 0}}, {}},
        {"shift held", {{Step::flags, shift}}, {{}, {}, {}, 0, 0, true}},
        {"the right command is command", {{Step::flags, command | 0x10}}, {{}, {}, {}, 0, 0, false, true}},
        {"a stop with keys held empties them and cancels their checks, keeping highlight and modifiers",
         {{Step::flags, shift}, {Step::down, keyA}, {Step::stop}, {Step::wait, 800}},
         {{}, keyA, {}, 0, 1, true}},
        {"a stopped sync sees nothing", {{Step::stop}, {Step::down, keyA}}, {{}, {}, {}, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        int feedbacks = 0;  // keys newly lit
        auto lit = dashboard.keyBackgroundLitKeyCodes();
        const auto connection = QObject::connect(&dashboard, &MireluneDashboardModel::changed, [&](DashboardProperty property) {
            if (property != DashboardProperty::keyBackgroundLitKeyCodes) return;
            const auto& now = dashboard.keyBackgroundLitKeyCodes();
            feedbacks += int(std::count_if(now.begin(), now.end(), [&](std::uint16_t code) { return !lit.contains(code); }));
            lit = now;
        });
        sync->start(dashboard);
        for (const Step& step : c.steps) run(step);
        EXPECT_EQ(dashboard.physicallyPressedKeyCodes(), c.expected.held);
        EXPECT_EQ(dashboard.highlightedKey() ? std::optional(dashboard.highlightedKey()->keyCode) : std::nullopt, c.expected.highlighted);
        EXPECT_EQ(dashboard.longPressKeyCode(), c.expected.longPressKey);
        EXPECT_EQ(dashboard.longPressAlternates().size(), c.expected.alternates);
        EXPECT_EQ(feedbacks, c.expected.feedbacks);
        QObject::disconnect(connection);
        EXPECT_EQ(dashboard.isShiftActive(), c.expected.shift);
        EXPECT_EQ(dashboard.isCommandActive(), c.expected.command);
        EXPECT_FALSE(dashboard.isOptionActive());
        EXPECT_FALSE(dashboard.isControlActive());
        TearDown();
        // The next case starts from a fresh keyboard state.
        dashboard.set_highlightedKey(std::nullopt);
        dashboard.set_isShiftActive(false);
        dashboard.set_isCommandActive(false);
        advance(2);  // the feedback's fades and decays end
        dashboard.set_keyBackgroundLitKeyCodes({});
        sync = PhysicalKeyboardSync::make(harness.eventTaps.factory(), harness.scheduler);
    }
}

TEST_F(PhysicalKeyboardSyncTest, InstallsOneListenOnlyTapAndRetriesARefusedOne) {
    platform::ModifierKeyState::setCurrent(std::make_shared<platform::testing::ScriptedModifierKeyState>(std::set<std::uint16_t>{54, 60}));
    const auto before = harness.eventTaps.requests().size();
    sync->start(dashboard);
    sync->start(dashboard);
    ASSERT_EQ(harness.eventTaps.requests().size(), before + 1);
    EXPECT_EQ(harness.eventTaps.requests().back(),
              (platform::EventTap::Request{platform::EventTap::Location::hid, platform::EventTap::Placement::headInsert,
                                           platform::EventTap::Mode::listenOnly, 0x1C00}));
    // The held modifiers are read at the start, by either side.
    EXPECT_TRUE(dashboard.isShiftActive());
    EXPECT_TRUE(dashboard.isCommandActive());
    sync->stop();

    harness.eventTaps.refusedLocations = {platform::EventTap::Location::hid};
    ::testing::internal::CaptureStdout();
    sync->start(dashboard);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "Mirelune: Failed to create physical keyboard sync tap. Accessibility permission may be missing.\n");
    EXPECT_FALSE(sync->hasEventTap());
    harness.eventTaps.refusedLocations.clear();
    sync->start(dashboard);
    EXPECT_TRUE(sync->hasEventTap());
    key(TapEvent::keyDown, keyQ);
    EXPECT_EQ(dashboard.physicallyPressedKeyCodes(), std::set<std::uint16_t>{keyQ});

    // A disable notice is ignored: the tap stays off until the next start.
    harness.eventTaps.disableAll(TapEvent::tapDisabledByTimeout);
    harness.settle();
    key(TapEvent::keyDown, keyA);
    EXPECT_EQ(dashboard.physicallyPressedKeyCodes(), std::set<std::uint16_t>{keyQ});
}

}  // namespace
}  // namespace mirelunefeature
