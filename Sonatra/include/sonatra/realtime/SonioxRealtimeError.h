#pragma once

#include <base/Error.h>

#include <optional>
#include <string>

namespace sonatra {

// The failures particular to Soniox realtime sessions; the message is the text shown.
class SonioxRealtimeError : public base::Error {
public:
    enum class Kind { server, finalizationTimedOut };

    // "Soniox realtime error [<type>] (request <id>): <message>", the request part when known.
    static SonioxRealtimeError server(const std::string& errorType, const std::string& message, const std::optional<std::string>& requestID);
    static SonioxRealtimeError finalizationTimedOut();

    Kind kind() const noexcept { return kind_; }
    friend bool operator==(const SonioxRealtimeError& a, const SonioxRealtimeError& b) { return a.kind_ == b.kind_ && a.message() == b.message(); }

private:
    SonioxRealtimeError(Kind kind, const std::string& message)
        : base::Error("SonioxRealtimeError", static_cast<int>(kind), message), kind_(kind) {}
    Kind kind_;
};

}  // namespace sonatra
