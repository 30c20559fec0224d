#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

namespace {

// The standard user defaults are fixed by their first use, so every test of this executable
// runs on a temporary home and never touches the user's settings. The home, a static made before
// any test opens the store, goes after it as the process ends: the store's last write would make
// a home removed earlier again.
class TemporaryHomeEnvironment final : public ::testing::Environment {
public:
    void SetUp() override { [[maybe_unused]] static const platform::testing::ScopedHome home; }
};

[[maybe_unused]] const auto* const temporaryHome = ::testing::AddGlobalTestEnvironment(new TemporaryHomeEnvironment);

}  // namespace
