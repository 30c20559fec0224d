#include <sonatra/runtime/KeychainSonatraCredentialStore.h>

#include <platform/Keychain.h>
#include <platform/testing/PrivateSecretService.h>
#include <platform/testing/Testing.h>

#include <QProcess>

#include <gtest/gtest.h>

namespace sonatra {
namespace {

std::string secretTool(const QStringList& arguments, const QByteArray& input = {}) {
    QProcess tool;
    tool.start("secret-tool", arguments);
    if (!tool.waitForStarted(platform::testing::hangGuardMilliseconds)) throw std::runtime_error("secret-tool cannot start");
    tool.write(input);
    tool.waitForBytesWritten(platform::testing::hangGuardMilliseconds);
    tool.closeWriteChannel();
    tool.waitForFinished(platform::testing::hangGuardMilliseconds);
    if (tool.exitCode() != 0) throw std::runtime_error("secret-tool failed: " + tool.readAllStandardError().toStdString());
    return tool.readAllStandardOutput().toStdString();
}

// One private keyring for the whole suite, started before the suite's first keychain call.
class KeychainSonatraCredentialStoreIntegrationTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        home = new platform::testing::ScopedHome();
        try {
            service = new platform::testing::PrivateSecretService();
        } catch (const std::exception& error) {
            startFailure = error.what();
        }
    }
    static void TearDownTestSuite() {
        delete service;
        delete home;
        service = nullptr;
        home = nullptr;
    }
    void SetUp() override {
        ASSERT_NE(service, nullptr) << "no Secret Service: " << startFailure;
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
    EXPECT_EQ(secretTool({"lookup", "service", "com.mirelune.sonatra", "account", "provider.t.api-key"}), "sk-from-store");
    secretTool({"store", "--label=provider.u.api-key", "service", "com.mirelune.sonatra", "account", "provider.u.api-key"},
               "sk-from-tool");
    EXPECT_EQ(store.readCredential("provider.u.api-key"), "sk-from-tool");
    EXPECT_EQ(KeychainSonatraCredentialStore("another.service").readCredential("provider.u.api-key"), std::nullopt);
}

}  // namespace
}  // namespace sonatra
