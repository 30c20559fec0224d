#pragma once

#include <memory>

namespace sonatra {
class RealtimeTranscriptionCapture;
}

namespace mirelunefeature {

class MireluneDashboardModel;

namespace voicerequest {

// The step both cancels of a running request share once it has no id: clears the capture's
// flags, input sources and delivery target, the remote's pending finish and button state, the
// collected frames and the streaming session with its partial-text task, and sets the execution
// state idle, in that order. The session it took is handed back for the caller to cancel after
// its own teardown.
std::shared_ptr<sonatra::RealtimeTranscriptionCapture> releaseRequestCapture(MireluneDashboardModel& dashboard);

}  // namespace voicerequest
}  // namespace mirelunefeature
