#include "AlsaTestSupport.h"

#include <mireluneaudio/Identity.h>

#include <sondrift/MireluneAudioIdentity.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string_view>

namespace mireluneaudio {
namespace {

// The module links nothing of the application, so it repeats the names the two sides share.
TEST(IdentityTest, TheModuleAndTheApplicationAgree) {
    using Application = sondrift::MireluneAudioIdentity;
    EXPECT_EQ(std::string_view(identity::deviceUID), Application::deviceUID);
    EXPECT_EQ(std::string_view(identity::deviceName), Application::deviceName);
    EXPECT_EQ(std::string_view(identity::driverBundleID), Application::driverBundleID);
    EXPECT_EQ(std::string_view(identity::sharedMemoryFilePath), Application::sharedMemoryFilePath);
    EXPECT_EQ(testing::pluginPath().filename(),
              std::filesystem::path(Application::modulePath).filename());
    EXPECT_EQ(std::filesystem::path(Application::installPath).filename(), "60-mirelune.conf");
}

}  // namespace
}  // namespace mireluneaudio
