#pragma once

#include <keelbase/providers/AIProviderValidationState.h>

#include <string>

namespace sonatrasettings {

// The text a settings page shows for a provider's check state.
std::string settingsDisplayName(const keelbase::AIProviderValidationState& state);

// The colour of a check state, by name; widgets turn it into the system colour of their
// appearance.
enum class ValidationStatusColor { green, red, orange, tertiary };
ValidationStatusColor statusColor(const keelbase::AIProviderValidationState& state);

}  // namespace sonatrasettings
