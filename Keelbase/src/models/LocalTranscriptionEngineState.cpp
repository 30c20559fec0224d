/*
 * Provides one shared constant for the unloaded engine state, built on the first call and returned
 * by reference.
 */
#include <keelbase/models/LocalTranscriptionEngineState.h>

#include <base/JsonCoding.h>

namespace keelbase {

const LocalTranscriptionEngineState& LocalTranscriptionEngineState::unloaded() {
    static const LocalTranscriptionEngineState state{LocalTranscriptionEnginePhase::unloaded(), {}, std::nullopt};
    return state;
}

}  // namespace keelbase
