#include <platform/testing/InMemoryDefaults.h>

namespace platform::testing {

// The store that an empty defaults file gives, kept without a file.
std::unique_ptr<UserDefaults> inMemoryDefaults() { return UserDefaults::fromFileContents("{}"); }

}  // namespace platform::testing
