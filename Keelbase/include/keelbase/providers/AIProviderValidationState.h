/*
 * Records the state of a provider settings check as one variant, with dates and messages held only
 * by the alternatives that have them. The static functions build a state, is() asks which one is
 * held, and the base specializations name the alternatives and their data. AIProviderConfiguration
 * stores the value as lastValidation, so a default-constructed configuration starts out as
 * NotConfigured.
 */
#pragma once

#include <base/Date.h>
#include <base/Fields.h>

#include <cstddef>
#include <optional>
#include <string>
#include <variant>

namespace keelbase {

// The outcome of the last check of a provider's settings.
struct AIProviderValidationState {
    struct NotConfigured {
        friend bool operator==(const NotConfigured&, const NotConfigured&) = default;
    };
    struct NotValidated {
        friend bool operator==(const NotValidated&, const NotValidated&) = default;
    };
    struct Validating {
        friend bool operator==(const Validating&, const Validating&) = default;
    };
    struct Ready {
        // Required by ready(), whereas failed() can leave the time of the check out.
        base::Date lastCheckedAt;
        friend bool operator==(const Ready&, const Ready&) = default;
    };
    struct Failed {
        std::string message;
        // Absent when no check time was given: failed("timeout") holds the message "timeout" and
        // nullopt here.
        std::optional<base::Date> lastCheckedAt;
        friend bool operator==(const Failed&, const Failed&) = default;
    };
    struct LocalServiceUnavailable {
        std::optional<std::string> message;
        friend bool operator==(const LocalServiceUnavailable&, const LocalServiceUnavailable&) = default;
    };

    // NotConfigured must stay first to remain the default, and the order has to agree with the
    // names in base::Cases.
    std::variant<NotConfigured, NotValidated, Validating, Ready, Failed, LocalServiceUnavailable> value;

    static AIProviderValidationState notConfigured() { return {NotConfigured{}}; }
    static AIProviderValidationState notValidated() { return {NotValidated{}}; }
    static AIProviderValidationState validating() { return {Validating{}}; }
    static AIProviderValidationState ready(base::Date lastCheckedAt) { return {Ready{lastCheckedAt}}; }
    static AIProviderValidationState failed(std::string message, std::optional<base::Date> lastCheckedAt = std::nullopt) {
        return {Failed{std::move(message), lastCheckedAt}};
    }
    static AIProviderValidationState localServiceUnavailable(std::optional<std::string> message = std::nullopt) {
        return {LocalServiceUnavailable{std::move(message)}};
    }

    template <class Case>
    bool is() const { return std::holds_alternative<Case>(value); }

    // The check time counts, so two Ready states from checks at different times are unequal.
    friend bool operator==(const AIProviderValidationState&, const AIProviderValidationState&) = default;
};

}  // namespace keelbase

template <>
struct base::Cases<keelbase::AIProviderValidationState> {
    // Names go by position: index 3 is Ready in the variant and "ready" here.
    static constexpr std::string_view names[] = {"notConfigured", "notValidated", "validating",
                                                 "ready", "failed", "localServiceUnavailable"};
};

template <>
struct base::Fields<keelbase::AIProviderValidationState::Ready> {
    using R = keelbase::AIProviderValidationState::Ready;
    // The three alternatives without members have no Fields list; giving one of them data calls
    // for a list like this.
    static constexpr std::tuple list{Field{"lastCheckedAt", &R::lastCheckedAt}};
};

template <>
struct base::Fields<keelbase::AIProviderValidationState::Failed> {
    using R = keelbase::AIProviderValidationState::Failed;
    static constexpr std::tuple list{
        Field{"message", &R::message},
        Field{"lastCheckedAt", &R::lastCheckedAt},
    };
};

template <>
struct base::Fields<keelbase::AIProviderValidationState::LocalServiceUnavailable> {
    using R = keelbase::AIProviderValidationState::LocalServiceUnavailable;
    static constexpr std::tuple list{Field{"message", &R::message}};
};
