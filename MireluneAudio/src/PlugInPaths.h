#pragma once

// Where the reader finds the ring file and where the log goes, process-wide. The first PCM
// opened in a process sets them from its definition; readers never see a half-written path.
#include <string_view>

namespace mireluneaudio {

const char* ringPath();
const char* logPath();
void setRingPath(std::string_view path);
void setLogPath(std::string_view path);

}  // namespace mireluneaudio
