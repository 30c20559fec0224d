/*
 * Creates the voice capture overlay's view and works out how large it should be. The component's
 * makeView() gives the adapter view a model, a presentation and a screen, and contentSize()
 * measures them by the rules of the model's overlay style. The three styled components each supply
 * an initial size that needs no presentation.
 */
#include <mireluneoverlays/VoiceCaptureOverlayComponent.h>

#include <mireluneoverlays/VoiceCaptureOverlayLayout.h>
#include <mireluneoverlays/VoiceCaptureOverlayModel.h>

namespace mireluneoverlays {

using platform::Size;

namespace {

// The island is measured against a fixed 460-point screen, so it never depends on the display.
constexpr double islandScreenWidth = 460;

}  // namespace

VoiceCaptureOverlayAdapterView::VoiceCaptureOverlayAdapterView(std::shared_ptr<VoiceCaptureOverlayModel> model,
                                                               VoiceCaptureOverlayPresentation presentation, platform::ui::Screen targetScreen)
    : model(std::move(model)), presentation(std::move(presentation)), targetScreen(std::move(targetScreen)) {}

Size VoiceCaptureOverlayAdapterView::contentSize(const VoiceCaptureOverlayContext& context) const {
    return contentSize(VoiceCaptureOverlayModel(), context.presentation, context.targetScreen);
}

// Works from its arguments alone, so a size can be had for any model and presentation without
// touching the view's own members.
Size VoiceCaptureOverlayAdapterView::contentSize(const VoiceCaptureOverlayModel& model, const VoiceCaptureOverlayPresentation& presentation,
                                                 const platform::ui::Screen& targetScreen) {
    namespace captureLayout = VoiceCaptureOverlayLayout;
    const VoiceOverlayVisualStyle style = model.resolvedVoiceOverlayStyle();
    // This style has its own measurement, which takes the status text and phase as well and
    // doesn't use the notch.
    if (style == VoiceOverlayVisualStyle::siri)
        return captureLayout::siriContentSize(presentation.liveTranscriptionText, presentation.promptName, std::nullopt, presentation.statusText,
                                       model.transcriptionFontSize(), targetScreen.frame.size.width, presentation.phase);
    const bool island = style == VoiceOverlayVisualStyle::dynamicIsland;
    const Size notch = targetScreen.resolvedNotchSize();
    // Only the capsule-like layout follows the real screen width; the island gets the fixed one,
    // whatever display it is on.
    return captureLayout::contentSize(presentation.liveTranscriptionText, presentation.promptName, model.transcriptionFontSize(), notch.width,
                               notch.height, island, island ? islandScreenWidth : targetScreen.frame.size.width);
}

std::unique_ptr<VoiceCaptureOverlay> VoiceCaptureOverlayComponent::makeView(const VoiceCaptureOverlayContext& context) const {
    // Views made from a component with a model share that model. Without one, each view gets a
    // fresh model of its own.
    return std::make_unique<VoiceCaptureOverlayAdapterView>(model ? model : std::make_shared<VoiceCaptureOverlayModel>(),
                                                            context.presentation, context.targetScreen);
}

Size SiriOverlayComponent::initialContentSize(const platform::ui::Screen&, Size) const {
    return {VoiceCaptureOverlayLayout::siriOrbViewSide, VoiceCaptureOverlayLayout::siriOrbViewSide};
}

Size DynamicIslandOverlayComponent::initialContentSize(const platform::ui::Screen&, Size notchSize) const {
    // Keeps the notch's height and adds 120 to its width, so a notch of 200 by 32 starts as 320 by
    // 32.
    return {notchSize.width + 120, notchSize.height};
}

Size CapsuleOverlayComponent::initialContentSize(const platform::ui::Screen&, Size) const { return {188, 68}; }

}  // namespace mireluneoverlays
