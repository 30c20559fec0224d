#include <keelbase/LocalTranscriptionModelState.h>

#include <base/JsonCoding.h>

namespace keelbase {

LocalTranscriptionModelState LocalTranscriptionModelState::missing(std::string modelID, std::optional<std::string> downloadPath) {
    LocalTranscriptionModelState state;
    state.modelID = std::move(modelID);
    state.downloadPath = std::move(downloadPath);
    return state;
}

void to_json(base::Json& json, const LocalTranscriptionModelState& value) { base::encodeFields(json, value); }
void from_json(const base::Json& json, LocalTranscriptionModelState& value) { base::decodeFields(json, value); }

}  // namespace keelbase
