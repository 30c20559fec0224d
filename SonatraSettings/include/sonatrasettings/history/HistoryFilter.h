#pragma once

#include <keelbase/history/VoiceOperationHistoryEntry.h>

#include <base/RawValues.h>

#include <string>
#include <vector>

namespace sonatrasettings {

// The entry types the history page lists.
enum class HistoryFilter { all, rawRecognition, polishedRecognition, aiAutomation, failed };

inline constexpr HistoryFilter allHistoryFilters[] = {HistoryFilter::all, HistoryFilter::rawRecognition, HistoryFilter::polishedRecognition,
                                                      HistoryFilter::aiAutomation, HistoryFilter::failed};

// "All", "Raw Voice", "Polished Voice", "AI Automation", "Failed".
std::string label(HistoryFilter filter);
// The kind filters ignore failures; "failed" admits recognition and language-model failures
// only, never entries without speech.
bool admits(HistoryFilter filter, const keelbase::VoiceOperationHistoryEntry& entry);
std::vector<keelbase::VoiceOperationHistoryEntry> filteredEntries(const std::vector<keelbase::VoiceOperationHistoryEntry>& entries,
                                                                  HistoryFilter filter);

}  // namespace sonatrasettings

template <>
struct base::RawValues<sonatrasettings::HistoryFilter> {
    using enum sonatrasettings::HistoryFilter;
    static constexpr base::RawCase<sonatrasettings::HistoryFilter> cases[] = {
        {all, "all"}, {rawRecognition, "rawRecognition"}, {polishedRecognition, "polishedRecognition"}, {aiAutomation, "aiAutomation"}, {failed, "failed"}};
};
