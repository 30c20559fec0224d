/*
 * Tests the settings page's logic without showing a widget. The page has two kinds of state:
 * values it reads from user defaults when it is created and writes back itself, and values it
 * leaves to the model, such as size, speeds and animations. The tests check which side each action
 * writes to, what is posted or played, and how odd stored or scripted values are shown. Tests that
 * run a table of stored starting states build a new page per case, because the fixture's page
 * keeps what it read.
 */
#include "TappelinSettingsFixture.h"

#include <tappelinsettings/TappelinSettingsNavigation.h>

#include <platform/ui/OptionButtons.h>

#include <base/Localizer.h>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>

namespace tappelinsettings::testing {
namespace {

using mirelunestorage::StorageKeys;
using Page = TappelinSettingsPage;
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// The leading :: is needed because this code sits in a namespace that is itself called testing.
// The fixture is a protected base, so test bodies, which derive from this class, can still use
// spy_ and sounds_ directly.
class TappelinSettingsPageTest : public ::testing::Test, protected TappelinSettingsFixture {};

TEST_F(TappelinSettingsPageTest, FirstStartShowsTheDefaultsAndTheModelsAnimations) {
    // Scripted before the first page() call, so the page is created over a model with animations
    // already off.
    model().keyboard().script([](auto& state) { state.isKeyboardAnimationsEnabled = false; });
    EXPECT_EQ(page().themeMode(), "system");
    EXPECT_EQ(page().haloColorName(), "cyan");
    // Exactly one dot is enlarged, the one whose name equals the chosen colour: cyan gets 1.12 and
    // the others stay at 1.0.
    for (const auto& color : Page::haloColors)
        EXPECT_DOUBLE_EQ(page().dotScale(color.name), std::string(color.name) == "cyan" ? 1.12 : 1.0) << color.name;
    EXPECT_TRUE(page().isTouchGlowOn());
    EXPECT_TRUE(page().isKeyPressBurstOn());
    EXPECT_FALSE(page().isKeyboardAnimationsEnabled());
    EXPECT_TRUE(page().keyboardSoundEffectsEnabled());
    EXPECT_EQ(page().selectedKeyboardSound(), tappelin::TappelinSound::sound1);
    EXPECT_FALSE(page().savedToggleShortcut());
    EXPECT_EQ(page().shortcutField().assignShortcutTitle, "Assign Shortcut");
}

TEST_F(TappelinSettingsPageTest, StoredValuesAreReadOnceAtCreation) {
    // plant writes one stored value before the page exists, and check looks at the page created
    // from it.
    struct Case {
        const char* name;
        std::function<void(platform::UserDefaults&)> plant;
        std::function<void(const Page&)> check;
    };
    // Unknown names are kept as they are and simply match no dot or option, while a sound number
    // out of range, such as 9, falls back to the first sound.
    const Case cases[] = {
        {"an unknown halo enlarges no dot", [](auto& d) { StorageKeys.keyboardHaloColor.write("magenta", d); },
         [](const Page& page) {
             for (const auto& color : Page::haloColors) EXPECT_DOUBLE_EQ(page.dotScale(color.name), 1.0) << color.name;
         }},
        {"an unknown theme selects no option", [](auto& d) { StorageKeys.keyboardTheme.write("sepia", d); },
         [](const Page& page) {
             for (const auto& option : platform::ui::themeOptions) EXPECT_NE(page.themeMode(), option.tag);
         }},
        {"a sound out of range is the first", [](auto& d) { StorageKeys.keyboardSoundEffect.write(9, d); },
         [](const Page& page) { EXPECT_EQ(page.selectedKeyboardSound(), tappelin::TappelinSound::sound1); }},
        {"the stored sound", [](auto& d) { StorageKeys.keyboardSoundEffect.write(4, d); },
         [](const Page& page) { EXPECT_EQ(page.selectedKeyboardSound(), tappelin::TappelinSound::sound4); }},
        {"sounds off", [](auto& d) { StorageKeys.keyboardSoundEffectsEnabled.write(false, d); },
         [](const Page& page) { EXPECT_FALSE(page.showsSoundPicker()); }},
        {"a stored shortcut", [](auto& d) {
             // The shortcut is stored as the bytes of its JSON text, so the planted value takes
             // the same form that the page writes.
             const auto text = storedForm(commandK);
             StorageKeys.tappelinToggleShortcut.write(base::Bytes(text.begin(), text.end()), d);
         },
         [](const Page& page) { EXPECT_EQ(page.savedToggleShortcut(), commandK); }},
        {"stored bytes that do not decode are no shortcut", [](auto& d) { StorageKeys.tappelinToggleShortcut.write(base::Bytes{'{', 'x'}, d); },
         [](const Page& page) { EXPECT_FALSE(page.savedToggleShortcut()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All keys go back to unset, so a value planted by one case cannot leak into the next.
        for (const auto* row : StorageKeys.rows()) row->reset(defaults());
        c.plant(defaults());
        // A local page, because page() would hand back the one made for the first case with its
        // old values.
        Page page(model(), defaults());
        c.check(page);
        // Written elsewhere afterwards: the page keeps what it read.
        StorageKeys.keyboardHaloColor.write("green", defaults());
        // The halo is magenta in the first case and the default cyan in the others, so green could
        // only come from reading the defaults again.
        EXPECT_NE(page.haloColorName(), "green");
    }
}

TEST_F(TappelinSettingsPageTest, AppearanceChoicesStoreBeforeTheyPost) {
    // The function given to this spy runs at each post, and its result is added after the
    // notification's name. Since it reads the defaults at that moment, each entry shows what was
    // already stored when the notification went out. A page that posted first would show the old
    // value, for example cyan instead of blue.
    platform::testing::NotificationSpy ordered{{tappelin::TappelinNotifications::haloColorChanged, tappelin::TappelinNotifications::themeChanged,
                                                tappelin::TappelinNotifications::glowChanged,
                                                tappelin::TappelinNotifications::siriRemoteKeyboardBurstEffectChanged()},
                                               [this] {
                                                   return StorageKeys.keyboardHaloColor.read(defaults()) + "/" + StorageKeys.keyboardTheme.read(defaults()) +
                                                          "/" + (StorageKeys.showTouchGlow.read(defaults()) ? "glow" : "dark") + "/" +
                                                          (StorageKeys.keyPressBurstEffect.read(defaults()) ? "burst" : "calm");
                                               }};
    page().chooseHaloColor("blue");
    EXPECT_EQ(page().haloColorName(), "blue");
    EXPECT_DOUBLE_EQ(page().dotScale("blue"), 1.12);
    EXPECT_DOUBLE_EQ(page().dotScale("cyan"), 1.0);
    // Choosing the held colour again still posts, hence two equal halo entries in the list below.
    page().chooseHaloColor("blue");
    page().themeSelection().set("dark");
    // The theme behaves differently from the halo: the binding and this call both set dark, yet
    // one post is expected. The seven calls therefore give six posts.
    page().chooseTheme("dark");
    page().setTouchGlow(false);
    page().setTouchGlow(true);
    page().setKeyPressBurst(false);
    EXPECT_EQ(ordered.posts, (std::vector<std::string>{
                                 "SiriRemoteKeyboardHaloColorChanged blue/system/glow/burst",
                                 "SiriRemoteKeyboardHaloColorChanged blue/system/glow/burst",
                                 "SiriRemoteKeyboardThemeChanged blue/dark/glow/burst",
                                 "SiriRemoteKeyboardGlowChanged blue/dark/dark/burst",
                                 "SiriRemoteKeyboardGlowChanged blue/dark/glow/burst",
                                 "SiriRemoteKeyboardBurstEffectChanged blue/dark/glow/calm",
                             }));
    EXPECT_EQ(page().themeMode(), "dark");
}

TEST_F(TappelinSettingsPageTest, TheAnimationsSwitchWritesTheModelOnly) {
    page().setKeyboardAnimationsEnabled(false);
    EXPECT_EQ(model().writes(), (std::vector<std::string>{"setKeyboardAnimationsEnabled false"}));
    EXPECT_FALSE(page().isKeyboardAnimationsEnabled());
    EXPECT_TRUE(spy_.posts.empty());
    // The theme key stands in for the page's own stored values: changing a model value must not
    // cause them to be written.
    EXPECT_FALSE(StorageKeys.keyboardTheme.isStored(defaults()));
}

TEST_F(TappelinSettingsPageTest, HaloTooltipsNameTheColourCapitalised) {
    EXPECT_EQ(Page::haloColorTooltip("cyan"), "Cyan key halo");
    EXPECT_EQ(Page::haloColorTooltip("white"), "White key halo");
}

TEST_F(TappelinSettingsPageTest, KeyboardSizeLabelIsThePositionBetweenTheBounds) {
    struct Case {
        double width, lo, hi;
        std::optional<std::string> text;
    };
    // The label is (width - lo) / (hi - lo), held between 0 and 100 percent and cut to a whole
    // number. For 715 that is 365 / 730, so 50%; for 700 it is 350 / 730, about 47.9, which is cut
    // to 47%. Widths of 300 and 1200 stop at the ends, and equal bounds give 0% rather than a
    // division by zero.
    const Case cases[] = {
        {350, 350, 1080, "0%"},  {1080, 350, 1080, "100%"}, {715, 350, 1080, "50%"}, {300, 350, 1080, "0%"},
        {1200, 350, 1080, "100%"}, {350, 350, 350, "0%"},    {700, 350, 1080, "47%"},
        // The model breaks its contract: no label, and the page goes on.
        {715, 1080, 350, std::nullopt}, {nan, 350, 1080, std::nullopt}, {715, nan, 1080, std::nullopt},
    };
    for (const auto& c : cases) {
        // The same page serves all cases, so its label and range must follow the model's present
        // values instead of a copy taken at creation.
        model().script([&](auto& values) {
            values.keyboardWidth = c.width;
            values.minKeyboardWidth = c.lo;
            values.maxKeyboardWidth = c.hi;
        });
        EXPECT_EQ(page().keyboardSizeText(), c.text) << c.width << " in " << c.lo << "..." << c.hi;
        // The range depends on the bounds alone: finite and in order, equality included. A NaN
        // width thus loses its label but keeps its range.
        EXPECT_EQ(page().keyboardSizeRange().has_value(), std::isfinite(c.lo) && std::isfinite(c.hi) && c.lo <= c.hi);
    }
}

TEST_F(TappelinSettingsPageTest, SpeedLabelsAreWholePercentsNotClamped) {
    struct Case {
        double speed;
        std::optional<std::string> text;
    };
    // The label is the speed times 100 with the fraction cut off, so 0.579 gives 57%, not 58%.
    // Speeds are not limited, so 3.0 reads 300%. NaN and infinity have no label, nor has 1e300,
    // which is finite but far too large for an integer.
    const Case cases[] = {{0.1, "10%"}, {2.0, "200%"}, {3.0, "300%"}, {1.5, "150%"}, {0.579, "57%"}, {nan, std::nullopt},
                          {std::numeric_limits<double>::infinity(), std::nullopt}, {1e300, std::nullopt}};
    for (const auto& c : cases) {
        model().script([&](auto& values) {
            values.keyboardTrackpadSpeed = c.speed;
            values.simulateTypingSpeed = c.speed;
        });
        // One speed is scripted into both model values, so the trackpad and typing labels are held
        // to the same rules.
        EXPECT_EQ(page().trackpadSpeedText(), c.text) << c.speed;
        EXPECT_EQ(page().typingSpeedText(), c.text) << c.speed;
    }
}

TEST_F(TappelinSettingsPageTest, SlidersAndResetWriteTheModel) {
    page().keyboardWidthBinding().set(600);
    page().trackpadSpeedBinding().set(0.4);
    page().resetTrackpadSpeed();
    // The second reset is written as well, although the speed is already 1.5: the page passes each
    // reset on without comparing.
    page().resetTrackpadSpeed();
    page().typingSpeedBinding().set(2.5);
    EXPECT_EQ(model().writes(), (std::vector<std::string>{"updateKeyboardWidth 600", "setKeyboardTrackpadSpeed 0.4",
                                                          "setKeyboardTrackpadSpeed 1.5", "setKeyboardTrackpadSpeed 1.5",
                                                          "setSimulateTypingSpeed 2.5"}));
    EXPECT_EQ(page().trackpadSpeedText(), "150%");
    EXPECT_FALSE(StorageKeys.keyboardHaloColor.isStored(defaults())) << "the page stores no model value";
}

TEST_F(TappelinSettingsPageTest, SoundsStoreThenPreviewOnce) {
    // Sounds are on by default, so they are switched off first to make the later switch to on a
    // real change.
    page().setKeyboardSoundEffectsEnabled(false);
    EXPECT_FALSE(page().showsSoundPicker());
    EXPECT_FALSE(StorageKeys.keyboardSoundEffectsEnabled.read(defaults()));
    page().setKeyboardSoundEffectsEnabled(true);
    EXPECT_TRUE(page().showsSoundPicker());
    EXPECT_EQ(page().selectedKeyboardSound(), tappelin::TappelinSound::sound1);
    EXPECT_TRUE(sounds_.played().empty()) << "showing the picker plays nothing";

    // Sound 1 is held at this point, so sound 3 is a change: its number 3 is stored and
    // keyboard_3.wav is played once.
    page().selectKeyboardSound(tappelin::TappelinSound::sound3);
    EXPECT_EQ(StorageKeys.keyboardSoundEffect.read(defaults()), 3);
    // ASSERT, because the next line reads element 0 and must not run on an empty list.
    ASSERT_EQ(sounds_.played().size(), 1u);
    EXPECT_EQ(sounds_.played()[0].filename(), "keyboard_3.wav");
    page().selectKeyboardSound(tappelin::TappelinSound::sound3);
    EXPECT_EQ(sounds_.played().size(), 1u) << "the held sound is no change";
    EXPECT_EQ(Page::soundOptionTitle(tappelin::TappelinSound::sound2), "Sound 2");
    // Sound changes are stored and previewed but send none of the notifications the fixture's spy
    // listens for.
    EXPECT_TRUE(spy_.posts.empty());
}

TEST_F(TappelinSettingsPageTest, TypingSpeedShowsOnlyWhileTypingIsOn) {
    // The fake model starts with simulated typing off. The switch writes to the model, and the
    // speed row's visibility follows.
    EXPECT_FALSE(page().showsTypingSpeed());
    page().setSimulateTypingEnabled(true);
    EXPECT_TRUE(page().showsTypingSpeed());
    EXPECT_EQ(model().writes(), (std::vector<std::string>{"setSimulateTypingEnabled true"}));
}

TEST_F(TappelinSettingsPageTest, ToggleShortcutTransitions) {
    // Each step is one user action, so a case reads as a short script from the starting state to
    // the expected result.
    enum class Step { focus, capture, captureAgain, cancelCapture, confirm, cancelPending, reset };
    struct Case {
        const char* name;
        bool startsSaved;
        std::vector<Step> steps;
        std::optional<keyvarn::ShortcutKey> stored;
        int posts;
        std::optional<keyvarn::ShortcutKey> shown;
        bool recording, pending;
    };
    using S = Step;
    // A capture is shown at once but stored only on confirm. With commandK saved, capturing
    // rightCommandJ shows J while K stays stored and nothing is posted; cancelling brings K back.
    // Until it is settled, the page counts as both recording and pending. With two captures, J is
    // replaced by K, so confirm stores K and posts once. Clearing needs no confirmation.
    const Case cases[] = {
        {"focus records", false, {S::focus}, std::nullopt, 0, std::nullopt, true, false},
        {"a capture waits for confirmation", true, {S::focus, S::capture}, commandK, 0, rightCommandJ, true, true},
        {"confirm stores and posts once", false, {S::focus, S::capture, S::confirm}, rightCommandJ, 1, rightCommandJ, false, false},
        {"a second capture replaces the first", false, {S::focus, S::capture, S::captureAgain, S::confirm}, commandK, 1, commandK, false, false},
        {"cancel stores nothing and shows the old one", true, {S::focus, S::capture, S::cancelPending}, commandK, 0, commandK, false, false},
        {"the recorder's cancel drops the capture", true, {S::focus, S::capture, S::cancelCapture}, commandK, 0, commandK, false, false},
        {"clear removes and posts once", true, {S::reset}, std::nullopt, 1, std::nullopt, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The stored shortcut outlives each case's page, so it is removed before the case plants
        // its own or starts with none.
        mirelunestorage::StorageKeys.tappelinToggleShortcut.reset(defaults());
        if (c.startsSaved) {
            const auto text = storedForm(commandK);
            StorageKeys.tappelinToggleShortcut.write(base::Bytes(text.begin(), text.end()), defaults());
        }
        // Posts from the case before are dropped, so the count below covers this case's steps
        // alone.
        spy_.posts.clear();
        Page page(model(), defaults());
        for (const auto step : c.steps) switch (step) {
            case S::focus: page.shortcutField().tapKeycapArea(); break;
            case S::capture: page.captureShortcut(rightCommandJ); break;
            case S::captureAgain: page.captureShortcut(commandK); break;
            // The comma keeps both calls under one label, in order: recording is switched off
            // through the binding, then the capture is cancelled.
            case S::cancelCapture: page.recordingBinding().set(false), page.cancelCapture(); break;
            case S::confirm: page.shortcutField().clickConfirm(); break;
            case S::cancelPending: page.shortcutField().clickCancel(); break;
            case S::reset: page.shortcutField().clickClear(); break;
            }
        // The comparison is on the stored text, so it covers the written form and also tells an
        // absent key from a present one.
        EXPECT_EQ(storedShortcut(), c.stored ? std::optional(storedForm(*c.stored)) : std::nullopt);
        EXPECT_EQ(static_cast<int>(spy_.posts.size()), c.posts);
        EXPECT_EQ(page.shortcutField().hotkey, c.shown);
        EXPECT_EQ(page.isRecordingToggleShortcut(), c.recording);
        EXPECT_EQ(page.isPendingConfirmation(), c.pending);
    }
}

TEST_F(TappelinSettingsPageTest, NavigationTitleIsLookedUpOnce) {
    EXPECT_EQ(TappelinSettingsNavigation::icon, std::string("keyboard.macwindow"));
    // This lookup has to come before the table is replaced, since it fixes the title that the
    // later call is compared with.
    const std::string first = TappelinSettingsNavigation::title();
    EXPECT_EQ(first, "On-Screen Keyboard");
    platform::testing::TemporaryDirectory resources;
    std::filesystem::create_directories(resources.path() / "TappelinSettings");
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before the localizer reads it.
    std::ofstream(resources.path() / "TappelinSettings" / "Localizable.json") << R"({"Navigation.TappelinTitle": "Keys"})";
    platform::testing::ScopedEnvironment override("MIRELUNE_RESOURCES_DIR", resources.path().string());
    // The localizer may still hold the table it has loaded; the reset makes it read again, now
    // from the temporary directory.
    base::Localizer::resetForTesting();
    EXPECT_EQ(base::Localizer::string("TappelinSettings", "Navigation.TappelinTitle"), "Keys") << "the table did change";
    EXPECT_EQ(TappelinSettingsNavigation::title(), first);
    EXPECT_EQ(TappelinSettingsNavigation::icon, std::string("keyboard.macwindow"));
    // Drops the temporary table, which later tests in the same process could otherwise still be
    // reading.
    base::Localizer::resetForTesting();
}

}  // namespace
}  // namespace tappelinsettings::testing
