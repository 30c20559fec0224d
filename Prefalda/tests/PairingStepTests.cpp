/*
 * Checks the pairing step and what follows it: how the connected remote is named, what the closing
 * summary ticks off, how the optional installations are presented and how installing them behaves.
 * The remote's texts and the rows follow directly from their inputs, while the summary uses
 * statuses cached by the view and refreshed by the poll. Installs are asynchronous: they are
 * started on the view, answered by the fake model, held back on request with installsWait and
 * delivered through the event loop, which settles runs.
 */
#include "OnboardingFixture.h"

#include <prefalda/EnhanceYourSetupSection.h>
#include <prefalda/PrefaldaModelProtocol.h>

#include <base/Localizer.h>

namespace {

using namespace prefalda;
using platform::Duration;
using platform::SpeechRecognizerAuthorizationStatus;
using Strings = std::vector<std::string>;

// Expected texts are looked up by key, so the tests compare which text is chosen and not its
// wording.
std::string text(std::string_view key) { return base::Localizer::string("Prefalda", key); }

// Fills in just the identifier and the name, the fields by which these tests match and label a
// scan entry; the rest keeps its defaults.
keelbase::BluetoothRemoteDevice scanned(const base::UUID& id, std::string name) {
    keelbase::BluetoothRemoteDevice device;
    device.id = id;
    device.name = std::move(name);
    return device;
}

class PairingStepTest : public prefalda::testing::OnboardingFixture {};

TEST_F(PairingStepTest, TheConnectedRemoteIsNamedAndDescribed) {
    const base::UUID id = *base::UUID::fromString("3f2504e0-4f89-11d3-9a0c-0305e82c3301");
    // A remote of the system's central: its identifier stands for the address BlueZ has.
    const base::UUID bluezID = *base::UUID::fromString("00000000-0000-0000-0000-aabbccddeeff");
    const std::string address = text("Onboarding.RemoteAddressLabel") + ": ";
    struct Case {
        const char* name;
        std::optional<keelbase::RemoteDeviceInfo> device;
        std::optional<base::UUID> connectedID;
        std::vector<keelbase::BluetoothRemoteDevice> scan;
        std::optional<std::string> loggerAddress;
        bool paired;
        std::string shownName, addressText, statusText;
    };
    // Name: the system device wins, then the scan entry with the connected identifier, then the
    // default name. Address: a logger address that is not empty wins, then the identifier, then
    // the "unavailable" text. The first case has a scan entry but no connected identifier, so
    // "Living Room" is not used. The status says system HID whenever a system device is present,
    // even beside a Bluetooth one, and BLE otherwise.
    const Case cases[] = {
        {"nothing connected", std::nullopt, std::nullopt, {scanned(id, "Living Room")}, "AA:BB", false, text("Onboarding.DefaultRemoteName"),
         address + "AA:BB", text("Onboarding.ConnectedBLEStatus")},
        {"a system device only", keelbase::RemoteDeviceInfo{"Den Remote", 80}, std::nullopt, {}, std::nullopt, true, "Den Remote",
         text("Onboarding.RemoteAddressUnavailable"), text("Onboarding.ConnectedSystemHIDStatus")},
        {"an identifier without a scan entry", std::nullopt, id, {}, std::nullopt, true, text("Onboarding.DefaultRemoteName"),
         address + "3F2504E0-4F89-11D3-9A0C-0305E82C3301", text("Onboarding.ConnectedBLEStatus")},
        {"an identifier with its scan entry", std::nullopt, id, {scanned(base::UUID::random(), "Other"), scanned(id, "Kitchen")}, std::nullopt,
         true, "Kitchen", address + "3F2504E0-4F89-11D3-9A0C-0305E82C3301", text("Onboarding.ConnectedBLEStatus")},
        {"a remote BlueZ found", std::nullopt, bluezID, {scanned(bluezID, "Kitchen")}, std::nullopt, true, "Kitchen",
         address + "AA:BB:CC:DD:EE:FF", text("Onboarding.ConnectedBLEStatus")},
        {"an empty logger address", std::nullopt, id, {}, "", true, text("Onboarding.DefaultRemoteName"),
         address + "3F2504E0-4F89-11D3-9A0C-0305E82C3301", text("Onboarding.ConnectedBLEStatus")},
        {"both present", keelbase::RemoteDeviceInfo{"Den Remote", std::nullopt}, id, {scanned(id, "Kitchen")}, "F0:12:34", true, "Den Remote",
         address + "F0:12:34", text("Onboarding.ConnectedSystemHIDStatus")},
    };
    // One view serves all cases and never appears, so no poll runs between them: these texts must
    // be worked out from the model at each call and not from cached statuses.
    auto view = makeView();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model.script([&](auto& values) {
            values.connectedDevice = c.device;
            values.connectedBluetoothDeviceID = c.connectedID;
            values.bluetoothDevices = c.scan;
            values.packetLoggerRemoteAddress = c.loggerAddress;
        });
        EXPECT_EQ(view->isSiriRemotePaired(), c.paired);
        EXPECT_EQ(view->connectedSiriRemoteName(), c.shownName);
        EXPECT_EQ(view->connectedSiriRemoteAddressText(), c.addressText);
        EXPECT_EQ(view->connectedSiriRemoteStatusText(), c.statusText);
    }
}

