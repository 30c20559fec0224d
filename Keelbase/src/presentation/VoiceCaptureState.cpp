/*
 * Returns a copy of one idle state that is built once.
 */
#include <keelbase/settings/SonatraExecutionState.h>

namespace keelbase {

SonatraExecutionState SonatraExecutionState::idle() {
    static const SonatraExecutionState state{VoiceCaptureStage::idle()};
    return state;
}

}  // namespace keelbase
