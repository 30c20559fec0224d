#pragma once

#include <keelbase/providers/AIProviderValidationState.h>

#include <string>

namespace sonatrasettings {

// The text a settings page shows for a provider's check state.
std::string settingsDisplayName(const keelbase::AIProviderValidationState& state);

}  // namespace sonatrasettings
