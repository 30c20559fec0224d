#pragma once

// The reader's side of the ring file the application writes. Both calls expect gStateMutex held.
#include <cstdint>

namespace mireluneaudio {

// Maps the ring file unless it is mapped; true when the ring is mapped afterwards.
bool OpenSharedAudio();
void CloseSharedAudio();

// The header's write frame and capturing flag; acquire loads that pair with the writer's
// release stores, so every frame below the write frame read is complete.
std::uint64_t sharedWriteFrame();
std::uint32_t sharedCapturing();

}  // namespace mireluneaudio
