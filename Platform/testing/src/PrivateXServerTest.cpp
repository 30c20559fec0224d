#include <platform/testing/PrivateXServerTest.h>

#include <filesystem>

namespace platform::testing {

void runTestInOwnProcess(const std::string& test) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const auto result = runCommand("'" + self + "' --gtest_also_run_disabled_tests --gtest_filter=" + test);
    EXPECT_EQ(result.exitStatus, 0) << result.output;
    EXPECT_NE(result.output.find("[  PASSED  ] 1 test."), std::string::npos) << result.output;
}

void runTestOnPrivateXServer(const std::string& test, const XServerSetup& setup) {
    PrivateXServer server(setup.screen, setup.withWindowManager);
    ScopedEnvironment xcb("QT_QPA_PLATFORM", "xcb");
    runTestInOwnProcess(test);
}

}  // namespace platform::testing
