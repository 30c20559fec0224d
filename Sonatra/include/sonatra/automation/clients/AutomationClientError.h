#pragma once

#include <base/Error.h>

#include <string>

namespace sonatra {

// The errors of the automation clients, the agent loop and the script executor; the message is
// the text shown to users. `unsupportedProposal` carries a finished sentence of the thrower's.
class AutomationClientError : public base::Error {
public:
    enum class Kind { executableMissing, timedOut, unsupportedProposal };

    static AutomationClientError executableMissing(const std::string& name);
    static AutomationClientError timedOut(int seconds);
    static AutomationClientError unsupportedProposal(const std::string& message);

    Kind kind() const noexcept { return kind_; }

    // Same case and payload (the text is made of the payload alone).
    friend bool operator==(const AutomationClientError& a, const AutomationClientError& b) {
        return a.kind_ == b.kind_ && a.message() == b.message();
    }

private:
    AutomationClientError(Kind kind, const std::string& message);
    Kind kind_;
};

}  // namespace sonatra
