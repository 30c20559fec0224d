/*
 * Supplies the default English texts for three overlays. Despite the name, empty() returns
 * filled-in strings. Each set is a function-local static, built on first use, so the returned
 * reference stays valid while the program runs.
 */
#include <mireluneoverlays/OverlayStrings.h>

namespace mireluneoverlays {

const VoiceCaptureOverlayStrings& VoiceCaptureOverlayStrings::empty() {
    // The values are matched to the fields by position, so their order has to follow the
    // declaration.
    static const VoiceCaptureOverlayStrings english{
        "Cancel",
        "Cancel",
        "",
        "Confirm Automation",
        "Confirm",
        "Confirm",
        "Hold mic to talk",
        "Initializing models\u2026",
        "Preparing\u2026",
        "Running\u2026",
        "Initializing\u2026",
        "Transcribing\u2026",
    };
    return english;
}

const SonatraErrorOverlayStrings& SonatraErrorOverlayStrings::empty() {
    static const SonatraErrorOverlayStrings english{"Voice Capture Failed", "Close"};
    return english;
}

const TranscriptionResultOverlayStrings& TranscriptionResultOverlayStrings::empty() {
    static const TranscriptionResultOverlayStrings english{"Transcription", "Copy", "Copied"};
    return english;
}

}  // namespace mireluneoverlays
