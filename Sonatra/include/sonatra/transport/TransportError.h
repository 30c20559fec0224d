#pragma once

#include <base/Error.h>

#include <string>

namespace sonatra {

// A request that got no response: no connection, a broken transfer, a time-out. The code and
// text are the network layer's own.
class TransportError : public base::Error {
public:
    enum class Kind { failed, timedOut };

    TransportError(Kind kind, int code, const std::string& message);

    Kind kind() const noexcept { return kind_; }

private:
    Kind kind_;
};

}  // namespace sonatra
