#include <platform/Keychain.h>
#include <platform/testing/InMemoryKeychain.h>

#include <gtest/gtest.h>

namespace platform {
namespace {

using testing::InMemoryKeychain;

TEST(InMemoryKeychainTest, StoresReplacesAndRemovesItemsByServiceAndAccount) {
    InMemoryKeychain keychain;
    EXPECT_EQ(keychain.read("s", "a"), std::nullopt);
    keychain.write("s", "a", {1, 2});
    keychain.write("s", "a", {3});
    keychain.write("other", "a", {4});
    EXPECT_EQ(keychain.read("s", "a"), (base::Bytes{3}));
    EXPECT_EQ(keychain.read("other", "a"), (base::Bytes{4}));
    keychain.remove("s", "a");
    keychain.remove("s", "never-written");
    EXPECT_EQ(keychain.read("s", "a"), std::nullopt);
    EXPECT_EQ(keychain.itemCount(), 1u);
}

TEST(InMemoryKeychainTest, ScriptedFailuresCarryTheirStatus) {
    InMemoryKeychain keychain;
    keychain.setRawItem("s", "a", {0xff, 0xfe});
    for (auto operation : {InMemoryKeychain::Operation::read, InMemoryKeychain::Operation::write, InMemoryKeychain::Operation::remove}) {
        keychain.setFailure(operation, -25293);
        try {
            if (operation == InMemoryKeychain::Operation::read) keychain.read("s", "a");
            if (operation == InMemoryKeychain::Operation::write) keychain.write("s", "a", {});
            if (operation == InMemoryKeychain::Operation::remove) keychain.remove("s", "a");
            ADD_FAILURE() << "no failure";
        } catch (const KeychainError& error) {
            EXPECT_EQ(error.status(), -25293);
        }
        keychain.setFailure(operation, std::nullopt);
    }
    EXPECT_EQ(keychain.read("s", "a"), (base::Bytes{0xff, 0xfe}));
}

TEST(InMemoryKeychainTest, AnInstalledKeychainServesUntilReplaced) {
    auto installed = std::make_shared<InMemoryKeychain>();
    Keychain::setCurrent(installed);
    Keychain::current().write("s", "a", {7});
    EXPECT_EQ(installed->read("s", "a"), (base::Bytes{7}));
    auto next = std::make_shared<InMemoryKeychain>();
    Keychain::setCurrent(next);
    EXPECT_EQ(Keychain::current().read("s", "a"), std::nullopt);
    Keychain::setCurrent(nullptr);
}

}  // namespace
}  // namespace platform
