/*
 * Names the history filters and decides which entries each one lets through; filteredEntries
 * applies that test to a whole list.
 */
#include <sonatrasettings/history/HistoryFilter.h>

#include <algorithm>

namespace sonatrasettings {

std::string label(HistoryFilter filter) {
    switch (filter) {
    case HistoryFilter::all: return "All";
    case HistoryFilter::rawRecognition: return "Raw Voice";
    case HistoryFilter::polishedRecognition: return "Polished Voice";
    case HistoryFilter::aiAutomation: return "AI Automation";
    case HistoryFilter::failed: return "Failed";
    }
    // Reached only by a value outside the enumerators above, which gets an empty label.
    return {};
}

// The kind filters ignore success, and the failed filter ignores kind, so a failed polished entry
// passes both polishedRecognition and failed.
bool admits(HistoryFilter filter, const keelbase::VoiceOperationHistoryEntry& entry) {
    using keelbase::VoiceOperationHistoryKind;
    switch (filter) {
    case HistoryFilter::all: return true;
    case HistoryFilter::rawRecognition: return entry.kind == VoiceOperationHistoryKind::rawRecognition;
    case HistoryFilter::polishedRecognition: return entry.kind == VoiceOperationHistoryKind::polishedRecognition;
    case HistoryFilter::aiAutomation: return entry.kind == VoiceOperationHistoryKind::aiAutomation;
    case HistoryFilter::failed: return entry.isFailed();
    }
    return false;
}

// Returns copies in their original order, so a list sorted by date stays sorted and the input may
// change afterwards.
std::vector<keelbase::VoiceOperationHistoryEntry> filteredEntries(const std::vector<keelbase::VoiceOperationHistoryEntry>& entries,
                                                                  HistoryFilter filter) {
    std::vector<keelbase::VoiceOperationHistoryEntry> kept;
    std::copy_if(entries.begin(), entries.end(), std::back_inserter(kept), [&](const auto& entry) { return admits(filter, entry); });
    return kept;
}

}  // namespace sonatrasettings
