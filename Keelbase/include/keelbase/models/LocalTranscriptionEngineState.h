#pragma once

#include <keelbase/models/LocalTranscriptionEnginePhase.h>

#include <base/Fields.h>
#include <base/Json.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace keelbase {

// What the on-device engine store reports about loading and loaded models.
struct LocalTranscriptionEngineState {
    LocalTranscriptionEnginePhase phase;
    std::vector<std::string> loadedModelIDs;
    std::optional<std::string> lastError;

    // The state the engine store starts from: nothing loaded, no error.
    static const LocalTranscriptionEngineState& unloaded();

    friend bool operator==(const LocalTranscriptionEngineState&, const LocalTranscriptionEngineState&) = default;
};

}  // namespace keelbase

template <>
struct base::Fields<keelbase::LocalTranscriptionEngineState> {
    using R = keelbase::LocalTranscriptionEngineState;
    static constexpr std::tuple list{
        Field{"phase", &R::phase},
        Field{"loadedModelIDs", &R::loadedModelIDs},
        Field{"lastError", &R::lastError},
    };
};
