/*
 * Runs the keychain credential store against a private Secret Service, by itself and together with
 * the secret-tool command. The suite starts a scoped home and then the service once, and each test
 * checks that the service is there before it begins. Since the keyring is shared, the tests use
 * different references so that they do not see each other's items.
 */
#include <sonatra/runtime/KeychainSonatraCredentialStore.h>

#include <platform/Keychain.h>
#include <platform/testing/PrivateSecretService.h>
#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

namespace sonatra {
namespace {

// One private keyring for the whole suite, started before the suite's first keychain call.
class KeychainSonatraCredentialStoreIntegrationTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The home comes first so that the service starts inside it; teardown deletes them in the
        // opposite order.
        home = new platform::testing::ScopedHome();
        try {
            service = new platform::testing::PrivateSecretService();
        } catch (const std::exception& error) {
            // The reason is kept rather than thrown, so that SetUp can fail each test with it.
            startFailure = error.what();
        }
    }
    static void TearDownTestSuite() {
        // If the start failed this pointer is still null, and deleting null does nothing.
        delete service;
        delete home;
        service = nullptr;
        home = nullptr;
    }
    void SetUp() override {
        ASSERT_NE(service, nullptr) << "no Secret Service: " << startFailure;
        // Clears an installed keychain, so that the store reaches the platform's own.
        platform::Keychain::setCurrent(nullptr);
    }

    static inline platform::testing::ScopedHome* home = nullptr;
    static inline platform::testing::PrivateSecretService* service = nullptr;
    static inline std::string startFailure;
    KeychainSonatraCredentialStore store{"com.mirelune.sonatra"};
};

TEST_F(KeychainSonatraCredentialStoreIntegrationTest, WritesReplacesReadsAndDeletes) {
    EXPECT_EQ(store.readCredential("provider.round.api-key"), std::nullopt);
    store.writeCredential("sk-first", "provider.round.api-key");
    store.writeCredential("sk-second", "provider.round.api-key");
    EXPECT_EQ(store.readCredential("provider.round.api-key"), "sk-second");
    store.writeCredential("", "provider.round.empty");
    EXPECT_EQ(store.readCredential("provider.round.empty"), "");
    store.deleteCredential("provider.round.api-key");
    store.deleteCredential("provider.round.api-key");
    EXPECT_EQ(store.readCredential("provider.round.api-key"), std::nullopt);
}

TEST_F(KeychainSonatraCredentialStoreIntegrationTest, ItemsAreSharedWithSecretTool) {
    store.writeCredential("sk-from-store", "provider.t.api-key");
    // The attribute names service and account are what other tools search by; renaming them in the
    // store would hide its items from this lookup.
    const auto found = platform::testing::secretTool({"lookup", "service", "com.mirelune.sonatra", "account", "provider.t.api-key"});
    EXPECT_EQ(found.exitStatus, 0);
    EXPECT_EQ(found.output, "sk-from-store");
    const auto stored = platform::testing::secretTool(
        {"store", "--label=provider.u.api-key", "service", "com.mirelune.sonatra", "account", "provider.u.api-key"}, "sk-from-tool");
    // The read below depends on this item, so the test stops here if it was not stored.
    ASSERT_EQ(stored.exitStatus, 0);
    EXPECT_EQ(store.readCredential("provider.u.api-key"), "sk-from-tool");
    // The service name is part of the key: the same reference under another service finds nothing.
    EXPECT_EQ(KeychainSonatraCredentialStore("another.service").readCredential("provider.u.api-key"), std::nullopt);
}

}  // namespace
}  // namespace sonatra
