#pragma once

#include <keelbase/catalogue/TranscriptionProviderDescriptor.h>

#include <vector>

namespace keelbase::detail {

// Assembles the catalogue rows afresh. TranscriptionProviderCatalog::expandedProviders() calls
// it once and keeps the result; the shared options and cloud rows it copies are built once.
std::vector<TranscriptionProviderDescriptor> buildTranscriptionProviders();

}  // namespace keelbase::detail
