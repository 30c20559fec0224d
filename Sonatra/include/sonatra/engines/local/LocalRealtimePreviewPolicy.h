#pragma once

#include <keelbase/models/LocalTranscriptionEngineType.h>

#include <platform/Clock.h>

namespace sonatra {

// How often an engine without live streaming of its own is asked for a preview, how much audio
// it needs first and how long a stretch of the latest audio one preview covers.
struct LocalRealtimePreviewPolicy {
    platform::Duration previewInterval{0};  // pause after each pass before the next may start
    double minimumAudioDuration = 0;        // seconds buffered before the first preview
    double minimumNewAudioDuration = 0;     // seconds of new audio a further pass needs
    double maximumWindowDuration = 0;       // the longest trailing stretch one pass transcribes

    // The preset of the engine type for the interval a provider asks for. An interval above
    // 20 ms is raised to the preset's and needs 0.65 s of audio and 0.45 s more per pass; a
    // shorter one is used as it stands, with no minimum amounts.
    static LocalRealtimePreviewPolicy policy(keelbase::LocalTranscriptionEngineType engineType, platform::Duration requestedInterval);

    friend bool operator==(const LocalRealtimePreviewPolicy&, const LocalRealtimePreviewPolicy&) = default;
};

}  // namespace sonatra
