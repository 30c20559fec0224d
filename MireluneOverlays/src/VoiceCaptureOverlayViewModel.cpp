/*
 * Turns the overlay model, the current presentation and the target screen into what a voice
 * capture overlay draws: sizes, text, meter bars, orb input and status marks. Getters compute
 * their values on request, but they lean on state kept between updates: the smoothed peak and the
 * widest surface seen so far. appear() takes the first measurements, and setPresentation() and
 * modelChanged() refresh them afterwards.
 */
#include <mireluneoverlays/VoiceCaptureOverlayViewModel.h>

#include <mireluneoverlays/VoiceCaptureOverlayComponent.h>
#include <mireluneoverlays/VoiceCaptureOverlayLayout.h>
#include <mireluneoverlays/VoiceCaptureOverlayModel.h>

#include <algorithm>
#include <cmath>

namespace mireluneoverlays {

namespace {

// The island sizes its text as on a screen this wide.
constexpr double islandTextScreenWidth = 460;
// Levels below this are the microphone's silence; from about 0.0485 up the bars are full.
constexpr double silenceLevel = 0.003;
constexpr double levelGain = 22;

}  // namespace

VoiceCaptureOverlayViewModel::VoiceCaptureOverlayViewModel(const VoiceCaptureOverlayModel& model, VoiceCaptureOverlayPresentation presentation,
                                                           platform::ui::Screen targetScreen)
    : model_(model), presentation_(std::move(presentation)), targetScreen_(std::move(targetScreen)) {}

// The constructor only stores its inputs, so the first surface size, text flag and peak are taken
// here.
void VoiceCaptureOverlayViewModel::appear() {
    followSurfaceSize();
    followLiveText();
    updateSmoothedPeak(presentation_.peakLevel);
}

void VoiceCaptureOverlayViewModel::setPresentation(VoiceCaptureOverlayPresentation presentation) {
    // The new presentation must be in place before the followers run, since they read
    // presentation_. The old one is kept only to tell what changed.
    const VoiceCaptureOverlayPresentation previous = std::exchange(presentation_, std::move(presentation));
    if (previous.peakLevel != presentation_.peakLevel) updateSmoothedPeak(presentation_.peakLevel);
    followSurfaceSize();
    if (previous.liveTranscriptionText != presentation_.liveTranscriptionText) followLiveText();
}

void VoiceCaptureOverlayViewModel::modelChanged() { followSurfaceSize(); }

VoiceOverlayVisualStyle VoiceCaptureOverlayViewModel::style() const { return resolvedVoiceOverlayStyle(model_.overlayStyle()); }

double VoiceCaptureOverlayViewModel::resolvedFontSize() const { return model_.transcriptionFontSize(); }

std::optional<std::string> VoiceCaptureOverlayViewModel::liveTranscriptionText() const {
    const bool island = isDynamicIsland();
    return VoiceCaptureOverlayLayout::truncatedLiveText(presentation_.liveTranscriptionText, resolvedFontSize(), island, currentNotchWidth(),
                                                        island ? islandTextScreenWidth : targetScreen_.frame.size.width);
}

platform::Size VoiceCaptureOverlayViewModel::contentSize() const {
    return VoiceCaptureOverlayAdapterView::contentSize(model_, presentation_, targetScreen_);
}

platform::Size VoiceCaptureOverlayViewModel::surfaceSizeFor(platform::Size content) const {
    // Content loses 24 in each direction, with a floor of 40 by 24: 200 by 60 gives 176 by 36, and
    // 50 by 40 gives 40 by 24.
    return {std::max(content.width - 24, 40.0), std::max(content.height - 24, 24.0)};
}

platform::Size VoiceCaptureOverlayViewModel::standardSurfaceSize() const {
    platform::Size size = surfaceSizeFor(contentSize());
    if (liveTranscriptionText()) size.width = std::max(size.width, standardSurfaceMaximumWidth_);
    return size;
}

double VoiceCaptureOverlayViewModel::standardTranscriptMaxWidth() const {
    // The width grows with the font until the screen limits it: at size 11 on a screen 1440 wide
    // it is min(1360, 420) - 40 = 380.
    return std::min(targetScreen_.frame.size.width - 80, resolvedFontSize() / 11 * 420) - 40;
}

double VoiceCaptureOverlayViewModel::islandTranscriptMaxWidth() const {
    // A wide notch overrides the 380 cap: at font size 11 a notch of 200 gives 380 - 32 = 348,
    // while one of 300 gives 420 - 32 = 388.
    return std::max(std::min(resolvedFontSize() / 11 * 420, 380.0), currentNotchWidth() + 120) - 32;
}

void VoiceCaptureOverlayViewModel::updateSmoothedPeak(float level) {
    const double d = double(level) - silenceLevel;
    const double target = d < 0 ? 0 : std::min(d * levelGain, 1.0);
    // Each step goes halfway to the target, so from 0 successive targets of 1 give 0.5, 0.75 and
    // 0.875.
    smoothedPeak_ = smoothedPeak_ * 0.5 + target * 0.5;
}

void VoiceCaptureOverlayViewModel::updateStandardSurfaceMaximumWidth(platform::Size size) {
    const VoiceOverlayVisualStyle current = style();
    if (current == VoiceOverlayVisualStyle::siri || current == VoiceOverlayVisualStyle::dynamicIsland) {
        standardSurfaceMaximumWidth_ = 0;
    } else if (liveTranscriptionText()) {
        // While live text shows, the maximum can only grow: widths of 200, 260 and 240 leave 260,
        // and standardSurfaceSize() holds that width when the text gets shorter. Without text it
        // follows the size both ways.
        standardSurfaceMaximumWidth_ = std::max(standardSurfaceMaximumWidth_, size.width);
    } else {
        standardSurfaceMaximumWidth_ = size.width;
    }
}

void VoiceCaptureOverlayViewModel::followSurfaceSize() {
    const platform::Size size = surfaceSizeFor(contentSize());
    if (lastSurfaceInput_ == size) return;
    lastSurfaceInput_ = size;
    updateStandardSurfaceMaximumWidth(size);
}

void VoiceCaptureOverlayViewModel::followLiveText() {
    // The flag is only set here; text that disappears later does not clear it.
    if (liveTranscriptionText()) hasReceivedTranscriptionText_ = true;
}

VoiceCaptureOverlayViewModel::WaveformSlot VoiceCaptureOverlayViewModel::waveformSlot() const {
    switch (presentation_.phase) {
    case VoiceCaptureOverlayPhase::idle: return WaveformSlot::empty;
    case VoiceCaptureOverlayPhase::armed: return WaveformSlot::microphone;
    case VoiceCaptureOverlayPhase::listening: return WaveformSlot::peakBars;
    case VoiceCaptureOverlayPhase::transcribing:
    case VoiceCaptureOverlayPhase::processing: return WaveformSlot::spinner;
    }
    // Reached only by a value outside the enumerators. With no default label, the compiler can
    // warn about a phase that has no case.
    return WaveformSlot::empty;
}

platform::Size VoiceCaptureOverlayViewModel::waveformSlotSize() const { return {isDynamicIsland() ? 26.0 : 34.0, 20}; }

std::vector<VoiceCaptureOverlayViewModel::Bar> VoiceCaptureOverlayViewModel::peakBars(double t) const {
    const bool island = isDynamicIsland();
    const double maximum = island ? 13 : 18, minimum = island ? 2.5 : 3, width = island ? 2 : 2.5, wobbleScale = island ? 0.8 : 1.2;
    const double s = smoothedPeak_;
    std::vector<Bar> bars;
    for (std::size_t i = 0; i < std::size(barEnvelope); ++i) {
        const double index = double(i);
        const double base = std::max(minimum, maximum * s * barEnvelope[i]);
        // The bars swing at different speeds, 12, 13.5 and 15 radians per unit of t for the first
        // three, so they do not move in step.
        const double wobble = std::sin(t * (1.5 * index + 12) + index) * wobbleScale;
        // The swing shrinks with the peak but does not stop: outside the island, at s = 0, it is
        // 0.3 * 1.2 = 0.36, and the floor keeps the bar between 3 and 3.36.
        bars.push_back({width, std::max(minimum, base + (0.7 * s + 0.3) * wobble), island ? 0.25 * s + 0.75 : 0.55 * s + 0.35});
    }
    return bars;
}

VoiceCaptureOverlayViewModel::StatusDot VoiceCaptureOverlayViewModel::rightEar() const {
    switch (presentation_.phase) {
    case VoiceCaptureOverlayPhase::idle: return StatusDot::none;
    case VoiceCaptureOverlayPhase::armed: return StatusDot::orange;
    default: return StatusDot::green;
    }
}

platform::ui::OrbMode VoiceCaptureOverlayViewModel::siriOrbMode() const {
    switch (presentation_.phase) {
    case VoiceCaptureOverlayPhase::listening: return platform::ui::OrbMode::listening;
    case VoiceCaptureOverlayPhase::transcribing:
    case VoiceCaptureOverlayPhase::processing: return platform::ui::OrbMode::working;
    default: return platform::ui::OrbMode::idle;
    }
}

platform::ui::AudioBands VoiceCaptureOverlayViewModel::siriAudioBands() const {
    if (presentation_.phase != VoiceCaptureOverlayPhase::listening) return {};
    const float level = smoothedPeak_ > 0 ? float(std::min(smoothedPeak_, 1.0)) : 0.0f;
    // Level 0 still gives 0.02, 0.01 and 0.015; level 1 gives 0.88, 1 (capped from 1.06) and
    // 0.735.
    return {std::min(0.86f * level + 0.02f, 1.0f), std::min(1.05f * level + 0.01f, 1.0f), std::min(0.72f * level + 0.015f, 1.0f)};
}

std::string VoiceCaptureOverlayViewModel::siriPillText() const { return presentation_.statusText.value_or(model_.strings().holdMicStatus); }

std::optional<std::string> VoiceCaptureOverlayViewModel::standardStatusText() const {
    if (liveTranscriptionText() || model_.microphoneName()) return std::nullopt;
    return presentation_.statusText;
}

}  // namespace mireluneoverlays
