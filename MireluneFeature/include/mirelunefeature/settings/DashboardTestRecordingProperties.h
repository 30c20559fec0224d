#pragma once

#include <mirelunefeature/dashboard/DashboardTask.h>
#include <mirelunefeature/dashboard/Observed.h>

#include <sonatra/audio/PCMFrame.h>

#include <optional>
#include <vector>

namespace mirelunefeature {

// The microphone test's observable state, kept by DashboardTestRecording and re-exposed by the
// dashboard under the same names; rows as in MIRELUNE_DASHBOARD_PROPERTIES. Voice input appends
// the decoded blocks and their peaks while a recording runs.
#define MIRELUNE_TEST_RECORDING_PROPERTIES(X)                                                                            \
    X(stored, double, testRecordingPlaybackProgress, 0)                                                                  \
    X(stored, std::optional<DashboardTask>, playbackTimerTask, std::nullopt)                                             \
    X(stored, bool, isTestRecording, false)                                                                              \
    X(stored, std::vector<float>, testRecordingAmplitudes, {})                                                           \
    X(stored, std::vector<sonatra::PCMFrame>, testRecordingFrames, {})

// The microphone test, declared by DashboardTestRecording and forwarded by the dashboard: (result,
// name, parameters, arguments, qualifier). A recording takes every decoded block while it runs; its
// playback shows a progress from 0 to 1, updated every 30 ms, that returns to 0 100 ms after the end.
#define MIRELUNE_TEST_RECORDING_MEMBERS(X)                                                                               \
    X(void, startTestRecording, (), (), )                                                                                \
    X(void, stopTestRecording, (), (), )                                                                                 \
    X(void, playTestRecording, (), (), )                                                                                 \
    X(void, stopTestRecordingPlayback, (), (), )                                                                         \
    X(bool, hasTestRecording, (), (), const)                                                                             \
    X(bool, isTestRecordingPlaying, (), (), const)

}  // namespace mirelunefeature
