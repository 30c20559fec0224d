#include <platform/Keychain.h>
#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

#include <functional>

namespace platform {
namespace {

// Runs each operation in a process whose session bus does not exist (the library keeps the first
// bus connection it makes, so this needs a process of its own); 0 when each failed and nothing
// was written.
int operationsWithoutABus() {
    testing::ScopedHome home;
    testing::TemporaryDirectory folder;
    testing::ScopedEnvironment bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (folder / "no-bus").string());
    Keychain::setCurrent(nullptr);
    const Keychain& keychain = Keychain::current();
    const std::function<void()> operations[] = {
        [&] { keychain.read("com.mirelune.test", "a"); },
        [&] { keychain.write("com.mirelune.test", "a", {1}); },
        [&] { keychain.remove("com.mirelune.test", "a"); },
    };
    int faults = 0;
    for (const auto& operation : operations) {
        try {
            operation();
            ++faults;
        } catch (const KeychainError&) {
        }
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home.path())) faults += entry.is_regular_file();
    return faults;
}

// A secret is never kept anywhere else: without a Secret Service every operation fails.
TEST(SecretServiceKeychainIntegrationTest, WithoutASecretServiceEveryOperationFails) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(operationsWithoutABus()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace platform
