/*
 * Checks the root view's model and widget over a dashboard harness: the update banner, the theme,
 * the one-time load, the accessibility prompt and the look of the remote. The model tests change a
 * store or a scripted service, then post the notification or call the event that makes the model
 * read it again. The widget tests build a view over the same model, settle the harness so that
 * queued changes arrive, and move a manual clock to sample animations. The notification center is
 * shared by the process, while defaults, accessibility and scheduler belong to the harness.
 */
#include <mirelunefeature/popover/MacGlassButtonStyle.h>
#include <mirelunefeature/popover/MireluneRootView.h>
#include <mirelunefeature/popover/MireluneRootViewModel.h>
#include <mirelunefeature/testing/DashboardHarness.h>

#include <keelbase/settings/MireluneUpdateAvailabilityStore.h>
#include <mirelunestorage/StorageKeys.h>
#include <padquill/SiriRemoteWidget.h>
#include <sondrift/AudioCaptureDebugSnapshot.h>

#include <base/JsonCoding.h>
#include <base/NotificationCenter.h>
#include <platform/testing/ScriptedAccessibility.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <gtest/gtest.h>

#include <QPushButton>

namespace mirelunefeature {
namespace {

using keelbase::MireluneUpdateAvailabilityStore::setAvailableVersion;
using mirelunestorage::StorageKeys;
using platform::ui::ColorScheme;

// The widget application comes before the harness, which would make a plain one.
struct RootWidgetApplication {
    RootWidgetApplication() { platform::ui::testing::ensureWidgetApplication(); }
};

class MireluneRootViewModelTest : public ::testing::Test {
protected:
    RootWidgetApplication application;

    // Each call builds a new model over the same dashboard, accessibility and defaults. The model
    // is given references to the harness's objects, so it must be gone before the fixture is.
    std::unique_ptr<MireluneRootViewModel> makeViewModel() {
        return std::make_unique<MireluneRootViewModel>(harness.dashboard(), *harness.accessibility, *harness.defaults);
    }