TEST_F(PairingStepTest, TheSummaryShowsWhatIsInPlace) {
    using S = SpeechRecognizerAuthorizationStatus;
    struct Case {
        const char* name;
        PermissionStatus microphone;
        bool remote;
        std::vector<bool> lines;
    };
    // Restricted and not determined count as not in place, just like denied. The microphone is the
    // second line and the remote the fourth, and a missing one leaves the other lines ticked.
    const Case cases[] = {
        {"everything in place", PermissionStatus::granted, true, {true, true, true, true}},
        {"microphone denied", PermissionStatus::denied, true, {true, false, true, true}},
        {"microphone restricted", PermissionStatus::restricted, true, {true, false, true, true}},
        {"microphone not determined", PermissionStatus::notDetermined, true, {true, false, true, true}},
        {"no remote", PermissionStatus::granted, false, {true, true, true, false}},
    };
    services.speech->setAuthorization(S::authorized);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model.script([&](auto& values) {
            values.microphonePermissionStatus = c.microphone;
            values.connectedDevice = c.remote ? std::optional(keelbase::RemoteDeviceInfo{"Remote", 50}) : std::nullopt;
        });
        auto view = makeView();
        // Appearing fills the cached statuses the summary is built from, so the model has to be
        // scripted before this.
        view->appear();
        const auto summary = view->finishedSummary();
        ASSERT_EQ(summary.size(), 4u);
        EXPECT_EQ(summary[0].label, text("Onboarding.PermissionsAccessibilityTitle"));
        EXPECT_EQ(summary[3].label, text("Onboarding.StepPairSiriRemoteTitle"));
        std::vector<bool> shown;
        for (const auto& line : summary) shown.push_back(line.isOK);
        EXPECT_EQ(shown, c.lines);
        view->disappear();
    }
}

TEST_F(PairingStepTest, ARevokedAccessibilityShowsOnTheNextPoll) {
    auto view = makeView();
    view->appear();
    // Asserts the starting point, since a line that was never ticked would make the last check
    // meaningless.
    ASSERT_TRUE(view->finishedSummary()[0].isOK);
    services.accessibility->trusted = false;
    EXPECT_TRUE(view->finishedSummary()[0].isOK) << "the step shows the cached status until the poll";
    scheduler.advance(Duration(1.0));
    EXPECT_FALSE(view->finishedSummary()[0].isOK);
    view->disappear();
}

TEST_F(PairingStepTest, RowsShowTheirFourStates) {
    struct Case {
        bool installed, installing;
        InstallationRow::State state;
    };
    // The two flags are independent: an install that runs while the component is already there is
    // a reinstall, not a first install.
    const Case cases[] = {{false, false, InstallationRow::State::available},
                          {false, true, InstallationRow::State::installing},
                          {true, false, InstallationRow::State::installed},
                          {true, true, InstallationRow::State::reinstalling}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.state));
        // Both components get the same pair of flags, so the two rows must end up in the same
        // state and one loop can check them.
        const auto rows = EnhanceYourSetupSection{c.installed, c.installed, c.installing, c.installing}.rows();
        ASSERT_EQ(rows.size(), 2u);
        for (const InstallationRow& row : rows) {
            EXPECT_EQ(row.state(), c.state);
            // Title, body and badge follow the installed flag alone, so they do not change while a
            // reinstall runs; the button follows the installing flag.
            EXPECT_EQ(row.title(), c.installed ? row.installedTitle : row.notInstalledTitle);
            EXPECT_EQ(row.body(), c.installed ? row.installedBody : row.notInstalledBody);
            // A component that is not installed is labelled optional, not missing, since nothing
            // here blocks the onboarding.
            EXPECT_EQ(row.statusBadgeText(), text(c.installed ? "Onboarding.PermissionsStatusGranted" : "Onboarding.OptionalWordFallback"));
            EXPECT_EQ(row.installButtonTitle(), c.installing ? row.installingButtonTitle : row.primaryButtonTitle);
            EXPECT_EQ(row.isInstallButtonEnabled(), !c.installing);
            if (c.installed) {
                EXPECT_EQ(row.symbol, "checkmark.shield.fill");
            }
        }
    }
}

