#pragma once

#include <string>

namespace mireluneoverlays {

// The display texts of the overlays. `empty()` holds the English texts; the dashboard replaces
// them with localised ones on every synchronisation. No equality: every write notifies.

struct VoiceCaptureOverlayStrings {
    std::string cancelBackButtonHint;
    std::string cancelButton;
    std::string confirmAutomationBody;
    std::string confirmAutomationTitle;
    std::string confirmButton;
    std::string confirmCenterButtonHint;
    std::string holdMicStatus;
    std::string initializingModelsStatus;
    std::string preparingStatus;
    std::string runningSummaryFallback;
    std::string automationInitializingStatus;
    std::string transcribingStatus;

    static const VoiceCaptureOverlayStrings& empty();
};

struct SonatraErrorOverlayStrings {
    std::string captureFailedTitle;
    std::string closeButtonTitle;

    static const SonatraErrorOverlayStrings& empty();
};

struct TranscriptionResultOverlayStrings {
    std::string title;
    std::string copyButton;
    std::string copiedButton;

    static const TranscriptionResultOverlayStrings& empty();
};

}  // namespace mireluneoverlays
