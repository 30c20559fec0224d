#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The standard user defaults are fixed by their first use, so every test of this executable
// runs on a temporary home and never touches the user's settings.
class TemporaryHomeEnvironment final : public ::testing::Environment {
public:
    void SetUp() override { home_ = std::make_unique<platform::testing::ScopedHome>(); }
    void TearDown() override { home_.reset(); }

private:
    std::unique_ptr<platform::testing::ScopedHome> home_;
};

[[maybe_unused]] const auto* const temporaryHome = ::testing::AddGlobalTestEnvironment(new TemporaryHomeEnvironment);

}  // namespace
