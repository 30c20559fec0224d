#pragma once

// The names the virtual microphone publishes. The application's capture side repeats the first
// four under the same names; the two must agree.
namespace mireluneaudio::identity {

inline constexpr const char* deviceUID = "com.mirelune.AudioDevice";
inline constexpr const char* deviceName = "Mirelune Microphone";
inline constexpr const char* driverBundleID = "com.mirelune.AudioDriver";
// The ring file's place where the user has no private runtime folder; see runtimeFolderPath().
inline constexpr const char* sharedMemoryFilePath = "/tmp/MireluneAudio.shared";
inline constexpr const char* sharedMemoryFileName = "MireluneAudio.shared";

inline constexpr const char* modelUID = "com.mirelune.AudioDevice.Model";
inline constexpr const char* boxUID = "com.mirelune.AudioBox";
inline constexpr const char* streamName = "Mirelune Microphone Input";
inline constexpr const char* boxName = "Mirelune Audio";
inline constexpr const char* manufacturer = "Mirelune";
inline constexpr const char* logFilePath = "/tmp/MireluneAudio.log";
inline constexpr const char* logFileName = "MireluneAudio.log";

}  // namespace mireluneaudio::identity
