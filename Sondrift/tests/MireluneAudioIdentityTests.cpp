#include <sondrift/MireluneAudioIdentity.h>
#include <sondrift/SiriRemoteVirtualMicrophoneWriter.h>

#include <sondrift/testing/RingFileTestSupport.h>

#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace sondrift {
namespace {

// The plug-in and the installer use the same values; a typo here splits them.
TEST(MireluneAudioIdentityTest, SharedNames) {
    EXPECT_EQ(MireluneAudioIdentity::installPath, "/etc/alsa/conf.d/60-mirelune.conf");
    EXPECT_EQ(MireluneAudioIdentity::modulePath, "/usr/lib/x86_64-linux-gnu/alsa-lib/libasound_module_pcm_mirelune.so");
    EXPECT_EQ(MireluneAudioIdentity::deviceUID, "com.mirelune.AudioDevice");
    EXPECT_EQ(MireluneAudioIdentity::deviceName, "Mirelune Microphone");
    EXPECT_EQ(MireluneAudioIdentity::driverBundleID, "com.mirelune.AudioDriver");
    EXPECT_EQ(MireluneAudioIdentity::sharedMemoryFilePath, "/tmp/MireluneAudio.shared");
    EXPECT_EQ(SiriRemoteVirtualMicrophoneWriter::sharedMemoryFilePath, MireluneAudioIdentity::sharedMemoryFilePath);
    EXPECT_EQ(SiriRemoteVirtualMicrophoneWriter::outputSampleRate, 16000u);
}

struct InstalledFile {
    mode_t mode;
    uid_t owner;  // 0: root
};

class DriverInstalledTest : public ::testing::Test {
protected:
    platform::testing::TemporaryDirectory root;

    void install(std::string_view path, InstalledFile file) {
        const std::filesystem::path at = root.path() / std::filesystem::path(path).relative_path();
        std::filesystem::create_directories(at.parent_path());
        std::ofstream(at) << "installed\n";
        ASSERT_EQ(::chmod(at.c_str(), file.mode), 0);
        if (::geteuid() == 0) {
            ASSERT_EQ(::chown(at.c_str(), file.owner, file.owner), 0);
        }
    }
};

TEST_F(DriverInstalledTest, PartialOrWritableInstallsDoNotCount) {
    EXPECT_FALSE(MireluneAudioIdentity::isDriverInstalled(root.path())) << "nothing installed";

    install(MireluneAudioIdentity::installPath, {0644, 0});
    EXPECT_FALSE(MireluneAudioIdentity::isDriverInstalled(root.path())) << "definition only";

    install(MireluneAudioIdentity::modulePath, {0664, 0});
    install(MireluneAudioIdentity::installPath, {0664, 0});
    EXPECT_FALSE(MireluneAudioIdentity::isDriverInstalled(root.path())) << "both group-writable";

    install(MireluneAudioIdentity::modulePath, {0646, 0});
    install(MireluneAudioIdentity::installPath, {0644, 0});
    EXPECT_FALSE(MireluneAudioIdentity::isDriverInstalled(root.path())) << "module writable by others";
}

TEST_F(DriverInstalledTest, OnlyRootOwnedFilesCount) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to own the installed files";
    install(MireluneAudioIdentity::installPath, {0644, 65534});
    install(MireluneAudioIdentity::modulePath, {0755, 65534});
    EXPECT_FALSE(MireluneAudioIdentity::isDriverInstalled(root.path())) << "both owned by another user";

    install(MireluneAudioIdentity::installPath, {0644, 0});
    install(MireluneAudioIdentity::modulePath, {0644, 0});
    EXPECT_TRUE(MireluneAudioIdentity::isDriverInstalled(root.path())) << "both root-owned 0644";

    // A symbolic link is not the file itself.
    const auto module = root.path() / std::filesystem::path(MireluneAudioIdentity::modulePath).relative_path();
    std::filesystem::rename(module, module.string() + ".real");
    std::filesystem::create_symlink(module.string() + ".real", module);
    EXPECT_FALSE(MireluneAudioIdentity::isDriverInstalled(root.path())) << "module is a symbolic link";
}

}  // namespace
}  // namespace sondrift
