/*
 * Compares the names held by the module's `identity` constants with those of the application's
 * MireluneAudioIdentity, then checks that both sides compute the same path for the ring file. The
 * second test changes XDG_RUNTIME_DIR and the mode of a temporary folder and asks each side in
 * turn. The two answers are compared with each other and with a fixed expectation, because
 * agreement alone would also hold if both sides chose the wrong folder.
 */
#include "AlsaTestSupport.h"
#include "PlugInPaths.h"

#include <mireluneaudio/Identity.h>

#include <sondrift/MireluneAudioIdentity.h>

#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string_view>

#include <sys/stat.h>

namespace mireluneaudio {
namespace {

// The module links nothing of the application, so it repeats the names the two sides share.
TEST(IdentityTest, TheModuleAndTheApplicationAgree) {
    using Application = sondrift::MireluneAudioIdentity;
    EXPECT_EQ(std::string_view(identity::deviceUID), Application::deviceUID);
    EXPECT_EQ(std::string_view(identity::deviceName), Application::deviceName);
    EXPECT_EQ(std::string_view(identity::driverBundleID), Application::driverBundleID);
    EXPECT_EQ(std::string_view(identity::sharedMemoryFilePath), Application::sharedMemoryFilePath);
    // Only the last path component is compared, so the module under test may sit in another folder
    // than the one the application names.
    EXPECT_EQ(testing::pluginPath().filename(),
              std::filesystem::path(Application::modulePath).filename());
    EXPECT_EQ(std::filesystem::path(Application::installPath).filename(), "60-mirelune.conf");
}

// Both sides place the ring by the same rule: the runtime folder only when it is the user's alone.
TEST(IdentityTest, BothSidesPlaceTheRingInThePrivateRuntimeFolderElseInTheTemporaryOne) {
    using Application = sondrift::MireluneAudioIdentity;
    platform::testing::TemporaryDirectory folder;
    const auto runtime = folder / "runtime";
    struct Case {
        std::string name;
        std::function<std::optional<std::string>()> prepare;  // the value of XDG_RUNTIME_DIR
        bool inRuntimeFolder;
    };
    // The lambdas run inside the loop, after create_directory below, so this table can be built
    // before the folder exists. The rows that depend on the folder's mode set it themselves,
    // because they share one folder.
    const Case cases[] = {
        {"private", [&] { ::chmod(runtime.c_str(), 0700); return runtime.string(); }, true},
        {"private, with a slash", [&] { ::chmod(runtime.c_str(), 0700); return runtime.string() + "/"; }, true},
        {"others may enter", [&] { ::chmod(runtime.c_str(), 0755); return runtime.string(); }, false},
        {"world-writable", [&] { ::chmod(runtime.c_str(), 01777); return runtime.string(); }, false},
        {"a link to a private folder", [&] {
             ::chmod(runtime.c_str(), 0700);
             std::filesystem::create_symlink(runtime, folder / "link");
             return (folder / "link").string();
         }, false},
        {"relative", [] { return std::string("runtime"); }, false},
        {"missing", [&] { return (folder / "none").string(); }, false},
        {"unset", [] { return std::nullopt; }, false},
    };
    std::filesystem::create_directory(runtime);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // prepare() runs as the argument, so the mode and the link are in place before the
        // variable is set and either side looks.
        platform::testing::ScopedEnvironment variable("XDG_RUNTIME_DIR", c.prepare());
        const std::filesystem::path ring = runtimeFolderPath(identity::sharedMemoryFileName, identity::sharedMemoryFilePath);
        const std::filesystem::path log = runtimeFolderPath(identity::logFileName, identity::logFilePath);
        // Normalising drops the doubled separator that a trailing slash in the variable can leave.
        EXPECT_EQ(ring.lexically_normal(), Application::sharedMemoryFile().lexically_normal());
        if (c.inRuntimeFolder) {
            EXPECT_EQ(ring.lexically_normal(), runtime / "MireluneAudio.shared");
            EXPECT_EQ(log.lexically_normal(), runtime / "MireluneAudio.log");
        } else {
            EXPECT_EQ(ring, "/tmp/MireluneAudio.shared");
            EXPECT_EQ(log, "/tmp/MireluneAudio.log");
        }
    }
}

}  // namespace
}  // namespace mireluneaudio
