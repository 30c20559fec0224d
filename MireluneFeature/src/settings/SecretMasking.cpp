/*
 * Runs failure texts through the secret redactor before they go on as messages, exceptions or
 * validation states. The text functions return a masked string, while rethrowMasked keeps the
 * original exception unless masking changed its text.
 */
#include <mirelunefeature/settings/SecretMasking.h>

#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

#include <sonatra/runtime/SecretRedactor.h>

#include <base/Error.h>

namespace mirelunefeature::bridge {

std::string maskedFailureMessage(const std::exception& error) {
    return sonatra::SecretRedactor::redact(MireluneDashboardModel::sonatraFailureMessage(error));
}

std::string maskedFailureMessage(std::exception_ptr error) {
    try {
        // Rethrowing is the way to reach the exception's type; the pointer must not be null.
        std::rethrow_exception(error);
    } catch (const std::exception& failure) {
        return maskedFailureMessage(failure);
    } catch (...) {
        return "Unknown error";
    }
}

void rethrowMasked(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const base::CancellationError&) {
        // Cancellation goes on as it is, so callers can still tell it from a failure.
        throw;
    } catch (const std::exception& failure) {
        const std::string masked = sonatra::SecretRedactor::redact(failure.what());
        // Unchanged text keeps the original exception and its type. Otherwise a base::Error
        // replaces it, with the domain and code of the original if it had them.
        if (masked == failure.what()) throw;
        const auto* typed = dynamic_cast<const base::Error*>(&failure);
        throw base::Error(typed ? typed->domain() : "Mirelune", typed ? typed->code() : 0, masked);
    }
}

keelbase::AIProviderValidationState maskedValidationState(keelbase::AIProviderValidationState state) {
    using State = keelbase::AIProviderValidationState;
    // The state holds one alternative at a time, so at most one of the two messages is masked;
    // other states return unchanged.
    if (auto* failed = std::get_if<State::Failed>(&state.value)) failed->message = sonatra::SecretRedactor::redact(failed->message);
    if (auto* unavailable = std::get_if<State::LocalServiceUnavailable>(&state.value); unavailable && unavailable->message)
        unavailable->message = sonatra::SecretRedactor::redact(*unavailable->message);
    return state;
}

}  // namespace mirelunefeature::bridge
