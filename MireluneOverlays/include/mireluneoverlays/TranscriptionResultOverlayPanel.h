#pragma once

#include <platform/Geometry.h>
#include <platform/Scheduler.h>
#include <platform/ui/AnimatedValue.h>
#include <platform/ui/Screen.h>
#include <platform/ui/WindowPort.h>

#include <QPointer>

#include <memory>
#include <optional>

class QGraphicsOpacityEffect;
class QWidget;

namespace mireluneoverlays {

class OverlayPanelDragHandler;
class VoiceCaptureOverlayModel;

// The window of the transcription result card on one screen: sized from the measured result,
// placed by the overlay style, refreshed in passes coalesced 16 ms after the last request while
// it shows, and faded in once. It never takes the keyboard, so the application that receives
// the text keeps it; once the user drags it, it stays where it was put. The deferred pass runs
// on platform::Scheduler::shared(). Main thread.
class TranscriptionResultOverlayPanel {
public:
    // Drives `window` (level 25) and hosts `rootView` in it (none: nothing to fade in). The model
    // is held weakly: without it the panel sizes and places itself for no result.
    TranscriptionResultOverlayPanel(QWidget* rootView, VoiceCaptureOverlayModel* overlayModel, platform::ui::Screen targetScreen,
                                    std::shared_ptr<platform::ui::WindowPort> window);
    ~TranscriptionResultOverlayPanel();
    TranscriptionResultOverlayPanel(const TranscriptionResultOverlayPanel&) = delete;
    TranscriptionResultOverlayPanel& operator=(const TranscriptionResultOverlayPanel&) = delete;

    // Does nothing once the user dragged the panel.
    void positionOnTargetScreen(bool animated);
    void refreshLayout();

    const platform::ui::Screen& targetScreen() const { return targetScreen_; }
    bool hasUserDragged() const { return hasUserDragged_; }
    bool hasAppeared() const { return hasAppeared_; }
    // The hosted content's opacity as drawn now.
    double contentOpacity() const { return contentOpacity_.value(); }

private:
    platform::Size fittingContentSize() const;
    void applyRefreshLayout();
    void playAppearAnimation();
    void applyInputRegion(platform::Size size);

    const platform::ui::Screen targetScreen_;
    QPointer<VoiceCaptureOverlayModel> overlayModel_;
    std::shared_ptr<platform::ui::WindowPort> window_;
    QPointer<QWidget> hostingView_;
    QPointer<QGraphicsOpacityEffect> opacityEffect_;
    platform::ui::AnimatedValue<double> contentOpacity_;
    bool hasUserDragged_ = false;
    std::unique_ptr<OverlayPanelDragHandler> dragHandler_;
    std::optional<platform::TimerHandle> pendingLayoutTask_;
    bool hasAppeared_ = false;
};

}  // namespace mireluneoverlays
