/*
 * Describes the progress of a voice request as a value that can be compared, copied and walked by
 * field name. Each text has a member of its own, so storing a later one leaves the earlier ones
 * readable.
 */
#pragma once

#include <keelbase/presentation/VoiceCaptureStage.h>

#include <base/Fields.h>
#include <base/Json.h>

#include <cstddef>
#include <optional>
#include <string>

namespace keelbase {

// Where a voice request stands, with the texts produced so far.
struct SonatraExecutionState {
    // Has no initialiser here, unlike the optionals, which start absent; idle() yields a value
    // with the stage set.
    VoiceCaptureStage stage;
    std::optional<std::string> recognizedText;
    std::optional<std::string> cleanedText;
    std::optional<std::string> postProcessedText;
    std::optional<std::string> partialText;
    std::optional<std::string> selectedProviderID;
    std::optional<std::string> selectedModelID;
    std::optional<std::string> lastError;

    // Stage idle, no texts.
    static SonatraExecutionState idle();

    friend bool operator==(const SonatraExecutionState&, const SonatraExecutionState&) = default;
};

}  // namespace keelbase

template <>
struct base::Fields<keelbase::SonatraExecutionState> {
    using R = keelbase::SonatraExecutionState;
    // The strings are separate from the member names, so renaming a member does not change its
    // key.
    static constexpr std::tuple list{
        Field{"stage", &R::stage},
        Field{"recognizedText", &R::recognizedText},
        Field{"cleanedText", &R::cleanedText},
        Field{"postProcessedText", &R::postProcessedText},
        Field{"partialText", &R::partialText},
        Field{"selectedProviderID", &R::selectedProviderID},
        Field{"selectedModelID", &R::selectedModelID},
        Field{"lastError", &R::lastError},
    };
};
