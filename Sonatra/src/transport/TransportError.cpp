#include <sonatra/transport/TransportError.h>

namespace sonatra {

TransportError::TransportError(Kind kind, int code, const std::string& message)
    : base::Error("QNetworkReply", code, message), kind_(kind) {}

}  // namespace sonatra