TEST_F(PairingStepTest, EachRowHasItsOwnKeysColourAndSymbol) {
    struct Case {
        const char* symbol;
        const char* notInstalledTitle;
        const char* installedTitle;
        const char* button;
        const char* installing;
        const char* reinstall;
    };
    // Linux has no Bluetooth logging profile, so no row offers one.
    const Case cases[] = {
        {"hammer.circle.fill", "Onboarding.PacketLoggerRequiredTitle", "Onboarding.PacketLoggerInstalledTitle",
         "Onboarding.InstallPacketLoggerButton", "Onboarding.InstallingHelperStatus", "Onboarding.ReinstallHelperButton"},
        {"mic.circle.fill", "Onboarding.AudioDriverRequiredTitle", "Onboarding.AudioDriverInstalledTitle", "Onboarding.InstallAudioDriverButton",
         "Onboarding.InstallingAudioDriverStatus", "Onboarding.ReinstallAudioDriverButton"},
    };
    // A default section has nothing installed. That matters for the symbols, because an installed
    // row swaps its own for the checkmark shield.
    const auto rows = EnhanceYourSetupSection{}.rows();
    ASSERT_EQ(rows.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(cases[i].symbol);
        EXPECT_EQ(rows[i].symbol, cases[i].symbol);
        EXPECT_EQ(rows[i].notInstalledTitle, text(cases[i].notInstalledTitle));
        EXPECT_EQ(rows[i].installedTitle, text(cases[i].installedTitle));
        EXPECT_EQ(rows[i].primaryButtonTitle, text(cases[i].button));
        EXPECT_EQ(rows[i].installingButtonTitle, text(cases[i].installing));
        EXPECT_EQ(rows[i].reinstallButtonTitle, text(cases[i].reinstall));
    }
    // The accent colour is shared by both rows; the symbol and the texts are what tell them apart.
    EXPECT_EQ(rows[0].accentColor, rows[1].accentColor);
}

// Starts each test with a view that has appeared and is polling, and ends it by letting held
// installs finish. Tests compare the view's whole installation state at once through flags, so a
// flag that changes by mistake shows up as well.
class InstallActionTest : public PairingStepTest {
protected:
    void SetUp() override {
        PairingStepTest::SetUp();
        view = makeView();
        view->appear();
    }
    void TearDown() override {
        // Held installs are released first and the event loop is then run, so their answers arrive
        // while the view and the model still exist. The view is told to disappear last, which
        // needs a view to be there even if the test has dropped its own.
        model.releaseInstalls();
        settles([] { return true; });
        view->disappear();
    }
    struct Flags {
        // The two groups differ in order: profile, helper, driver for the running installs, but
        // helper, driver, profile for the installed ones. Brace lists in the tests depend on it,
        // and as the fields are all bool a swap would still compile.
        bool installingProfile, installingHelper, installingDriver, helperInstalled, driverInstalled, profileInstalled;
        friend bool operator==(const Flags&, const Flags&) = default;
    };
    Flags flags() const {
        return {view->isInstallingProfile(), view->isInstallingHelper(), view->isInstallingDriver(), view->isHelperInstalled(),
                view->isAudioDriverInstalled(), view->isBluetoothProfileInstalled()};
    }
    std::unique_ptr<OnboardingView> view;
};

