#pragma once

namespace tappelin {

// The stage of the remote-battery reveal on the space bar, stepped by the dashboard.
enum class BatterySequenceState { idle, halo, shrinking, batteryDisplay };

}  // namespace tappelin
