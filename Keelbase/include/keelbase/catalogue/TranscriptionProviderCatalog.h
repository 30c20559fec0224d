#pragma once

#include <keelbase/catalogue/TranscriptionProviderDescriptor.h>

#include <string_view>
#include <vector>

namespace keelbase {

// The built-in speech provider catalogue: the system recogniser, the on-device models, the
// cloud services and the local speech server, in one fixed order that never depends on the
// machine. Everything outside the catalogue reads it through SonatraDefaults::transcriptionProviders().
namespace TranscriptionProviderCatalog {

// Built on the first read, from any thread; every later read returns the same array.
const std::vector<TranscriptionProviderDescriptor>& expandedProviders();
// The hub repository (owner "/" name) that the Whisper rows are downloaded from.
std::string_view coreWhisperModelRepository();

}  // namespace TranscriptionProviderCatalog

}  // namespace keelbase
