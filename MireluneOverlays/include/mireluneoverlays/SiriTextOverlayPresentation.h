#pragma once

#include <mireluneoverlays/OverlayTranscriptionTextStyle.h>

#include <platform/ui/Animation.h>

#include <QObject>

#include <optional>
#include <string>

namespace mireluneoverlays {

// What the Siri text bubble shows, and how its rows are spaced. A name or a text of only white
// space counts as none: it gets no row, and alone it makes no bubble.
struct SiriTextOverlayPresentation {
    std::optional<std::string> promptName;
    std::optional<std::string> microphoneName;
    // Already shortened to fit; absent without text.
    std::optional<std::string> liveTranscriptionText;
    double transcriptionFontSize = 13;
    OverlayTranscriptionTextStyle transcriptionStyle;
    double transcriptionMaxWidth = 420;
    bool overlayLiquidGradientEnabled = true;

    bool hasPromptName() const;
    bool hasMicrophoneName() const;
    bool hasMetadata() const { return hasPromptName() || hasMicrophoneName(); }
    // Trimmed; none when nothing is left.
    std::optional<std::string> normalizedLiveTranscriptionText() const;
    bool hasContent() const { return hasMetadata() || normalizedLiveTranscriptionText().has_value(); }
    // Between the name rows and the live text.
    double spacing() const { return hasMetadata() && normalizedLiveTranscriptionText() ? 10 : 2; }

    friend bool operator==(const SiriTextOverlayPresentation&, const SiriTextOverlayPresentation&) = default;
};

// Shared by the Siri text panel and its root view. Setters notify only on change; the visibility
// and the entry scale carry the animation the view moves them with.
class SiriTextOverlayPanelState final : public QObject {
    Q_OBJECT

public:
    const std::optional<SiriTextOverlayPresentation>& presentation() const { return presentation_; }
    bool isVisible() const { return isVisible_; }
    double entryScale() const { return entryScale_; }
    const platform::ui::Animation& isVisibleAnimation() const { return isVisibleAnimation_; }
    const platform::ui::Animation& entryScaleAnimation() const { return entryScaleAnimation_; }

    void setPresentation(std::optional<SiriTextOverlayPresentation> presentation);
    void setIsVisible(bool visible, platform::ui::Animation animation = platform::ui::Animation::none());
    void setEntryScale(double scale, platform::ui::Animation animation = platform::ui::Animation::none());

Q_SIGNALS:
    void presentationChanged();
    void isVisibleChanged();
    void entryScaleChanged();

private:
    std::optional<SiriTextOverlayPresentation> presentation_;
    bool isVisible_ = false;
    double entryScale_ = 1;
    platform::ui::Animation isVisibleAnimation_;
    platform::ui::Animation entryScaleAnimation_;
};

}  // namespace mireluneoverlays