TEST_F(InstallActionTest, SuccessMarksTheHelperAndTheDriverButNeverTheProfile) {
    view->installBluetoothProfileAction();
    view->installHelperAction();
    view->installDriverAction();
    // Each install clears its own flag when it ends, so the wait covers all three before the
    // result is compared.
    ASSERT_TRUE(settles([&] { return !view->isInstallingProfile() && !view->isInstallingHelper() && !view->isInstallingDriver(); }));
    // Success sets the helper and the driver to installed at once, without waiting for a poll. The
    // profile stays false, so it becomes true just when the model reports it, as the end of the
    // test shows.
    EXPECT_EQ(flags(), (Flags{false, false, false, true, true, false}));
    EXPECT_EQ(view->errorMessage(), std::nullopt);
    EXPECT_EQ(model.calls(true), (Strings{"installBluetoothProfile", "installPacketLoggerHelper", "installAudioDriver"}));

    // The poll writes what the model reports, over the success writes.
    scheduler.advance(Duration(1.0));
    // The fake's installs do not change the statuses it reports, so the poll reads false for both
    // and takes the two marks back.
    EXPECT_EQ(flags(), (Flags{false, false, false, false, false, false}));
    model.script([](auto& values) { values.isBluetoothProfileInstalled = true; });
    scheduler.advance(Duration(1.0));
    EXPECT_TRUE(view->isBluetoothProfileInstalled());
}

TEST_F(InstallActionTest, AFailureShowsItsDescriptionAndStartingAnInstallClearsIt) {
    model.script([](auto& values) { values.installAudioDriverFailure = "The installer needs the administrator's password."; });
    view->installDriverAction();
    ASSERT_TRUE(settles([&] { return !view->isInstallingDriver(); }));
    EXPECT_EQ(view->errorMessage(), "The installer needs the administrator's password.");
    // A failed install must not leave the mark that success would set.
    EXPECT_FALSE(view->isAudioDriverInstalled());

    // Holds the next install open. Otherwise it could end before the checks, and the cleared
    // message and the running flag could not be seen; TearDown releases it.
    model.script([](auto& values) { values.installsWait = true; });
    view->installHelperAction();
    EXPECT_EQ(view->errorMessage(), std::nullopt);
    EXPECT_TRUE(view->isInstallingHelper());
}

TEST_F(InstallActionTest, TwoComponentsRunAtOnceAndTheLastFailureWins) {
    model.script([](auto& values) {
        values.installsWait = true;
        values.installPacketLoggerHelperFailure = "helper failed";
        values.installAudioDriverFailure = "driver failed";
    });
    view->installHelperAction();
    view->installDriverAction();
    // Neither install blocks the other, as the lock is per component.
    EXPECT_EQ(flags(), (Flags{false, true, true, false, false, false}));
    model.releaseInstalls();
    ASSERT_TRUE(settles([&] { return !view->isInstallingHelper() && !view->isInstallingDriver(); }));
    // Both failures are written to the one errorMessage, so the later replaces the earlier.
    // Released together, the driver's comes second, in the order the installs were started.
    EXPECT_EQ(view->errorMessage(), "driver failed");
}

TEST_F(InstallActionTest, AReinstallWhileTheSameInstallRunsIsIgnored) {
    model.script([](auto& values) {
        values.installsWait = true;
        values.isPacketLoggerHelperInstalled = true;
    });
    // This poll brings the installed status into the view, so the calls below are reinstalls. An
    // installed component must not shut the action; a running install must.
    scheduler.advance(Duration(1.0));
    view->installHelperAction();
    view->installHelperAction();
    // The second call leaves no trace in the model while the first is still held.
    EXPECT_EQ(model.calls(true), (Strings{"installPacketLoggerHelper"}));
    model.releaseInstalls();
    ASSERT_TRUE(settles([&] { return !view->isInstallingHelper(); }));
    view->installHelperAction();
    // The calls are not cleared in between, so two entries mean the held install plus the one
    // started after it ended. The ignored call was dropped, not queued, or there would be a third.
    EXPECT_EQ(model.calls(true), (Strings{"installPacketLoggerHelper", "installPacketLoggerHelper"}));
}

TEST_F(InstallActionTest, AnInstallThatEndsAfterTheAssistantIsGoneTouchesNothing) {
    model.script([](auto& values) { values.installsWait = true; });
    view->installDriverAction();
    view->disappear();
    // Destroys the view while its install is still held by the model, so the answer released next
    // has no view left to write to.
    view.reset();
    model.releaseInstalls();
    // The condition is true from the start; the point is the pass through the event loop, which
    // delivers the late answer while the test is still watching.
    EXPECT_TRUE(settles([] { return true; }));
    // TearDown calls disappear through this pointer, so it needs a view again.
    view = makeView();
}

}  // namespace
