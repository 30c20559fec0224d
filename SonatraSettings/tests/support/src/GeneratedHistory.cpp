#include <sonatrasettings/testing/GeneratedHistory.h>

#include <string>

namespace sonatrasettings::testing {

std::vector<keelbase::VoiceOperationHistoryEntry> generatedHistoryEntries(std::size_t count, base::Date newest, double spacingSeconds) {
    std::vector<keelbase::VoiceOperationHistoryEntry> entries;
    entries.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        keelbase::VoiceOperationHistoryEntry entry;
        entry.id = base::UUID::random();
        entry.createdAt = newest.addingSeconds(-spacingSeconds * static_cast<double>(i));
        entry.originalTranscript = entry.finalText = "entry " + std::to_string(i);
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace sonatrasettings::testing
