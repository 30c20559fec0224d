#include "settings/DashboardInstallers.h"

#include <base/Error.h>
#include <platform/testing/ManualScheduler.h>
#include <platform/testing/ScriptedWorkspace.h>
#include <platform/testing/SimulatedMicrophoneSource.h>
#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

#include <fstream>
#include <map>

namespace mirelunefeature {
namespace {

namespace fs = std::filesystem;
using platform::testing::run;

// The add-ons over nothing but their seams: the manual clock, the scripted desktop, the simulated
// microphone and a logging-profile probe below a folder of the test's own, where no helper or
// tool answers; every change signalled and every capture start is counted.
struct InstallersWithoutADashboard {
    InstallersWithoutADashboard() {
        DashboardInstallers::Seams seams;
        seams.scheduler = &scheduler;
        seams.workspace = &workspace;
        seams.profileProbe = {root.path() / "Managed Preferences", "someone", root.path() / "helper", std::nullopt};
        seams.microphone = &microphone;
        seams.startPacketLoggerCapture = [this] { ++captureStarts; };
        installers = std::make_unique<DashboardInstallers>(std::move(seams));
        QObject::connect(installers.get(), &DashboardInstallers::changed, [this](DashboardProperty property) { ++signals[property]; });
    }
    void installProfileFile() {
        fs::create_directories(root.path() / "Managed Preferences");
        std::ofstream(root.path() / "Managed Preferences" / "com.apple.MobileBluetooth.debug.plist") << "<plist/>";
    }
    void settle() {
        for (int i = 0; i < 20; ++i) platform::testing::processEvents();
    }

    struct ApplicationFirst {
        ApplicationFirst() { platform::testing::ensureApplication(); }
    } application;
    platform::testing::TemporaryDirectory root;
    platform::testing::ManualScheduler scheduler;
    platform::testing::ScriptedWorkspace workspace;
    platform::testing::SimulatedMicrophoneSource microphone;
    int captureStarts = 0;
    std::map<DashboardProperty, int> signals;
    std::unique_ptr<DashboardInstallers> installers;
};

// A profile install with no profile shipped fails with its error and hands nothing to the
// desktop; one with the resource hands its file over and checks again.
TEST(DashboardInstallersSeamsTest, AFailedProfileInstallThrowsItsError) {
    InstallersWithoutADashboard t;
    try {
        run(t.installers->installBluetoothProfile());
        ADD_FAILURE() << "no profile ships, yet the install went on";
    } catch (const base::Error& error) {
        EXPECT_EQ(error.domain(), "Mirelune");
        EXPECT_EQ(error.code(), 404);
    }
    EXPECT_TRUE(t.workspace.openedURLs.empty());
    EXPECT_TRUE(t.signals.empty());

    platform::testing::TemporaryDirectory resources;
    fs::create_directories(resources.path() / "MireluneFeature");
    std::ofstream(resources.path() / "MireluneFeature" / "Bluetooth_macOS.mobileconfig") << "<plist/>";
    platform::testing::ScopedEnvironment resourceFolder("MIRELUNE_RESOURCES_DIR", resources.path().string());
    t.installProfileFile();
    run(t.installers->installBluetoothProfile());
    ASSERT_EQ(t.workspace.openedURLs.size(), 1u);
    EXPECT_TRUE(t.workspace.openedURLs[0].ends_with("/MireluneFeature/Bluetooth_macOS.mobileconfig"));
    EXPECT_TRUE(t.installers->bluetoothProfileInstalled());
    EXPECT_EQ(t.signals[DashboardProperty::bluetoothProfileInstalled], 1);
}

// A read gives the last answer at once and starts a check on the next turn of the event loop only
// when the answer is older than 2 s; the check's answer is the object's own property.
TEST(DashboardInstallersSeamsTest, AReadStartsACheckOnlyWhenTheAnswerIsStale) {
    InstallersWithoutADashboard t;
    run(t.installers->refreshBluetoothProfileInstalled());
    EXPECT_FALSE(t.installers->isBluetoothProfileInstalled());
    t.installProfileFile();
    const struct {
        const char* name;
        double wait;
        bool answer;
    } reads[] = {
        {"a fresh answer is kept", 1.0, false},
        {"an answer older than 2 s is checked again", 1.5, true},
    };
    for (const auto& read : reads) {
        SCOPED_TRACE(read.name);
        t.scheduler.advance(platform::Duration(read.wait));
        EXPECT_FALSE(t.installers->isBluetoothProfileInstalled()) << "a read never answers with a check of its own";
        EXPECT_TRUE(platform::testing::eventually([&] { return t.installers->bluetoothProfileInstalled() == read.answer; },
                                                  platform::testing::processEvents));
        t.settle();
        EXPECT_EQ(t.installers->bluetoothProfileInstalled(), read.answer);
    }
}

// The microphone's permission is the system's answer in the pages' terms.
TEST(DashboardInstallersSeamsTest, TheMicrophonePermissionFollowsTheSystem) {
    InstallersWithoutADashboard t;
    const struct {
        platform::MicrophoneAuthorization system;
        prefalda::PermissionStatus status;
    } cases[] = {
        {platform::MicrophoneAuthorization::notDetermined, prefalda::PermissionStatus::notDetermined},
        {platform::MicrophoneAuthorization::denied, prefalda::PermissionStatus::denied},
        {platform::MicrophoneAuthorization::authorized, prefalda::PermissionStatus::granted},
    };
    for (const auto& c : cases) {
        t.microphone.setAuthorization(c.system);
        EXPECT_EQ(t.installers->microphonePermissionStatus(), c.status);
    }
}

}  // namespace
}  // namespace mirelunefeature
