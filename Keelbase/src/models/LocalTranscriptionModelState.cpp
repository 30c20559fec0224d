/*
 * Builds a state from just a model ID and an optional download path, leaving the other fields at
 * their defaults.
 */
#include <keelbase/models/LocalTranscriptionModelState.h>

#include <base/JsonCoding.h>

namespace keelbase {

LocalTranscriptionModelState LocalTranscriptionModelState::missing(std::string modelID, std::optional<std::string> downloadPath) {
    LocalTranscriptionModelState state;
    state.modelID = std::move(modelID);
    state.downloadPath = std::move(downloadPath);
    return state;
}

}  // namespace keelbase
