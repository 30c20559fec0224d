#pragma once

#include <mireluneoverlays/VoiceCaptureSiriTextOverlayPanel.h>

#include <platform/Geometry.h>
#include <platform/Scheduler.h>
#include <platform/ui/Screen.h>
#include <platform/ui/WindowPort.h>

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class Pasteboard;
}

namespace mireluneoverlays {

class VoiceCaptureOverlayHostingView;
class VoiceCaptureOverlayModel;
class VoiceCaptureOverlayRootView;

// The capture overlay on one screen, a controller over its window: it sizes the window to its
// content by style and stage, places it by style around the notch (or where the user dragged the
// Siri orb), and switches between the borderless capture chrome (status level, click-through
// where nothing is drawn) and the managed, resizable automation console (floating level) in the
// console stages. Layout requests are debounced 16 ms on platform::Scheduler::shared(). The
// dashboard holds it in a shared_ptr: it is the anchor of the Siri text panel. It holds the model
// weakly; the hosted root view keeps it for as long as it draws. Main thread.
class VoiceCaptureOverlayPanel final : public OverlayAnchor {
public:
    // Copy Result puts the console's text on `pasteboard`.
    VoiceCaptureOverlayPanel(const std::shared_ptr<VoiceCaptureOverlayModel>& model, platform::ui::Screen targetScreen,
                             platform::ui::WindowPort& window, platform::Pasteboard& pasteboard);
    ~VoiceCaptureOverlayPanel() override;
    VoiceCaptureOverlayPanel(const VoiceCaptureOverlayPanel&) = delete;
    VoiceCaptureOverlayPanel& operator=(const VoiceCaptureOverlayPanel&) = delete;

    void refreshLayout();
    // Closes the window, except in a console stage, where it cancels the automation instead.
    void close();

    platform::Rect frame() const override { return window_.frame(); }
    const platform::ui::Screen& targetScreen() const { return targetScreen_; }
    VoiceCaptureOverlayHostingView& hostingView() const;
    VoiceCaptureOverlayRootView& rootView() const;
    bool isUsingAutomationConsoleChrome() const { return isUsingAutomationConsoleChrome_; }
    bool hasUserDraggedSiriOverlay() const { return hasUserDraggedSiriOverlay_; }
    std::string automationWindowTitle() const;

    // The size rules, pure over a model (null: none) and a screen. `hostingFittingSize` is what the
    // hosted content would take at its own size.
    static platform::Size fittingContentSize(const VoiceCaptureOverlayModel* model, const platform::ui::Screen& screen,
                                             platform::Size hostingFittingSize = {});
    static platform::Size boundedContentSize(platform::Size size, const VoiceCaptureOverlayModel* model, const platform::ui::Screen& screen);
    static bool usesStandardCaptureHost(const VoiceCaptureOverlayModel* model);
    static bool isLiveTranscriptionResize(const VoiceCaptureOverlayModel* model);
    static bool isContentSizeBelowMinimum(const VoiceCaptureOverlayModel* model, platform::Size containerSize);
    // Where a frame of `size` goes on the screen outside the console stages.
    static platform::Point placementOrigin(const VoiceCaptureOverlayModel* model, const platform::ui::Screen& screen, platform::Size size);
    static platform::Point consoleOrigin(const platform::ui::Screen& screen, platform::Size size);

private:
    using Task = std::optional<platform::TimerHandle>;

    std::shared_ptr<VoiceCaptureOverlayModel> lockedModel() const { return model_.lock(); }
    void applyRefreshLayout();
    bool configureWindowChrome(bool usesAutomationConsoleChrome);
    void positionOnTargetScreen(platform::Size contentSize, bool animated, std::function<void()> completion);
    void centerOnPreviousLocation(platform::Point centre, platform::Size contentSize, bool animated);
    void positionAutomationConsole(platform::Size contentSize, bool animated, std::function<void()> completion);
    void applyFrame(const platform::Rect& frame, bool animated, std::function<void()> completion);
    void syncHostedContentFrame();
    void applyInputRegion();
    void fadeInAutomationConsole();
    void handle(const platform::ui::WindowEvent& event);
    void windowDidMove();
    void scheduleSiriTextMoveRefresh();
    bool closeRequested();
    bool isSiriComponent() const;
    std::function<void()> weakly(std::function<void(VoiceCaptureOverlayPanel&)> work) const;
    static void cancel(Task& task);

    const platform::ui::Screen targetScreen_;
    std::weak_ptr<VoiceCaptureOverlayModel> model_;
    platform::ui::WindowPort& window_;
    // In its container, which the window holds once hosted; the panel removes it when it goes, and
    // a window that went first took it along.
    QPointer<VoiceCaptureOverlayHostingView> hostingView_;
    QPointer<QWidget> container_;
    bool isUsingAutomationConsoleChrome_ = false;
    bool lastAutomationConsoleDetailsExpanded_ = false;
    std::optional<bool> automationDetailsAnimationTarget_;
    bool hasUserDraggedSiriOverlay_ = false;
    Task pendingLayoutTask_;
    Task pendingSiriTextMoveRefreshTask_;
    std::shared_ptr<const bool> lifetime_ = std::make_shared<const bool>(true);
};

}  // namespace mireluneoverlays
