#include "DashboardTestSupport.h"

#include <mirelunefeature/DashboardSystemActions.h>

#include <platform/AudioHardware.h>

namespace mirelunefeature {
namespace {

using platform::AudioHardware;
using platform::AudioPropertyAddress;
using platform::EventTap;
using platform::TapEvent;
using testing::DashboardHarness;

constexpr AudioPropertyAddress defaultOutput{AudioHardware::defaultOutputDevice, AudioHardware::globalScope, 0};
constexpr AudioPropertyAddress outputMute{AudioHardware::mute, AudioHardware::outputScope, 0};

TapEvent volumeKey(std::int64_t keyType) {
    return {.type = TapEvent::systemDefined, .subtype = 8, .data1 = keyType << 16 | 0xA00, .data2 = -1};
}

class DashboardSystemActionsWiringTest : public ::testing::Test {
protected:
    DashboardHarness harness;
    MireluneDashboardModel& dashboard = harness.dashboard();
};

TEST_F(DashboardSystemActionsWiringTest, CreationSetsUpOneVolumeKeyTap) {
    harness.settle();
    dashboard.loadIfNeeded();
    dashboard.useConnectedRemote();
    harness.settle();
    const std::vector<EventTap::Request> expected = {{EventTap::Location::hid, EventTap::Placement::headInsert, EventTap::Mode::active,
                                                      EventTap::maskBit(TapEvent::systemDefined)}};
    EXPECT_EQ(harness.eventTaps.requests(), expected);
    EXPECT_EQ(harness.eventTaps.enabledTapCount(), 1u);
    EXPECT_EQ(harness.eventTaps.interceptions(), std::vector<bool>{false});
}

TEST_F(DashboardSystemActionsWiringTest, TheTapReadsTheKeyboardFlagTheDashboardWrites) {
    using Verdict = EventTap::Verdict;
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown);
        dashboard.setTappelinActive(shown);
        EXPECT_EQ(dashboard.mirrors()->isTappelinActive(), shown);
        EXPECT_EQ(dashboard.systemActions().isTappelinActiveBackground(), shown);
        EXPECT_EQ(harness.eventTaps.post(volumeKey(0)), std::vector<Verdict>{shown ? Verdict::drop : Verdict::pass});
    }
    // The keys go to the tap while the keyboard shows and come back once it hides.
    EXPECT_EQ(harness.eventTaps.interceptions(), (std::vector<bool>{false, true, false}));
}

TEST_F(DashboardSystemActionsWiringTest, DictationMutesTheDashboardsOutputAndRestoresIt) {
    harness.audioHardware->define(AudioHardware::systemObject, defaultOutput, 5);
    harness.audioHardware->define(5, outputMute, 0);
    dashboard.muteSystemAudioForDictation();
    EXPECT_EQ(harness.audioHardware->value(5, outputMute), 1u);
    dashboard.restoreSystemAudioAfterDictation();
    EXPECT_EQ(harness.audioHardware->value(5, outputMute), 0u);
    EXPECT_EQ(dashboard.systemActions().savedSystemAudioOutputSnapshot(), std::nullopt);
}

}  // namespace
}  // namespace mirelunefeature
