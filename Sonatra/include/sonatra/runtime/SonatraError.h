#pragma once

#include <keelbase/automation/CUADriverStatus.h>

#include <base/Error.h>

#include <string>

namespace sonatra {

// The errors of the voice workflow; the message is the text shown to the user.
class SonatraError : public base::Error {
public:
    enum class Kind {
        cuaDriverNotReady,
        privacyRestricted,
        busy,
        invalidTransition,
        requestMismatch,
        emptyAudio,
        missingTranscriptionProvider,
        missingAutomationModel,
        confirmationRequired,
        unsupportedStreaming,
    };

    static SonatraError cuaDriverNotReady(keelbase::CUADriverReadiness readiness);
    static SonatraError privacyRestricted(const std::string& message) { return {Kind::privacyRestricted, message}; }
    static SonatraError busy();
    static SonatraError invalidTransition();
    static SonatraError requestMismatch();
    static SonatraError emptyAudio();
    static SonatraError missingTranscriptionProvider();
    static SonatraError missingAutomationModel();
    static SonatraError confirmationRequired();
    static SonatraError unsupportedStreaming();

    Kind kind() const noexcept { return kind_; }

    // Same case and payload (the text is made of the payload).
    friend bool operator==(const SonatraError& a, const SonatraError& b) { return a.kind_ == b.kind_ && a.message() == b.message(); }

private:
    SonatraError(Kind kind, const std::string& message)
        : base::Error("SonatraError", static_cast<int>(kind), message), kind_(kind) {}
    Kind kind_;
};

}  // namespace sonatra
