/*
 * Gathers the system's backends into one value, which the model's shared() passes to its
 * constructor; a test can fill the same struct with its own parts instead.
 */
#include <mirelunefeaturecore/CoreDashboardEnvironment.h>

#include <pellucor/ConnectedRemoteHIDDevice.h>
#include <sondrift/MireluneAudioIdentity.h>

#include <platform/Accessibility.h>
#include <platform/AudioHardware.h>
#include <platform/Displays.h>
#include <platform/MicrophoneSource.h>
#include <platform/MultitouchSource.h>
#include <platform/SyntheticInput.h>

namespace mirelunefeaturecore {

CoreDashboardEnvironment CoreDashboardEnvironment::live() {
    const auto& products = pellucor::ConnectedRemoteHIDDevice::knownSiriRemoteProductIDs;
    CoreDashboardEnvironment environment;
    // A factory, not a manager: the HID service is handed the means to make one.
    environment.makeHidManager = platform::systemHidManagerFactory();
    // The touch source is limited to the vendor and product IDs of the known remotes, copied here
    // into the vector it takes.
    environment.multitouchSource = platform::makeEvdevMultitouchSource(pellucor::ConnectedRemoteHIDDevice::appleVendorID,
                                                                       std::vector<std::int64_t>(products.begin(), products.end()));
    environment.accessibility = platform::makeDesktopAccessibility();
    environment.packetLoggerSystem = pellucor::PacketLoggerSystem::current();
    environment.audioRingFile = sondrift::MireluneAudioIdentity::sharedMemoryFile();
    // The plug-in's files are looked for from the file system's root; another root would redirect
    // the search.
    environment.audioPluginInstallRoot = "/";
    environment.microphoneSource = platform::MicrophoneSource::makeDefault();
    environment.audioHardware = platform::AudioHardware::makeDefault();
    environment.syntheticInput = platform::makeSyntheticInput();
    environment.displays = platform::makeX11Displays();
    return environment;
}

}  // namespace mirelunefeaturecore
