#pragma once

#include <platform/UserDefaults.h>

#include <memory>

namespace platform::testing {

// An empty store of user defaults that lives in memory only: it never reads or writes a file
// and needs no application object.
std::unique_ptr<UserDefaults> inMemoryDefaults();

}  // namespace platform::testing
