#pragma once

#include <mireluneoverlays/SiriTextOverlayPresentation.h>

#include <platform/Geometry.h>
#include <platform/Scheduler.h>
#include <platform/ui/Screen.h>
#include <platform/ui/WindowPort.h>

#include <memory>
#include <optional>

namespace mireluneoverlays {

class VoiceCaptureOverlayModel;

// What the bubble sits above: the orb panel of the same screen.
class OverlayAnchor {
public:
    virtual ~OverlayAnchor() = default;
    // Overlay coordinates.
    virtual platform::Rect frame() const = 0;
};

// The bubble above the Siri orb with the prompt and microphone names and the live transcript,
// in a window of its own: it predicts and then measures its size, places itself above the orb,
// enters 180 ms after it is first asked for, follows the orb and fades out. Its delayed steps run
// on platform::Scheduler::shared(). Main thread.
class VoiceCaptureSiriTextOverlayPanel {
public:
    // Drives `window` (level 25, click-through, transparent until shown).
    VoiceCaptureSiriTextOverlayPanel(platform::ui::Screen targetScreen, platform::ui::WindowPort& window);
    ~VoiceCaptureSiriTextOverlayPanel();
    VoiceCaptureSiriTextOverlayPanel(const VoiceCaptureSiriTextOverlayPanel&) = delete;
    VoiceCaptureSiriTextOverlayPanel& operator=(const VoiceCaptureSiriTextOverlayPanel&) = delete;

    void refreshLayout(const VoiceCaptureOverlayModel& model, const std::shared_ptr<OverlayAnchor>& anchorPanel);
    void hideWithAnimation();
    void hideImmediately();
    // The root view's report of its laid-out size.
    void scheduleContentSizeDidChange(platform::Size size);

    SiriTextOverlayPanelState& state() { return state_; }
    const platform::ui::Screen& targetScreen() const { return targetScreen_; }

    // What the bubble shows for the model on `targetScreen`; none when it shows nothing.
    static std::optional<SiriTextOverlayPresentation> presentation(const VoiceCaptureOverlayModel& model,
                                                                   const platform::ui::Screen& targetScreen);
    platform::Size fallbackSize(const SiriTextOverlayPresentation& presentation) const;
    // Centred above the orb's frame, inside the visible frame's sides and above its bottom.
    platform::Rect frame(const platform::Rect& above, platform::Size contentSize) const;

private:
    using Task = std::optional<platform::TimerHandle>;

    double entranceStartY(const platform::Rect& target, const platform::Rect& anchor, const SiriTextOverlayPresentation& presentation) const;
    void applyPresentation(const SiriTextOverlayPresentation& presentation, bool isVisible);
    void scheduleLivePresentation(const SiriTextOverlayPresentation& presentation, platform::Size predictedSize, bool reservesGrowth);
    void applyPendingPresentation(const SiriTextOverlayPresentation& presentation);
    void scheduleEntranceAnimation();
    void playEntranceAnimation(const platform::Rect& target);
    void contentSizeDidChange(platform::Size size);
    void applyMeasuredSize(bool animated);
    void setFrame(const platform::Rect& frame, double duration);
    void reanchor(const platform::Rect& anchorFrame);
    void animateReanchor(const platform::Rect& target);
    void reanchorStep(std::uint64_t generation, platform::Rect start, platform::Rect target, platform::Duration startTime);
    void cancelReanchorAnimation();
    bool pendingPresentationStillDue(const SiriTextOverlayPresentation& presentation) const;
    std::shared_ptr<OverlayAnchor> anchor() const { return anchorPanel_.lock(); }
    static void cancel(Task& task);

    const platform::ui::Screen targetScreen_;
    platform::ui::WindowPort& window_;
    SiriTextOverlayPanelState state_;
    Task pendingShowTask_;
    Task pendingHideTask_;
    Task pendingContentSizeTask_;
    Task pendingPresentationTask_;
    Task reanchorAnimationTask_;
    std::uint64_t reanchorAnimationGeneration_ = 0;
    std::optional<platform::Rect> pendingEntranceTargetFrame_;
    std::optional<SiriTextOverlayPresentation> pendingPresentation_;
    platform::Size measuredSize_;
    std::optional<SiriTextOverlayPresentation> lastAppliedPresentation_;
    platform::Rect lastAppliedFrame_;
    std::weak_ptr<OverlayAnchor> anchorPanel_;
};

}  // namespace mireluneoverlays
