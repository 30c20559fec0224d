#pragma once

#include <string>
#include <string_view>

namespace sonatra {

// Folds realtime transcript updates (growing hypotheses, partial stretches, final segments,
// overlapping windows) into one live text without repeating or losing words. Decisions ignore
// case, diacritics, width, spaces and punctuation; the text returned is always one of the
// inputs or a join of them. Pure.
namespace RealtimeTranscriptAccumulator {

// The current text with the update folded in: extended, kept, replaced by a revision of the
// whole, or continued.
std::string merge(std::string_view current, std::string_view incoming);
// As merge, but a window unrelated to a much longer current text is dropped.
std::string mergeOverlappingWindow(std::string_view current, std::string_view incoming);
// The new tentative text after an interim update.
std::string ingestInterim(std::string_view committed, std::string_view currentTentative, std::string_view incoming);

}  // namespace RealtimeTranscriptAccumulator

}  // namespace sonatra
