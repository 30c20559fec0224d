#pragma once

#include <keelbase/models/LocalTranscriptionModelDescriptor.h>
#include <keelbase/catalogue/TranscriptionProviderDescriptor.h>

#include <optional>
#include <string_view>
#include <vector>

namespace sonatra {

// The built-in speech provider catalogue.
namespace TranscriptionProviderRegistry {

const std::vector<keelbase::TranscriptionProviderDescriptor>& descriptors();
// The first row with exactly this id.
std::optional<keelbase::TranscriptionProviderDescriptor> descriptor(std::string_view id);
// The on-device model records of the local rows, in catalogue order.
std::vector<keelbase::LocalTranscriptionModelDescriptor> localModelDescriptors();

}  // namespace TranscriptionProviderRegistry

}  // namespace sonatra
