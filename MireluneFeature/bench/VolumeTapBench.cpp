/*
 * Times the volume tap's callback on one fixed event, with bindings, keyboard flag and test
 * services set up once before the timed loop.
 */
#include <mirelunefeature/DashboardSystemActions.h>
#include <mirelunefeature/dashboard/DashboardMirrors.h>

#include <padquillsettings/SiriRemoteKeyBindingManager.h>

#include <platform/testing/InMemoryDefaults.h>
#include <platform/testing/RecordingSyntheticInput.h>
#include <platform/testing/ScriptedWorkspace.h>
#include <platform/testing/SimulatedAudioHardware.h>

#include <benchmark/benchmark.h>

namespace {

// The tap judges every system-defined event of the desktop; a mute key while the keyboard shows
// costs the most: the mirror's lock and one binding lookup.
void BM_VolumeTapMuteWhileKeyboardShows(benchmark::State& state) {
    auto defaults = platform::testing::inMemoryDefaults();
    platform::testing::ScriptedWorkspace workspace;
    workspace.frontmost = platform::RunningApplication{"org.example.Editor", "Editor", 1};
    padquillsettings::SiriRemoteKeyBindingManager bindings(*defaults, workspace);
    bindings.addProfile("org.example.Editor");
    bindings.setAction(padquillsettings::RemoteAction::toggleTappelin(), keelbase::RemoteCommand::mute, "global");
    platform::testing::RecordingSyntheticInput input;
    platform::testing::SimulatedAudioHardware audio;
    mirelunefeature::DashboardMirrors mirrors;
    // Services holds references, so everything named here must be declared before the actions
    // object and outlive it. The tap factory can be null because the loop calls the callback
    // directly and setupVolumeEventTap() is never called.
    mirelunefeature::DashboardSystemActions actions({input, workspace, audio, nullptr, bindings, mirrors});
    actions.setTappelinActiveBackground(true);
    // The shift binds tighter than the OR, so data1 is 0x70A00: key type 7 in the upper half,
    // key-down state 0xA in the byte below.
    const platform::TapEvent mute{.type = platform::TapEvent::systemDefined, .subtype = 8, .data1 = 7 << 16 | 0xA00, .data2 = -1};
    for (auto _ : state) benchmark::DoNotOptimize(actions.volumeEventTapCallback(mute));
}
BENCHMARK(BM_VolumeTapMuteWhileKeyboardShows);

}  // namespace
