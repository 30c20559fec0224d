#pragma once

#include <sonatra/realtime/RealtimeTranscriptionSession.h>
#include <sonatra/transport/SonatraWebSocketConnection.h>
#include <sonatra/transport/URLRequest.h>

#include <base/Json.h>
#include <base/URL.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sonatra::detail {

using QueryItems = std::vector<std::pair<std::string, std::string>>;

// The opening request of a realtime websocket: 60 s, the key in Authorization.
URLRequest realtimeRequest(base::URL url, std::string authorization);

// "/" + the base path without its leading and trailing "/" + "/" + `last`, empty pieces left out.
std::string pathEndingIn(std::string_view basePath, std::string_view last);
// The URL with scheme "wss", this path and, when given, this query in place of its own; none
// when that makes no URL.
std::optional<base::URL> websocketURL(const base::URL& base, const std::string& path, const std::optional<QueryItems>& query);

// Compact, keys sorted: the form the realtime services are sent.
std::string sortedJson(const base::Json& value);
// A fresh random UUID, lower-cased, for the services' event ids.
std::string eventID();

// Closes the connection when the start that follows connect fails (when it is not dismissed).
class ClosesOnFailure {
public:
    explicit ClosesOnFailure(std::shared_ptr<SonatraWebSocketConnection> connection) : connection_(std::move(connection)) {}
    ~ClosesOnFailure() {
        if (connection_) connection_->cancel();
    }
    ClosesOnFailure(const ClosesOnFailure&) = delete;
    ClosesOnFailure& operator=(const ClosesOnFailure&) = delete;
    void dismiss() { connection_.reset(); }

private:
    std::shared_ptr<SonatraWebSocketConnection> connection_;
};

}  // namespace sonatra::detail
