#pragma once

#include <keelbase/presentation/VoiceCapturePurpose.h>
#include <keelbase/settings/SonatraSettings.h>

#include <base/Fields.h>

#include <optional>
#include <string>

namespace mirelunefeature {

// What happens to a request's cleaned text: the prompt that rewrites it, whether the result is
// delivered, whether the request was a speech test, and the words that open its log line.
struct SonatraPostProcessingPlan {
    std::optional<std::string> targetPromptID;
    bool skipPostProcessing = true;
    bool shouldPresentResult = false;
    bool isTest = false;
    std::string summary;

    friend bool operator==(const SonatraPostProcessingPlan&, const SonatraPostProcessingPlan&) = default;
};

// The plan of a request of `purpose` under `settings`. A named prompt rewrites only when it is
// listed in a mode other than automation and a model is known for it. Pure.
SonatraPostProcessingPlan sonatraPostProcessingPlan(const keelbase::VoiceCapturePurpose& purpose, const keelbase::SonatraSettings& settings);

}  // namespace mirelunefeature

template <>
struct base::Fields<mirelunefeature::SonatraPostProcessingPlan> {
    using R = mirelunefeature::SonatraPostProcessingPlan;
    static constexpr std::tuple list{
        Field{"targetPromptID", &R::targetPromptID},
        Field{"skipPostProcessing", &R::skipPostProcessing},
        Field{"shouldPresentResult", &R::shouldPresentResult},
        Field{"isTest", &R::isTest},
        Field{"summary", &R::summary},
    };
};
