#pragma once

// Where the reader finds the ring file and where the log goes, process-wide. The first PCM
// opened in a process sets them from its definition; readers never see a half-written path.
#include <string>
#include <string_view>

namespace mireluneaudio {

// `name` in $XDG_RUNTIME_DIR when that is an absolute folder of this user that no one else may
// enter (0700), else `fallback` (a path in the shared temporary folder, where any user could take
// the name first). The application places the ring by the same rule.
std::string runtimeFolderPath(const char* name, const char* fallback);

const char* ringPath();
const char* logPath();
void setRingPath(std::string_view path);
void setLogPath(std::string_view path);

}  // namespace mireluneaudio
