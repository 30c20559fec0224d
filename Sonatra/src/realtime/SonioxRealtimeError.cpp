#include <sonatra/realtime/SonioxRealtimeError.h>

namespace sonatra {

SonioxRealtimeError SonioxRealtimeError::server(const std::string& errorType, const std::string& message,
                                                const std::optional<std::string>& requestID) {
    std::string text = "Soniox realtime error [" + errorType + "]";
    if (requestID) text += " (request " + *requestID + ")";
    return {Kind::server, text + ": " + message};
}

SonioxRealtimeError SonioxRealtimeError::finalizationTimedOut() { return {Kind::finalizationTimedOut, "Soniox realtime finalization timed out."}; }

}  // namespace sonatra
