#pragma once

// The driver's log: one line per event, "MireluneAudio: " and the message, appended to the log
// file with one open, write and close per line. Formats on the stack; never allocates.
#include <mireluneaudio/PlugInTypes.h>

namespace mireluneaudio {

void DebugLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
void DebugLogProperty(const char* name, AudioObjectID objectID, const AudioObjectPropertyAddress* address,
                      std::uint32_t dataSize);

}  // namespace mireluneaudio
