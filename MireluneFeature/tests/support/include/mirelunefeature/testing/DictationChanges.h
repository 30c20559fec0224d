#pragma once

#include <cstddef>

namespace mirelunefeature {
class MireluneDashboardModel;
}

namespace mirelunefeature::testing {

class DashboardHarness;

// The dashboard's changes during one dictation of about three seconds, as the pipeline makes
// them, with the main loop settled after each: the request starts recording, `snapshots` audio
// capture snapshots arrive (peak level and counters moving), the partial text grows in four steps
// whatever their count, the capture
// ends, the request transcribes, its texts, timings and recording land, it goes idle and its
// history entry is recorded (the `index`th, so each dictation adds a new one).
void playDictationChanges(DashboardHarness& harness, std::size_t index, std::size_t snapshots = 150);

}  // namespace mirelunefeature::testing
