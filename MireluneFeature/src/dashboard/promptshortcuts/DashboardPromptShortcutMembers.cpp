/*
 * Builds the prompt shortcuts' object out of the dashboard model's own parts and forwards the
 * model's shortcut members to it. The seams hold plain pointers and callbacks into the model, so
 * the system input, the delivery and the overlays have to be in place before the call and must
 * outlive the object made.
 */
#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

#include "dashboard/DashboardVoiceRequestState.h"
#include "dashboard/overlays/DashboardOverlays.h"
#include "dashboard/promptshortcuts/DashboardPromptShortcuts.h"

namespace mirelunefeature {

std::unique_ptr<DashboardPromptShortcuts> MireluneDashboardModel::makePromptShortcuts() {
    DashboardPromptShortcuts::Seams seams;
    seams.input = systemInput_.get();
    seams.accessibility = environment_.accessibility.get();
    seams.delivery = resultDelivery_.get();
    seams.playSound = [overlays = overlays_.get()](mireluneoverlays::OverlaySoundEffect effect) { overlays->playOverlaySound(effect); };
    // A state adapter over this model, so what the shortcuts write lands in the model's own rows.
    seams.state = std::make_shared<DashboardVoiceRequestState>(*this);
    seams.overlays = overlays_.get();
    seams.beginCapture = [this](std::optional<std::string> promptID, VoiceCaptureInputSource source) {
        return beginTranscriptionCapture(std::move(promptID), source);
    };
    seams.log = [this](std::vector<std::string> lines) { appendLiveEventLines(lines); };
    seams.dismissResult = [overlays = overlays_.get()] { overlays->dismissTranscriptionResultOverlay(); };
    seams.withdrawError = [this] { setSonatraErrorPresentation(std::nullopt); };
    return std::make_unique<DashboardPromptShortcuts>(std::move(seams));
}

// Expanded once for each entry of the shared member list, so a member added to that list is
// forwarded without a change here.
#define MIRELUNE_DASHBOARD_PROMPT_SHORTCUT_MEMBER(result, name, parameters, arguments, qualifier) \
    MIRELUNE_FORWARDED_MEMBER(MireluneDashboardModel, promptShortcuts_, result, name, parameters, arguments, qualifier)
MIRELUNE_PROMPT_SHORTCUT_MEMBERS(MIRELUNE_DASHBOARD_PROMPT_SHORTCUT_MEMBER)
#undef MIRELUNE_DASHBOARD_PROMPT_SHORTCUT_MEMBER

}  // namespace mirelunefeature
