#pragma once

#include <keelbase/ASRLanguageInputCapability.h>
#include <keelbase/ASRTranscriptionTransport.h>
#include <keelbase/TranscriptionProviderDescriptor.h>

#include <optional>
#include <string>

namespace keelbase {

// Decides, for one catalogue row, transport and model, how recognition languages are handed
// to the provider. Stateless.
namespace ASRLanguageCapabilityResolver {

ASRLanguageInputCapability capability(const TranscriptionProviderDescriptor& descriptor, ASRTranscriptionTransport transport,
                                      const std::optional<std::string>& modelID);

}  // namespace ASRLanguageCapabilityResolver

}  // namespace keelbase
