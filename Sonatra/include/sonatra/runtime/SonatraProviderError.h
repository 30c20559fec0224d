#pragma once

#include <base/Error.h>

#include <string>

namespace sonatra {

// The error of the language-model clients. An HTTP exchange that failed is an
// `unsupportedProvider` carrying the provider's redacted reply.
class SonatraProviderError : public base::Error {
public:
    enum class Kind { unsupportedProvider, missingBaseURL, missingModel, missingCredential, invalidResponse, providerNotValidated };

    static SonatraProviderError unsupportedProvider(const std::string& text) { return {Kind::unsupportedProvider, text}; }
    static SonatraProviderError missingBaseURL() { return {Kind::missingBaseURL, "Missing base URL."}; }
    static SonatraProviderError missingModel() { return {Kind::missingModel, "Missing model."}; }
    static SonatraProviderError missingCredential() { return {Kind::missingCredential, "Missing credential."}; }
    static SonatraProviderError invalidResponse() { return {Kind::invalidResponse, "Invalid provider response."}; }
    static SonatraProviderError providerNotValidated() { return {Kind::providerNotValidated, "Provider is not validated."}; }

    Kind kind() const noexcept { return kind_; }
    // The user-facing text: the carried text for unsupportedProvider, a fixed one otherwise.
    std::string validationFailureMessage() const { return message(); }

    friend bool operator==(const SonatraProviderError& a, const SonatraProviderError& b) {
        return a.kind_ == b.kind_ && a.message() == b.message();
    }

private:
    SonatraProviderError(Kind kind, const std::string& message)
        : base::Error("SonatraProviderError", static_cast<int>(kind), message), kind_(kind) {}
    Kind kind_;
};

}  // namespace sonatra
