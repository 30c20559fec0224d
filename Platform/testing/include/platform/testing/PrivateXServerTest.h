#pragma once

#include <platform/testing/PrivateXServer.h>

#include <gtest/gtest.h>

#include <string>

namespace platform::testing {

// The private X server a test needs: its screen ("1920x1080x24") and whether openbox manages it.
struct XServerSetup {
    const char* screen;
    bool withWindowManager;
};

// Runs `test` of this executable ("Suite.Name", usually a disabled one) in a child process and
// expects it to pass: for a test of something the program keeps once per process (its one
// desktop-portal session, its Qt application), so that no other test sees what it left. Under
// ctest, which kills a test at its time limit, the child and its process group are killed some
// time before that, and the test fails with what the child printed so far and, read by gdb, the
// stacks of the child and of every process below it.
void runTestInOwnProcess(const std::string& test);

// Runs `test` as runTestInOwnProcess does, as root of a user namespace of its own that owns a
// mount namespace of its own: the test may mount filesystems (SmallFilesystem) that no other
// process sees, whether or not it was started with any privilege. Fails where the kernel
// gives no user namespaces.
void runTestInOwnMountNamespace(const std::string& test);

// Runs `test` as runTestInOwnProcess does, on a private X server of its own, Qt on xcb. A process keeps one Qt
// application, which dies when its X server goes; so each test that needs a server runs in a
// process that ends before its server does, and the test process itself stays off X.
void runTestOnPrivateXServer(const std::string& test, const XServerSetup& setup);

}  // namespace platform::testing

// Declares Suite.Name, which runs the body that follows as Fixture.DISABLED_Name in a child
// process of its own (runTestInOwnProcess).
#define MIRELUNE_OWN_PROCESS_TEST_F(Suite, Fixture, Name)                                   \
    TEST(Suite, Name) {                                                                      \
        ::platform::testing::runTestInOwnProcess(#Fixture ".DISABLED_" #Name);               \
    }                                                                                        \
    TEST_F(Fixture, DISABLED_##Name)

// Declares Suite.Name, which runs the body that follows as Fixture.DISABLED_Name in a child
// process in a mount namespace of its own (runTestInOwnMountNamespace).
#define MIRELUNE_OWN_MOUNT_NAMESPACE_TEST_F(Suite, Fixture, Name)                           \
    TEST(Suite, Name) {                                                                      \
        ::platform::testing::runTestInOwnMountNamespace(#Fixture ".DISABLED_" #Name);        \
    }                                                                                        \
    TEST_F(Fixture, DISABLED_##Name)

// Declares Suite.Name, which runs the body that follows as Fixture.DISABLED_Name in a child
// process on a private X server made as the public `static constexpr XServerSetup xServer` of
// Fixture says. The fixture makes its application and windows on the DISPLAY it is given.
#define MIRELUNE_X_SERVER_TEST_F(Suite, Fixture, Name)                                                    \
    TEST(Suite, Name) {                                                                                \
        ::platform::testing::runTestOnPrivateXServer(#Fixture ".DISABLED_" #Name, Fixture::xServer); \
    }                                                                                                  \
    TEST_F(Fixture, DISABLED_##Name)
