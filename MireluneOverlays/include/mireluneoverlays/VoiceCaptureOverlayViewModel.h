#pragma once

#include <mireluneoverlays/VoiceCaptureOverlayPresentation.h>
#include <mireluneoverlays/VoiceOverlayVisualStyle.h>

#include <platform/Geometry.h>
#include <platform/ui/OrbContainer.h>
#include <platform/ui/Screen.h>

#include <optional>
#include <string>
#include <vector>

namespace mireluneoverlays {

class VoiceCaptureOverlayModel;

// The capture indicator's numbers and state, drawn by VoiceCaptureOverlayView in one of three
// looks: the capsule (top, bottom), the island column, and the Siri orb or its armed pill.
// Reads the model live; keeps the smoothed level, the capsule's width memory and whether live
// text ever arrived. Main thread.
class VoiceCaptureOverlayViewModel {
public:
    enum class WaveformSlot { empty, microphone, peakBars, spinner };
    enum class StatusDot { none, orange, green };

    struct Bar {
        double width = 0;
        double height = 0;
        double opacity = 0;
        friend bool operator==(const Bar&, const Bar&) = default;
    };

    // Relative heights of the seven peak bars.
    static constexpr double barEnvelope[] = {0.45, 0.7, 0.85, 1.0, 0.85, 0.7, 0.45};

    VoiceCaptureOverlayViewModel(const VoiceCaptureOverlayModel& model, VoiceCaptureOverlayPresentation presentation,
                                 platform::ui::Screen targetScreen);

    // The view appears: the width memory, the live-text flag and the level take their first values.
    void appear();
    // A new presentation from the view's creator; only what changed is followed.
    void setPresentation(VoiceCaptureOverlayPresentation presentation);
    // The model changed (style, font size): the surface size is followed again.
    void modelChanged();

    const VoiceCaptureOverlayModel& model() const { return model_; }
    const VoiceCaptureOverlayPresentation& presentation() const { return presentation_; }
    const platform::ui::Screen& targetScreen() const { return targetScreen_; }
    VoiceOverlayVisualStyle style() const;
    bool isDynamicIsland() const { return style() == VoiceOverlayVisualStyle::dynamicIsland; }
    double resolvedFontSize() const;
    double currentNotchWidth() const { return targetScreen_.resolvedNotchSize().width; }
    double currentNotchHeight() const { return targetScreen_.resolvedNotchSize().height; }

    std::optional<std::string> liveTranscriptionText() const;
    platform::Size contentSize() const;
    // The capsule surface inside its 12-point margin, at least as wide as remembered while live
    // text shows.
    platform::Size standardSurfaceSize() const;
    // The widest transcript of the capsule: min(screen width − 80, f ÷ 11 × 420) − 40.
    double standardTranscriptMaxWidth() const;
    // The island's transcript width: max(min(f ÷ 11 × 420, 380), notch width + 120) − 32.
    double islandTranscriptMaxWidth() const;

    double smoothedPeak() const { return smoothedPeak_; }
    double standardSurfaceMaximumWidth() const { return standardSurfaceMaximumWidth_; }
    bool hasReceivedTranscriptionText() const { return hasReceivedTranscriptionText_; }

    WaveformSlot waveformSlot() const;
    platform::Size waveformSlotSize() const;
    // The bars at `t`, seconds since 2001-01-01.
    std::vector<Bar> peakBars(double t) const;
    StatusDot rightEar() const;
    // The Siri orb's mode and bands, and the armed pill's text.
    platform::ui::OrbMode siriOrbMode() const;
    platform::ui::AudioBands siriAudioBands() const;
    bool showsSiriPill() const { return presentation_.phase == VoiceCaptureOverlayPhase::armed; }
    std::string siriPillText() const;
    // The capsule's status text: only without live text and without a microphone name.
    std::optional<std::string> standardStatusText() const;

private:
    platform::Size surfaceSizeFor(platform::Size contentSize) const;
    void updateSmoothedPeak(float level);
    void updateStandardSurfaceMaximumWidth(platform::Size size);
    void followSurfaceSize();
    void followLiveText();

    const VoiceCaptureOverlayModel& model_;
    VoiceCaptureOverlayPresentation presentation_;
    platform::ui::Screen targetScreen_;
    double smoothedPeak_ = 0;
    double standardSurfaceMaximumWidth_ = 0;
    bool hasReceivedTranscriptionText_ = false;
    std::optional<platform::Size> lastSurfaceInput_;
};

}  // namespace mireluneoverlays
