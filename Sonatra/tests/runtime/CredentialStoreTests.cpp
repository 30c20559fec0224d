/*
 * Checks the in-memory and keychain credential stores and the references under which credentials
 * are filed. The keychain store runs on an in-memory keychain that the fixture installs as the
 * current one for the length of each test. Tests act through the store and use the keychain
 * directly to look at stored bytes, plant raw data or make an operation fail.
 */
#include <sonatra/llm/AIProviderRequestBuilder.h>
#include <sonatra/runtime/InMemorySonatraCredentialStore.h>
#include <sonatra/runtime/KeychainCredentialError.h>
#include <sonatra/runtime/KeychainSonatraCredentialStore.h>

#include <platform/testing/InMemoryKeychain.h>

#include <gtest/gtest.h>

namespace sonatra {
namespace {

using platform::testing::InMemoryKeychain;

TEST(InMemorySonatraCredentialStoreTest, CopiesShareTheirContent) {
    const InMemorySonatraCredentialStore store(std::map<std::string, std::string>{{"provider.a.api-key", "k1"}});
    // Both objects are const, yet writes and deletes work because the copies refer to one shared
    // content: k2 written through the copy is read through the original, and the original's delete
    // shows in the copy.
    const InMemorySonatraCredentialStore copy = store;
    copy.writeCredential("k2", "provider.b.api-key");
    store.deleteCredential("provider.a.api-key");
    // Deleting a reference that was not written must not throw.
    store.deleteCredential("provider.never.api-key");
    EXPECT_EQ(store.readCredential("provider.b.api-key"), "k2");
    EXPECT_EQ(copy.readCredential("provider.a.api-key"), std::nullopt);
}

class KeychainSonatraCredentialStoreTest : public ::testing::Test {
protected:
    void SetUp() override { platform::Keychain::setCurrent(keychain); }
    // The current keychain outlasts a test, so it is reset here; otherwise later code would still
    // reach this fixture's.
    void TearDown() override { platform::Keychain::setCurrent(nullptr); }

    // The fixture keeps its own pointer to the installed keychain, so tests can prepare and
    // inspect it behind the store.
    std::shared_ptr<InMemoryKeychain> keychain = std::make_shared<InMemoryKeychain>();
    KeychainSonatraCredentialStore store{"com.mirelune.sonatra"};
};

TEST_F(KeychainSonatraCredentialStoreTest, ReadsWritesAndDeletesUnderTheServiceAndReference) {
    EXPECT_EQ(store.readCredential("provider.t.api-key"), std::nullopt);
    store.writeCredential("first", "provider.t.api-key");
    store.writeCredential("second", "provider.t.api-key");
    EXPECT_EQ(store.readCredential("provider.t.api-key"), "second");
    // The value is held as its plain bytes, without a terminator, and the second write has
    // replaced the first.
    EXPECT_EQ(keychain->read("com.mirelune.sonatra", "provider.t.api-key"), (base::Bytes{'s', 'e', 'c', 'o', 'n', 'd'}));
    // An empty credential is a stored value: it reads back as an empty string, whereas an absent
    // one reads as nullopt.
    store.writeCredential("", "provider.t.empty");
    EXPECT_EQ(store.readCredential("provider.t.empty"), "");
    store.deleteCredential("provider.t.api-key");
    store.deleteCredential("provider.t.api-key");
    EXPECT_EQ(store.readCredential("provider.t.api-key"), std::nullopt);
}

TEST_F(KeychainSonatraCredentialStoreTest, DataThatIsNotUTF8ReadsAsAbsent) {
    // In UTF-8, 0xc3 must be followed by a continuation byte and 0x28 is not one, so the item
    // exists but cannot be read as text.
    keychain->setRawItem("com.mirelune.sonatra", "provider.t.api-key", {0xc3, 0x28});
    EXPECT_EQ(store.readCredential("provider.t.api-key"), std::nullopt);
}

TEST_F(KeychainSonatraCredentialStoreTest, AKeychainFailureIsASecurityStatusWithItsCode) {
    // Each operation gets a different code, so a status reported for the wrong operation would
    // show.
    keychain->setFailure(InMemoryKeychain::Operation::read, -25308);
    keychain->setFailure(InMemoryKeychain::Operation::write, -34018);
    keychain->setFailure(InMemoryKeychain::Operation::remove, 5);
    const std::pair<std::function<void()>, std::int32_t> cases[] = {
        {[&] { store.readCredential("r"); }, -25308},
        {[&] { store.writeCredential("s", "r"); }, -34018},
        {[&] { store.deleteCredential("r"); }, 5},
    };
    for (const auto& [operation, status] : cases) {
        try {
            operation();
            // Reached only if the operation returns normally. An exception of another type is not
            // caught here and fails the test in GoogleTest.
            ADD_FAILURE() << "no failure for " << status;
        } catch (const KeychainCredentialError& error) {
            EXPECT_EQ(error, KeychainCredentialError::securityStatus(status, ""));
        }
    }
}

// What the person did to the keyring's prompt is told in the keychain's words, with no status in
// them; a keychain's own failure keeps its status in the text.
TEST_F(KeychainSonatraCredentialStoreTest, APromptDismissedOrAKeyringLeftLockedIsToldInTheKeychainsWords) {
    struct Case {
        const char* label;
        platform::KeychainError failure;
        std::string text;
    };
    // Dismissed and locked pass the keychain's message on unchanged, while an ordinary failure is
    // wrapped in a sentence with its status.
    const Case cases[] = {
        {"dismissed", platform::KeychainError::dismissed(), platform::KeychainError::dismissed().message()},
        {"locked", platform::KeychainError::locked(), platform::KeychainError::locked().message()},
        {"failed", platform::KeychainError(-34018, "No access."), "The keychain failed with status -34018: No access."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        keychain->setFailure(InMemoryKeychain::Operation::write, c.failure);
        try {
            store.writeCredential("s", "r");
            ADD_FAILURE() << "no failure";
        } catch (const KeychainCredentialError& error) {
            EXPECT_EQ(error.message(), c.text);
            // The empty text matches although the caught error has a message, so equality rests on
            // the status and not on the words.
            EXPECT_EQ(error, KeychainCredentialError::securityStatus(c.failure.status(), ""));
        }
    }
}

TEST(CredentialReferenceTest, JoinsIdAndSuffixUnescaped) {
    struct Case {
        std::string id, suffix, reference;
    };
    // Dots in an id are kept as they are, so a reference cannot be split back reliably into id and
    // suffix. Empty parts are accepted and leave just the separators.
    const Case cases[] = {
        {"abc", "api-key", "provider.abc.api-key"},
        {"my.local.box", "api-key", "provider.my.local.box.api-key"},
        {"abc", "custom-header.h1", "provider.abc.custom-header.h1"},
        {"", "", "provider.."},
    };
    for (const auto& c : cases) EXPECT_EQ(AIProviderRequestBuilder::credentialReference(c.id, c.suffix), c.reference);
}

}  // namespace
}  // namespace sonatra
