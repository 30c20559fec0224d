#pragma once

#include <filesystem>
#include <string_view>

#ifndef MIRELUNE_ALSA_PLUGIN_DIR
#error "MIRELUNE_ALSA_PLUGIN_DIR (ALSA's plug-in folder) comes with the Sondrift target"
#endif

namespace sondrift {

// The names the application and the virtual microphone plug-in agree on. The plug-in is the
// ALSA PCM plug-in "mirelune": `installPath` holds its `pcm.mirelune` definition, `modulePath`
// the module ALSA loads into the program that records.
struct MireluneAudioIdentity {
    MireluneAudioIdentity() = delete;

    static constexpr std::string_view installPath = "/etc/alsa/conf.d/60-mirelune.conf";
    static constexpr std::string_view modulePath = MIRELUNE_ALSA_PLUGIN_DIR "/libasound_module_pcm_mirelune.so";
    // The sound servers' drop-ins that make the PCM one of their sources, named `sourceName`.
    static constexpr std::string_view pulseAudioDropInPath = "/etc/pulse/default.pa.d/mirelune-microphone.pa";
    static constexpr std::string_view pipeWireDropInPath = "/etc/pipewire/pipewire.conf.d/mirelune-microphone.conf";
    static constexpr std::string_view sourceName = "mirelune-microphone";
    static constexpr std::string_view bundledDriverResourceName = "MireluneAudio";
    static constexpr std::string_view driverProductName = "MireluneAudio";
    static constexpr std::string_view driverBundleID = "com.mirelune.AudioDriver";
    static constexpr std::string_view deviceName = "Mirelune Microphone";
    static constexpr std::string_view deviceUID = "com.mirelune.AudioDevice";
    // A shared-memory name that nothing opens; both sides use the file below.
    static constexpr std::string_view sharedMemoryName = "/com.mirelune.Audio";
    // The ring file's place where the user has no private runtime folder.
    static constexpr std::string_view sharedMemoryFilePath = "/tmp/MireluneAudio.shared";
    static constexpr std::string_view sharedMemoryFileName = "MireluneAudio.shared";

    // The ring file both sides use: "MireluneAudio.shared" in $XDG_RUNTIME_DIR when that is an
    // absolute folder of this user that no one else may enter (0700), else sharedMemoryFilePath.
    // In the shared temporary folder any user could take the name first and deny the microphone.
    static std::filesystem::path sharedMemoryFile();

    static constexpr std::string_view driverPaths[] = {modulePath, installPath};
    static constexpr std::string_view dropInPaths[] = {pulseAudioDropInPath, pipeWireDropInPath};
    // Every file the installer puts in place; the bundle holds each under its file name.
    static constexpr std::string_view installedPaths[] = {modulePath, installPath, pulseAudioDropInPath, pipeWireDropInPath};

    // True when the definition and the module, under `root`, are both regular files owned by
    // root that neither group nor others may write. A copy the user left behind does not
    // count: ALSA would load code that any process of the user could have replaced.
    static bool isDriverInstalled(const std::filesystem::path& root = "/");
    // The same for both drop-ins: a server loads them with its own rights.
    static bool areDropInsInstalled(const std::filesystem::path& root = "/");
};

}  // namespace sondrift
