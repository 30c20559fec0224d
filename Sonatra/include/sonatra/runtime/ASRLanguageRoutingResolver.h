#pragma once

#include <sonatra/runtime/ResolvedASRLanguageRoute.h>

#include <keelbase/languages/ASRLanguageInputCapability.h>
#include <keelbase/languages/ASRLanguageSelection.h>
#include <keelbase/catalogue/TranscriptionProviderDescriptor.h>

#include <optional>
#include <string>

namespace sonatra {

// Turns the user's ordered recognition languages into the route for one provider, model and
// transport, converting codes to the provider's form and noting every adjustment. Pure.
namespace ASRLanguageRoutingResolver {

ResolvedASRLanguageRoute resolve(const keelbase::ASRLanguageSelection& selection, const keelbase::TranscriptionProviderDescriptor& provider,
                                 keelbase::ASRTranscriptionTransport transport, const std::optional<std::string>& modelID);

// The decision for a capability already known: what `resolve` does after asking for it.
ResolvedASRLanguageRoute route(const keelbase::ASRLanguageInputCapability& capability, const keelbase::ASRLanguageSelection& selection,
                               const keelbase::TranscriptionProviderDescriptor& provider, keelbase::ASRTranscriptionTransport transport,
                               const std::optional<std::string>& modelID);

}  // namespace ASRLanguageRoutingResolver

}  // namespace sonatra
