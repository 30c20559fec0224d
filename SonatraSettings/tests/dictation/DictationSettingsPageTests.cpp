/*
 * Checks the page's logic without a widget: ordering and selecting input devices, cleaning the
 * stored settings, handling drops and tracking microphone access. The table tests put each case
 * into the fake model and ask the same page again, so its answers must follow the model and not
 * what held when the page was built. The permission tests move the manual clock between steps,
 * because a page that has appeared notices changed access through a timed check, which ends with
 * disappear().
 */
#include "dictation/DictationFixtures.h"

#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

namespace sonatrasettings {
namespace {

using keelbase::AudioInputDevice;
using testing::systemMicrophone;
using testing::virtualMicrophone;

std::vector<std::string> uidsOf(const std::vector<AudioInputDevice>& devices) {
    std::vector<std::string> uids;
    for (const auto& device : devices) uids.push_back(device.uid);
    return uids;
}

class DictationSettingsPageTest : public ::testing::Test, protected testing::DictationFixture {};

TEST_F(DictationSettingsPageTest, OrdersTheSystemMicrophonesByThePriorityThenTheModel) {
    struct Case {
        const char* name;
        std::vector<std::string> priority;
        std::optional<std::string> selected;
        std::vector<std::string> expected;
    };
    // The order has two parts: the priority's uids that are present, each once, then the remaining
    // microphones in the model's order. The selection matters when the priority is empty: C
    // selected gives C, A, B with nothing stored, but B, A, C once B is in the priority.
    const std::vector<Case> cases = {
        {"no priority keeps the model's order", {}, std::nullopt, {"A", "B", "C"}},
        {"an empty priority lists the selected microphone first", {}, "C", {"C", "A", "B"}},
        {"a selected microphone that is absent changes nothing", {}, "Z", {"A", "B", "C"}},
        {"the priority's order comes first", {"C", "A"}, std::nullopt, {"C", "A", "B"}},
        {"absent uids are skipped", {"X", "B", "Y"}, std::nullopt, {"B", "A", "C"}},
        {"a priority wins over the selection", {"B"}, "C", {"B", "A", "C"}},
        {"a uid named twice is listed once", {"B", "B", "A"}, std::nullopt, {"B", "A", "C"}},
        {"the virtual microphone is never listed", {"com.mirelune.AudioDevice", "C"}, std::nullopt, {"C", "A", "B"}},
    };
    setDevices({virtualMicrophone(), systemMicrophone("A"), systemMicrophone("B"), systemMicrophone("C")});
    for (const auto& c : cases) {
        store(c.priority, c.selected);
        EXPECT_EQ(uidsOf(page().orderedTranscriptionInputDevices()), c.expected) << c.name;
    }
}

TEST_F(DictationSettingsPageTest, SelectsTheAutomaticRowTheStoredDeviceOrNoRow) {
    setDevices({systemMicrophone("A"), systemMicrophone("B")});
    struct Case {
        std::optional<std::string> selected;
        bool automatic, a, b;
    };
    // The stored uid "gone" matches no listed device, and the automatic row stays unselected too:
    // automatic means that no uid is stored, not that the stored one is missing.
    for (const Case& c : std::vector<Case>{{std::nullopt, true, false, false}, {"B", false, false, true}, {"gone", false, false, false}}) {
        store({}, c.selected);
        EXPECT_EQ(page().isAutoDetectingTranscriptionInputDevice(), c.automatic) << c.selected.value_or("nil");
        EXPECT_EQ(page().isSelected(systemMicrophone("A")), c.a) << c.selected.value_or("nil");
        EXPECT_EQ(page().isSelected(systemMicrophone("B")), c.b) << c.selected.value_or("nil");
    }
}

TEST_F(DictationSettingsPageTest, NamesTheAutomaticDeviceInTheAutomaticRow) {
    struct Case {
        const char* name;
        std::vector<AudioInputDevice> devices;
        std::string title, subtitle;
    };
    // A preferred system microphone names the row even when others stand before it, so B wins over
    // A. The virtual microphone is marked preferred too but does not count, so the second case
    // falls to Mic A, the first of the list, and the subtitle changes with it.
    const std::vector<Case> cases = {
        {"a preferred device", {systemMicrophone("A"), systemMicrophone("B", true)}, "Automatic (Mic B)",
         "Uses the system's default input, then the list below"},
        {"only other devices", {virtualMicrophone(), systemMicrophone("A"), systemMicrophone("B")}, "Automatic (Mic A)",
         "Uses the first available microphone of the list below"},
        {"no device", {virtualMicrophone()}, "Automatic", "Uses the system's default input, then the list below"},
    };
    for (const auto& c : cases) {
        setDevices(c.devices);
        EXPECT_EQ(page().automaticTranscriptionInputTitle(), c.title) << c.name;
        EXPECT_EQ(page().automaticTranscriptionInputSubtitle(), c.subtitle) << c.name;
    }
}

TEST_F(DictationSettingsPageTest, SanitizingTakesTheVirtualMicrophoneOutWritingOnlyWhenThatChangesSomething) {
    const std::string remote = virtualMicrophone().uid;
    struct Case {
        const char* name;
        bool virtualListed;
        std::vector<std::string> priority;
        std::optional<std::string> selected;
        std::vector<std::string> expectedPriority;
        std::optional<std::string> expectedSelected;
        std::size_t writes;
    };
    // Priority and selection are cleaned in one write, hence 1 even where both change. The removal
    // depends on the virtual microphone being in the device list: in the last case it is absent,
    // so its stored uid stays in both places and nothing is written.
    const std::vector<Case> cases = {
        {"the virtual microphone selected becomes automatic", true, {"A", remote}, remote, {"A"}, std::nullopt, 1},
        {"in the priority only", true, {remote, "A"}, "A", {"A"}, "A", 1},
        {"nothing of it stored", true, {"A"}, "A", {"A"}, "A", 0},
        {"without a virtual microphone nothing is touched", false, {remote}, remote, {remote}, remote, 0},
    };
    for (const auto& c : cases) {
        std::vector<AudioInputDevice> devices = {systemMicrophone("A")};
        if (c.virtualListed) devices.insert(devices.begin(), virtualMicrophone());
        setDevices(devices);
        store(c.priority, c.selected);
        // Read after setDevices and store, which from the second case on raise the counter
        // themselves.
        const auto before = (page(), settingsWrites());
        page().sanitizeTranscriptionInputSettings();
        EXPECT_EQ(model().sonatraSettings().transcriptionInputDevicePriority, c.expectedPriority) << c.name;
        EXPECT_EQ(model().sonatraSettings().selectedTranscriptionInputDeviceID, c.expectedSelected) << c.name;
        EXPECT_EQ(settingsWrites() - before, c.writes) << c.name;
    }
}

TEST_F(DictationSettingsPageTest, DropsReorderTheWholeListAndRefuseWhatIsNotAnotherListedRow) {
    struct Case {
        const char* name;
        std::vector<std::string> items;
        std::string row;
        bool accepted;
        std::vector<std::string> expected;
    };
    // A dragged uid ends at the index its target row had. A onto C goes from index 0 to 2 and
    // gives B, C, A; C onto A goes from 2 to 0 and gives C, A, B. So a drop going down lands below
    // the target and one going up lands above it.
    const std::vector<Case> cases = {
        {"A onto C lands below C", {"A"}, "C", true, {"B", "C", "A"}},
        {"C onto A takes A's place", {"C"}, "A", true, {"C", "A", "B"}},
        {"B onto A", {"B"}, "A", true, {"B", "A", "C"}},
        {"only the first item counts", {"A", "C"}, "B", true, {"B", "A", "C"}},
        {"B onto B is refused", {"B"}, "B", false, {"A", "B", "C"}},
        {"an unknown text is refused", {"elsewhere"}, "B", false, {"A", "B", "C"}},
        {"no items are refused", {}, "B", false, {"A", "B", "C"}},
    };
    setDevices({virtualMicrophone(), systemMicrophone("A"), systemMicrophone("B"), systemMicrophone("C")});
    for (const auto& c : cases) {
        store({"A", "B", "C"}, "B");
        // Stands for a drag hovering over the row; a refused drop must clear it just as an
        // accepted one does, and neither may touch the selection.
        dragOver_ = c.row;
        EXPECT_EQ(page().drop(c.items, c.row), c.accepted) << c.name;
        EXPECT_EQ(dragOver_, std::nullopt) << c.name;
        EXPECT_EQ(model().sonatraSettings().transcriptionInputDevicePriority, c.expected) << c.name;
        EXPECT_EQ(model().sonatraSettings().selectedTranscriptionInputDeviceID, "B") << c.name;
    }
}

TEST_F(DictationSettingsPageTest, TargetingLeavesANeighboursClaim) {
    setDevices({systemMicrophone("A"), systemMicrophone("B")});
    page().setDropTargeted("A", true);
    EXPECT_EQ(dragOver_, "A");
    // The new row can claim the target before the old one reports that the drag has left. B has
    // replaced A by then, so A's late false must not clear the state: a row gives up nothing but
    // its own claim.
    page().setDropTargeted("B", true);
    page().setDropTargeted("A", false);
    EXPECT_EQ(dragOver_, "B");
    page().setDropTargeted("B", false);
    EXPECT_EQ(dragOver_, std::nullopt);
}

TEST_F(DictationSettingsPageTest, TheAutomaticRowStoresTheShownOrderAndADeviceRowOnlyTheSelection) {
    setDevices({systemMicrophone("A"), systemMicrophone("B"), systemMicrophone("C")});
    // With an empty priority C stands first because it is selected. Clearing the selection alone
    // would bring the list back to A, B, C, so the shown order C, A, B is stored along with it.
    store({}, "C");
    page().selectAutomaticTranscriptionInputDevice();
    EXPECT_EQ(model().sonatraSettings().transcriptionInputDevicePriority, (std::vector<std::string>{"C", "A", "B"}));
    EXPECT_EQ(model().sonatraSettings().selectedTranscriptionInputDeviceID, std::nullopt);

    page().selectTranscriptionInputDevice(systemMicrophone("B"));
    EXPECT_EQ(model().sonatraSettings().transcriptionInputDevicePriority, (std::vector<std::string>{"C", "A", "B"}));
    EXPECT_EQ(model().sonatraSettings().selectedTranscriptionInputDeviceID, "B");
}

TEST_F(DictationSettingsPageTest, ShowsTheRemotesBatteryAndState) {
    struct Level {
        std::optional<int> reported;
        int shown;
        const char* symbol;
    };
    // The pairs 89 and 90, 39 and 40, 14 and 15 stand on either side of a change of symbol, the
    // higher number belonging to the upper band. A remote that reports no level is shown as 100.
    for (const auto& level : std::vector<Level>{{std::nullopt, 100, "battery.100"},
                                                {89, 89, "battery.75"},
                                                {90, 90, "battery.100"},
                                                {64, 64, "battery.50"},
                                                {40, 40, "battery.50"},
                                                {39, 39, "battery.25"},
                                                {15, 15, "battery.25"},
                                                {14, 14, "battery.0"}}) {
        model().update([&](auto& live) { live.siriRemoteBatteryLevel = level.reported; });
        EXPECT_EQ(page().batteryLevel(), level.shown);
        EXPECT_EQ(DictationSettingsPage::batterySymbolName(page().batteryLevel()), level.symbol) << level.shown;
    }

    struct Remote {
        bool virtualListed, connected;
        const char* title;
        const char* subtitle;
    };
    // A missing virtual microphone outranks the connection: the last remote is connected, yet its
    // subtitle says unavailable.
    for (const auto& remote : std::vector<Remote>{{true, true, "Mirelune Microphone", "Connected"},
                                                  {true, false, "Mirelune Microphone", "Waiting for Siri Remote"},
                                                  {false, true, "Mirelune Microphone", "Virtual microphone unavailable"}}) {
        // The new name tells the two sources of the title apart: a listed device gives its own
        // name, and the fixed title stands in when none is listed.
        auto device = virtualMicrophone();
        device.name = "Remote Route";
        setDevices(remote.virtualListed ? std::vector<AudioInputDevice>{device} : std::vector<AudioInputDevice>{});
        model().update([&](auto& live) { live.isSiriRemoteConnected = remote.connected; });
        EXPECT_EQ(page().remoteTitle(), remote.virtualListed ? "Remote Route" : remote.title);
        EXPECT_EQ(page().remoteSubtitle(), remote.subtitle);
    }
}

class DictationPermissionCardTest : public ::testing::Test, protected testing::DictationFixture {};

TEST_F(DictationPermissionCardTest, TheCardFollowsTheAccessWithinHalfASecondAnimated) {
    microphone_->setAuthorization(platform::MicrophoneAuthorization::denied);
    int changes = 0;
    page().setOnChange([&] { ++changes; });
    EXPECT_FALSE(page().isMicrophoneGranted());
    EXPECT_EQ(page().permissionCardPresence(), 1.0);
    page().appear();

    // The clock has to move before the page sees the new access. Within half a second its check
    // flips the granted state and starts the slide, which is over 1.5 seconds later.
    microphone_->setAuthorization(platform::MicrophoneAuthorization::authorized);
    scheduler_.advance(platform::Duration(0.5));
    EXPECT_TRUE(page().isMicrophoneGranted());
    EXPECT_TRUE(page().isPermissionCardAnimating());
    scheduler_.advance(platform::Duration(1.5));
    EXPECT_FALSE(page().isPermissionCardAnimating());
    EXPECT_NEAR(page().permissionCardPresence(), 0.0, 1e-3);

    const int settled = changes;
    scheduler_.advance(platform::Duration(2));
    EXPECT_EQ(changes, settled) << "equal answers change nothing";

    // An undetermined access counts as not granted, so the card slides back in.
    microphone_->setAuthorization(platform::MicrophoneAuthorization::notDetermined);
    scheduler_.advance(platform::Duration(0.5));
    EXPECT_FALSE(page().isMicrophoneGranted());
    scheduler_.advance(platform::Duration(1.5));
    EXPECT_NEAR(page().permissionCardPresence(), 1.0, 1e-3);

    page().disappear();
    microphone_->setAuthorization(platform::MicrophoneAuthorization::authorized);
    scheduler_.advance(platform::Duration(1));
    EXPECT_FALSE(page().isMicrophoneGranted()) << "the check stops with the page";
}

TEST_F(DictationPermissionCardTest, AppearingReadsTheAccessRefreshesTheRoutesAndSanitizes) {
    microphone_->setAuthorization(platform::MicrophoneAuthorization::denied);
    setDevices({virtualMicrophone(), systemMicrophone("A")});
    store({}, virtualMicrophone().uid);
    // Builds the page while access is still denied, so appear() has to read it again. The card
    // must then be at exactly 0 at once, whereas a change found by the timed check slides.
    page();
    microphone_->setAuthorization(platform::MicrophoneAuthorization::authorized);
    page().appear();
    EXPECT_TRUE(page().isMicrophoneGranted());
    EXPECT_EQ(page().permissionCardPresence(), 0.0) << "no slide for what was true when shown";
    EXPECT_EQ(model().callsNamed("refreshAudioRoutes").size(), 1u);
    EXPECT_EQ(model().sonatraSettings().selectedTranscriptionInputDeviceID, std::nullopt);
}

TEST_F(DictationPermissionCardTest, TheGrantButtonAsksOnceOffTheMainThread) {
    microphone_->setAuthorization(platform::MicrophoneAuthorization::denied);
    microphone_->answerAccessRequests(true);
    page().requestMicrophoneAccess();
    EXPECT_TRUE(platform::testing::eventually([&] { return microphone_->accessRequestCount() > 0; })) << "the request is made off the main thread";
    EXPECT_EQ(microphone_->accessRequestCount(), 1);
    // Access has been asked for, but the page has not appeared, so it still holds the denied state
    // it was built with. The appear() below reads the new one.
    EXPECT_FALSE(page().isMicrophoneGranted()) << "the outcome shows through the check";
    page().appear();
    EXPECT_TRUE(page().isMicrophoneGranted());
}

}  // namespace
}  // namespace sonatrasettings
