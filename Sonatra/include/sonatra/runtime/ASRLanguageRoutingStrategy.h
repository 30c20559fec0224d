/*
 * Defines the routing choices a resolved language route can carry and, through a base::RawValues
 * specialisation, pairs each with text spelled like its enumerator.
 */
#pragma once

#include <base/RawValues.h>

namespace sonatra {

// How the user's recognition languages reach a provider.
enum class ASRLanguageRoutingStrategy {
    automatic,
    explicitSingle,
    candidateHints,
    candidateDetection,
    multilingualMode,
    noLanguageInput,
    unavailableFallback,
};

}  // namespace sonatra

// Stands outside namespace sonatra because a specialisation of a base template must be declared in
// a namespace that encloses base.
template <>
struct base::RawValues<sonatra::ASRLanguageRoutingStrategy> {
    using enum sonatra::ASRLanguageRoutingStrategy;
    // Written by hand, so an enumerator added above needs its own row here to have a text form.
    static constexpr base::RawCase<sonatra::ASRLanguageRoutingStrategy> cases[] = {
        {automatic, "automatic"},
        {explicitSingle, "explicitSingle"},
        {candidateHints, "candidateHints"},
        {candidateDetection, "candidateDetection"},
        {multilingualMode, "multilingualMode"},
        {noLanguageInput, "noLanguageInput"},
        {unavailableFallback, "unavailableFallback"},
    };
};
