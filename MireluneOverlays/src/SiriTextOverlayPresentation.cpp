/*
 * Holds the state that the text overlay is drawn from and announces changes to it. Each panel
 * setter returns early on an equal value, so a signal means a real change, and it stores the new
 * value first, so slots can read it back.
 */
#include <mireluneoverlays/SiriTextOverlayPresentation.h>

#include <mireluneoverlays/VoiceCaptureOverlayLayout.h>

#include <base/Text.h>

namespace mireluneoverlays {

bool SiriTextOverlayPresentation::hasPromptName() const { return promptName && !base::isBlank(*promptName); }

bool SiriTextOverlayPresentation::hasMicrophoneName() const { return microphoneName && !base::isBlank(*microphoneName); }

std::optional<std::string> SiriTextOverlayPresentation::normalizedLiveTranscriptionText() const {
    return VoiceCaptureOverlayLayout::normalizedLiveText(liveTranscriptionText);
}

void SiriTextOverlayPanelState::setPresentation(std::optional<SiriTextOverlayPresentation> presentation) {
    if (presentation == presentation_) return;
    presentation_ = std::move(presentation);
    Q_EMIT presentationChanged();
}

void SiriTextOverlayPanelState::setIsVisible(bool visible, platform::ui::Animation animation) {
    if (visible == isVisible_) return;
    isVisible_ = visible;
    // Stored before the signal, because the root view's slot reads the animation while handling
    // isVisibleChanged. Repeating the current visibility leaves the earlier animation in place.
    isVisibleAnimation_ = animation;
    Q_EMIT isVisibleChanged();
}

void SiriTextOverlayPanelState::setEntryScale(double scale, platform::ui::Animation animation) {
    if (scale == entryScale_) return;
    entryScale_ = scale;
    entryScaleAnimation_ = animation;
    Q_EMIT entryScaleChanged();
}

}  // namespace mireluneoverlays
