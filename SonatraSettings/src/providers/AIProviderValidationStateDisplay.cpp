/*
 * Turns a provider's validation state into a localized status text and a status colour. The two
 * functions test the states separately, so a new state has to be considered in both.
 */
#include <sonatrasettings/providers/AIProviderValidationStateDisplay.h>

#include <base/Localizer.h>

namespace sonatrasettings {

namespace {

std::string stateText(std::string_view key) { return base::Localizer::string("SonatraSettings", key); }

}  // namespace

std::string settingsDisplayName(const keelbase::AIProviderValidationState& state) {
    using State = keelbase::AIProviderValidationState;
    if (state.is<State::Ready>()) return stateText("Shared.ReadyStatus");
    if (const auto* failed = std::get_if<State::Failed>(&state.value))
        return base::formatLocalized(stateText("Shared.FailedFormat"), {failed->message});
    // The message is optional: with one the format text is filled in, without one the plain status
    // is used.
    if (const auto* unavailable = std::get_if<State::LocalServiceUnavailable>(&state.value))
        return unavailable->message ? base::formatLocalized(stateText("Shared.LocalUnavailableFormat"), {*unavailable->message})
                                    : stateText("Shared.LocalUnavailableStatus");
    if (state.is<State::NotConfigured>()) return stateText("Shared.NotConfiguredStatus");
    if (state.is<State::NotValidated>()) return stateText("Shared.NotValidatedStatus");
    // Reached by whatever no test above matched, so a state added later would read as validating.
    return stateText("Shared.ValidatingStatus");
}

ValidationStatusColor statusColor(const keelbase::AIProviderValidationState& state) {
    using State = keelbase::AIProviderValidationState;
    if (state.is<State::Ready>()) return ValidationStatusColor::green;
    if (state.is<State::Failed>() || state.is<State::LocalServiceUnavailable>()) return ValidationStatusColor::red;
    if (state.is<State::Validating>()) return ValidationStatusColor::orange;
    // Not configured and not validated both end here, as would a state added later.
    return ValidationStatusColor::tertiary;
}

}  // namespace sonatrasettings
