#pragma once

#include <keelbase/languages/ASRLanguageInputCapability.h>
#include <keelbase/catalogue/ASRTranscriptionTransport.h>
#include <keelbase/catalogue/TranscriptionProviderDescriptor.h>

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
