#include <sonatra/engines/whisper/WhisperThreadCount.h>

#include <algorithm>

namespace sonatra {

int whisperThreadCount(const platform::ProcessorLoadReading& load) {
    return std::clamp(load.allowedCores - load.busyCores, 1, mostUsefulWhisperThreads);
}

int whisperThreadCount() { return whisperThreadCount(platform::ProcessorLoad::current().now()); }

}  // namespace sonatra