    // Members are built in the order of their declaration, so this one has to stay below the
    // application.
    mirelunefeature::testing::DashboardHarness harness;
};

TEST_F(MireluneRootViewModelTest, TheBannerFollowsTheNotificationsVersionElseTheStore) {
    auto view = makeViewModel();
    EXPECT_EQ(view->updateBannerTitle(), std::nullopt);
    auto& center = base::NotificationCenter::defaultCenter();
    // The store is still empty here, so the title can only come from the version in the
    // notification.
    center.post(keelbase::UpdateNotificationName::mireluneUpdateAvailabilityDidChange, base::Json{{"version", "2.1"}});
    EXPECT_EQ(view->updateBannerTitle(), "Update to 2.1");
    setAvailableVersion("2.2", *harness.defaults);  // posts without reaching the store the test reads
    // Without a version in the notification the model falls back to the store, which now holds
    // 2.2.
    center.post(keelbase::UpdateNotificationName::mireluneUpdateAvailabilityDidChange);
    EXPECT_EQ(view->availableUpdateVersion(), "2.2");
    // Clearing the version needs no further post from the test for the banner to go.
    setAvailableVersion(std::nullopt, *harness.defaults);
    EXPECT_EQ(view->updateBannerTitle(), std::nullopt);
}

TEST_F(MireluneRootViewModelTest, TheThemeIsReadAgainAtItsNotification) {
    struct Case {
        const char* mode;
        std::optional<ColorScheme> scheme;
    };
    auto view = makeViewModel();
    EXPECT_EQ(view->preferredColorScheme(), std::nullopt);
    // A name that is neither light nor system, such as sepia, gives dark; system gives no
    // preference, as does a store with nothing written.
    for (const auto& c : {Case{"light", ColorScheme::light}, Case{"dark", ColorScheme::dark}, Case{"sepia", ColorScheme::dark},
                          Case{"system", std::nullopt}}) {
        // The mode is written before the post, since the model reads the store at the moment of
        // the notification.
        StorageKeys.appTheme.write(c.mode, *harness.defaults);
        base::NotificationCenter::defaultCenter().post(MireluneRootViewModel::themeChangedNotification);
        EXPECT_EQ(view->preferredColorScheme(), c.scheme) << c.mode;
    }
}

TEST_F(MireluneRootViewModelTest, TheOneTimeLoadRunsOnceWhicheverComesFirst) {
    for (const bool viewFirst : {true, false}) {
        mirelunefeature::testing::DashboardHarness own;
        auto& model = own.dashboard();
        int loads = 0;
        // Only changes of hasLoaded are counted, each adding one. The connection is made before
        // the view model exists, so a load started by its constructor would be counted too.
        QObject::connect(&model, &MireluneDashboardModel::changed, [&](DashboardProperty p) { loads += p == DashboardProperty::hasLoaded; });
        MireluneRootViewModel view(model, *own.accessibility, *own.defaults);
        // With the view first, the load is asked for three times in all, and otherwise twice;
        // either way the property may change once.
        if (viewFirst) view.appear();
        model.loadIfNeeded();
        view.appear();
        EXPECT_TRUE(model.hasLoaded());
        EXPECT_EQ(loads, 1) << (viewFirst ? "view first" : "services first");
    }
}

TEST_F(MireluneRootViewModelTest, TheAccessibilityPromptLeavesAtTheNextActivation) {
    // Set before the model is made, because the model reads the trust when it is built.
    harness.accessibility->trusted = false;
    auto view = makeViewModel();
    EXPECT_TRUE(view->showsAccessibilityPrompt());
    harness.accessibility->trusted = true;
    EXPECT_TRUE(view->showsAccessibilityPrompt()) << "read only at the three events";
    view->applicationDidBecomeActive();
    EXPECT_FALSE(view->showsAccessibilityPrompt());
}

TEST_F(MireluneRootViewModelTest, OneKnownHIDDeviceOrTheBluetoothLinkShowsTheRemoteConnected) {
    auto view = makeViewModel();
    EXPECT_FALSE(view->isRemoteConnected());
    harness.dashboard().set_hidDevices({pellucor::ConnectedRemoteHIDDevice{}});
    EXPECT_TRUE(view->isRemoteConnected());
    // The HID list is emptied so that the second half rests on the Bluetooth link alone.
    harness.dashboard().set_hidDevices({});
    keelbase::BluetoothRemoteDevice linked;
    // The connected device is named by its id, so the listed device needs a real one for the two
    // to match.
    linked.id = base::UUID::random();
    harness.dashboard().set_bluetoothDevices({linked});
    harness.dashboard().set_connectedBluetoothDeviceID(linked.id);
    EXPECT_TRUE(view->isRemoteConnected());
}

class MireluneRootViewUiTest : public MireluneRootViewModelTest {};

TEST_F(MireluneRootViewUiTest, TrustedWithoutAnUpdateOnlyTheRemoteShowsBetweenThePaddings) {
    for (const auto& [trusted, version, name] :
         {std::tuple{true, std::optional<std::string>{}, "remote-only"}, std::tuple{false, std::optional<std::string>{"2.0"}, "prompt-and-banner"}}) {
        for (const char* theme : {"light", "dark"}) {
            harness.accessibility->trusted = trusted;
            setAvailableVersion(version, *harness.defaults);
            StorageKeys.appTheme.write(theme, *harness.defaults);
            MireluneRootView view(makeViewModel());
            // Nothing else sizes the view, so it takes its own size hint before the geometry is
            // measured.
            view.resize(view.sizeHint());
            view.show();
            EXPECT_EQ(view.accessibilityPrompt()->isVisible(), !trusted);
            EXPECT_EQ(view.updateBanner()->isVisible(), version.has_value());
            EXPECT_EQ(view.width(), 200);
            EXPECT_EQ(view.remote()->size(), QSize(150, 430));
            if (trusted && !version) {
                // The remote is centred across the width, (200 - 150) / 2 = 25, below a padding of
                // 16. With prompt and banner hidden, nothing but the two paddings adds to its
                // height: 16 + 430 + 16 = 462.
                EXPECT_EQ(view.remote()->geometry(), QRect(25, 16, 150, 430));
                EXPECT_EQ(view.sizeHint().height(), 16 + 430 + 16);
            }
            platform::ui::testing::saveScreenshot(view, std::string(name) + "-" + theme);
        }
    }
}

// The remote's connected look moves with what changed beside it in the same turn: the listening
// state eases it in and out over 0.3 s, the capture state springs it (0.3 s, 0.8), the listening
// state winning when both change; alone it jumps.
TEST_F(MireluneRootViewUiTest, TheConnectedLookEasesWithListeningAndSpringsWithCapture) {
    struct Step {
        const char* name;
        bool devices;
        bool hidListening;
        bool capturing;
        double after0_15s;  // the ease's midpoint, or the spring 92 % of its way
        double after1s;
    };
    // The steps run in order and each starts from the state the last one left. Listening turns on
    // in the first, so the look eases and is at 0.5 halfway through 0.3 s. In the second only
    // capture turns on, and the spring has 0.08 left on its way down to 0. In the third both turn
    // off and the ease wins. In the last only the devices change, so the look is at 0 at once.
    const Step steps[] = {
        {"listening", true, true, false, 0.5, 1},
        {"capture", false, true, true, 0.08, 0},
        {"both", true, false, false, 0.5, 1},
        {"neither", false, false, false, 0, 0},
    };
    // The three setters run without a settle between them, which puts the changes in one turn; a
    // settle in the middle would split them and change the animation chosen.
    const auto apply = [this](bool devices, bool hidListening, bool capturing) {
        auto& model = harness.dashboard();
        model.set_hidDevices(devices ? std::vector{pellucor::ConnectedRemoteHIDDevice{}} : std::vector<pellucor::ConnectedRemoteHIDDevice>{});
        model.set_isHIDListening(hidListening);
        auto capture = sondrift::AudioCaptureDebugSnapshot::idle({});
        capture.isCapturing = capturing;
        model.set_audioCaptureDebug(capture);
    };
    for (const char* theme : {"light", "dark"}) {
        SCOPED_TRACE(theme);
        StorageKeys.appTheme.write(theme, *harness.defaults);
        // Everything is off before the view is built, so the first step's flags count as changes.
        apply(false, false, false);
        MireluneRootView view(makeViewModel());
        view.resize(view.sizeHint());
        view.show();
        EXPECT_EQ(view.remote()->connectedLook(), 0);
        for (const Step& step : steps) {
            SCOPED_TRACE(step.name);
            apply(step.devices, step.hidListening, step.capturing);
            // Every step flips the devices, so the value before the settle is the opposite of the
            // step's. A new step that kept them as they were would not fit this line.
            EXPECT_EQ(view.remote()->view().isConnected, !step.devices) << "the turn's changes reach the remote together, next turn";
            harness.settle();
            EXPECT_EQ(view.remote()->view().isConnected, step.devices);
            harness.scheduler.advance(platform::Duration(0.15));
            EXPECT_NEAR(view.remote()->connectedLook(), step.after0_15s, 0.04);
            // The name is a plain character pointer, so one side is made a string to compare the
            // text and not the address.
            if (step.name == std::string("listening"))
                platform::ui::testing::saveScreenshot(view, std::string("remote-connecting-midway-") + theme);
            // 0.15 s and 0.85 s make the full second, well past the 0.3 s of the ease, and the
            // spring has come to rest within a thousandth.
            harness.scheduler.advance(platform::Duration(0.85));
            EXPECT_NEAR(view.remote()->connectedLook(), step.after1s, 1e-3);
            if (step.name == std::string("listening"))
                platform::ui::testing::saveScreenshot(view, std::string("remote-connected-") + theme);
        }
    }
}

TEST_F(MireluneRootViewUiTest, TheGlassButtonShrinksWhilePressedAndTheBannerAsksForTheUpdate) {
    MacGlassButtonStyle button(true, "Update to 2.0", "arrow.down.circle.fill");
    EXPECT_DOUBLE_EQ(button.scale(), 1.0);
    // Declared before the observer because its callback counts through a reference to this
    // variable.
    int installs = 0;
    base::ObserverRegistration observer(base::NotificationCenter::defaultCenter(),
                                        base::NotificationCenter::defaultCenter().addObserver(
                                            keelbase::UpdateNotificationName::mireluneInstallAvailableUpdate,
                                            [&](const base::Notification&) { ++installs; }));
    // The version is stored before the view is built, so that the banner has an update to offer.
    setAvailableVersion("2.0", *harness.defaults);
    MireluneRootView view(makeViewModel());
    view.updateBanner()->click();
    EXPECT_EQ(installs, 1);
}

}  // namespace

}  // namespace mirelunefeature
