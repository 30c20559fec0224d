#pragma once

// The driver's log: one line per event, "MireluneAudio: " and the message, appended to the log
// file (mode 0600) with one open, write and close per line; past logRotationSize the file becomes
// "<log>.1" and a new one starts. Formats on the stack; never allocates.
#include <mireluneaudio/PlugInTypes.h>

#include <cstddef>

namespace mireluneaudio {

// A program may hold the microphone for days: the log and its one older file stay below 2 MiB.
inline constexpr std::size_t logRotationSize = 1 << 20;

void DebugLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
void DebugLogProperty(const char* name, AudioObjectID objectID, const AudioObjectPropertyAddress* address,
                      std::uint32_t dataSize);

}  // namespace mireluneaudio
