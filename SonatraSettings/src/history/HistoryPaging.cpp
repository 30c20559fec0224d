/*
 * Loads further history pages into the model until a condition on the loaded entries holds. Both
 * public functions supply only the condition, and loadWhile owns the loop and its ways to stop.
 */
#include <sonatrasettings/history/HistoryPaging.h>

#include <sonatrasettings/SonatraSettingsModelProtocol.h>

#include <algorithm>
#include <functional>

namespace sonatrasettings {
namespace {

using Entries = std::vector<keelbase::VoiceOperationHistoryEntry>;

void loadWhile(SonatraSettingsModelProtocol& model, const std::function<bool(const Entries&)>& needsMore) {
    for (;;) {
        const auto loaded = model.voiceOperationHistoryEntries();
        if (static_cast<std::int64_t>(loaded.size()) >= model.voiceOperationHistoryEntriesTotalCount() || !needsMore(loaded)) return;
        model.loadMoreVoiceOperationHistoryEntries();
        // A load that adds nothing ends the loop, which would otherwise ask forever when the total
        // stays above what can be loaded.
        if (model.voiceOperationHistoryEntries().size() <= loaded.size()) return;
    }
}

}  // namespace

void HistoryPaging::loadEntriesSince(SonatraSettingsModelProtocol& model, base::Date cutoff) {
    // Relies on the newest entry coming first, so back() is the oldest loaded. An entry exactly at
    // the cutoff keeps loading, as the next may share its time.
    loadWhile(model, [&](const Entries& loaded) { return loaded.empty() || loaded.back().createdAt >= cutoff; });
}

void HistoryPaging::loadUntilFilterMatches(SonatraSettingsModelProtocol& model, HistoryFilter filter) {
    loadWhile(model, [&](const Entries& loaded) {
        return std::none_of(loaded.begin(), loaded.end(), [&](const auto& entry) { return admits(filter, entry); });
    });
}

}  // namespace sonatrasettings
