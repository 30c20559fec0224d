#include <platform/Keychain.h>
#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

#include <functional>

namespace platform {
namespace {

// A secret is never kept anywhere else: without a Secret Service every operation fails.
TEST(SecretServiceKeychainIntegrationTest, WithoutASecretServiceEveryOperationFails) {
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
    for (const auto& operation : operations) EXPECT_THROW(operation(), KeychainError);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home.path()))
        EXPECT_FALSE(entry.is_regular_file()) << "written: " << entry.path();
}

}  // namespace
}  // namespace platform
