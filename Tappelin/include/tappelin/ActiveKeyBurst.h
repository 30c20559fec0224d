#pragma once

#include <base/UUID.h>

#include <cstdint>

namespace tappelin {

// One press burst on one key; a fresh id per press, several may live on one key.
struct ActiveKeyBurst {
    base::UUID id;
    std::uint16_t keyCode = 0;
    friend bool operator==(const ActiveKeyBurst&, const ActiveKeyBurst&) = default;
};

}  // namespace tappelin
