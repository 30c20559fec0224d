#include <pellucor/RecordedRemoteCaptureDecoder.h>

#include "CaptureLines.h"

namespace pellucor {

std::vector<PellucorEvent> RecordedRemoteCaptureDecoder::decode(std::string_view text) { return decodeLines(captureLines(text)); }

void RecordedRemoteCaptureDecoder::ingestLine(std::string_view line, std::vector<PellucorEvent>& events) {
    const auto packet = lineParser_.parseLine(line);
    if (!packet) return;
    auto produced = reportParser_.ingest(*packet);
    events.insert(events.end(), std::make_move_iterator(produced.begin()), std::make_move_iterator(produced.end()));
}

}  // namespace pellucor
