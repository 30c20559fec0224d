#include <mireluneoverlays/SiriTextOverlayPresentation.h>

#include <base/Text.h>

namespace mireluneoverlays {

bool SiriTextOverlayPresentation::hasContent() const {
    for (const auto* text : {&promptName, &microphoneName, &liveTranscriptionText})
        if (*text && !base::isBlank(**text)) return true;
    return false;
}

void SiriTextOverlayPanelState::setPresentation(std::optional<SiriTextOverlayPresentation> presentation) {
    if (presentation == presentation_) return;
    presentation_ = std::move(presentation);
    Q_EMIT presentationChanged();
}

void SiriTextOverlayPanelState::setIsVisible(bool visible, platform::ui::Animation animation) {
    if (visible == isVisible_) return;
    isVisible_ = visible;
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
