#pragma once

#include <keelbase/history/VoiceOperationHistoryEntry.h>

#include <base/Date.h>

#include <cstddef>
#include <vector>

namespace sonatrasettings::testing {

// `count` raw recognitions, newest first: the first created at `newest`, each next one
// `spacingSeconds` earlier, with texts "entry 0", "entry 1", ….
std::vector<keelbase::VoiceOperationHistoryEntry> generatedHistoryEntries(std::size_t count, base::Date newest, double spacingSeconds);

}  // namespace sonatrasettings::testing
