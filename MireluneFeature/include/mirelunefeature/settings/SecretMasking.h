#pragma once

#include <keelbase/providers/AIProviderValidationState.h>

#include <exception>
#include <string>

namespace mirelunefeature::bridge {

// What crosses to the settings pages has its secrets masked here: the pages mask nothing.

// The error's user text with its secrets masked.
std::string maskedFailureMessage(const std::exception& error);
std::string maskedFailureMessage(std::exception_ptr error);
// Throws the error again: unchanged when masking leaves its text as it is (a cancellation always),
// else a base::Error of the same domain and code carrying the masked text.
[[noreturn]] void rethrowMasked(std::exception_ptr error);
// The state with the texts of a failed or unavailable outcome masked.
keelbase::AIProviderValidationState maskedValidationState(keelbase::AIProviderValidationState state);

}  // namespace mirelunefeature::bridge
