#include <sonatra/engines/whisper/WhisperThreadCount.h>

#include <algorithm>

namespace sonatra {

int whisperThreadCount(int allowedCores) {
    constexpr int mostThreads = 2;
    return std::clamp(allowedCores, 1, mostThreads);
}

}  // namespace sonatra
