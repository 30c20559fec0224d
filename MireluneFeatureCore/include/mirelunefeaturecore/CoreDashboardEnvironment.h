#pragma once

#include <pellucor/PacketLoggerSystem.h>

#include <platform/HidManager.h>

#include <filesystem>
#include <memory>

namespace platform {
class Accessibility;
class AudioHardware;
class Displays;
class MicrophoneSource;
class MultitouchSource;
class SyntheticInput;
}  // namespace platform

namespace mirelunefeaturecore {

// What the reduced dashboard's five services run on: the HID system, the touch surfaces, the
// packet-logger tool, the audio ring and microphone, and the pointer input with its displays.
struct CoreDashboardEnvironment {
    platform::HidManagerFactory makeHidManager;
    std::shared_ptr<platform::MultitouchSource> multitouchSource;
    std::shared_ptr<platform::Accessibility> accessibility;
    pellucor::PacketLoggerSystem packetLoggerSystem;
    std::filesystem::path audioRingFile;           // shared with the virtual microphone
    std::filesystem::path audioPluginInstallRoot;  // where the microphone plug-in's files are looked for
    std::shared_ptr<platform::MicrophoneSource> microphoneSource;
    std::shared_ptr<platform::AudioHardware> audioHardware;
    std::shared_ptr<platform::SyntheticInput> syntheticInput;
    std::shared_ptr<platform::Displays> displays;

    // The system's backends.
    static CoreDashboardEnvironment live();
};

}  // namespace mirelunefeaturecore
