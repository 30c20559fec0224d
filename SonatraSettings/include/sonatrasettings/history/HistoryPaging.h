#pragma once

#include <sonatrasettings/history/HistoryFilter.h>

#include <base/Date.h>

namespace sonatrasettings {

class SonatraSettingsModelProtocol;

// The model hands out the history a page at a time. These load further pages until a page's
// question can be answered from what is loaded, and stop when a page brings nothing new.
namespace HistoryPaging {

// Until every stored entry created at or after `cutoff` is loaded (the entries come newest
// first, so that is when the oldest loaded one is older than the cutoff, or all are loaded).
void loadEntriesSince(SonatraSettingsModelProtocol& model, base::Date cutoff);
// Until the filter admits a loaded entry or everything is loaded.
void loadUntilFilterMatches(SonatraSettingsModelProtocol& model, HistoryFilter filter);

}  // namespace HistoryPaging

}  // namespace sonatrasettings
