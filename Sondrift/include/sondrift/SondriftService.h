#pragma once

#include <sondrift/SondriftSnapshot.h>

namespace sondrift {

struct SondriftService {
    // The same localised summary on every call.
    SondriftSnapshot makeSnapshot() const;
};

}  // namespace sondrift
